/*
 * Keeps named numbers in a map that is loaded once on construction and then read and changed in
 * memory alone. Changes last beyond the process only after SaveCache, which writes the whole map
 * as one property.
 */
#include "AD/AdParamsSaveSystem.h"

#include <cmath>

#include "runtime/SharedObject.h"
#include "runtime/Trace.h"

namespace AD {

AdParamsSaveSystem::AdParamsSaveSystem(std::string aAppName) : iAppName(std::move(aAppName)) { LoadCache(); }

void AdParamsSaveSystem::LoadCache() {
    iData.clear();
    auto so = rt::SharedObject::get_local(ObjectName());
    const rt::Value& stored = so->data["iData"];
    so->close();
    if (stored.is_absent()) return;
    auto record = stored.as_record();
    if (!record) {
        rt::trace("#ENGINE# OGame.LoadCache -> Error -> iData is not a map; starting empty");
        return;
    }
    for (const auto& [key, value] : *record) {
        // One bad entry costs only itself: numbers that are not finite and values of other types
        // are dropped, and the rest still load.
        if (value.is_number() && std::isfinite(value.as_real()))
            iData[key] = value.as_real();
        else
            rt::trace("#ENGINE# OGame.LoadCache -> Error -> \"" + key + "\" is not a number; dropped");
    }
}

bool AdParamsSaveSystem::SaveCache() {
    auto so = rt::SharedObject::get_local(ObjectName());
    rt::Value map = rt::Value::record();
    for (const auto& [key, value] : iData) map.set(key, value);
    so->data.set("iData", map);
    rt::SharedObject::Flush result = so->flush();
    so->close();
    // Any other flush result counts as failure; iData is unchanged, so a later call can try again.
    if (result != rt::SharedObject::Flush::Flushed) {
        rt::trace("#ENGINE# OGame.SaveCache -> Error -> the shared object " + ObjectName() + " was not flushed");
        return false;
    }
    return true;
}

double AdParamsSaveSystem::getObjectData(const std::string& aName, double aDefaultVaue) {
    // Reading also stores: after a first read of a key with default 5, a read with default 0 still
    // returns 5, and the next SaveCache writes it.
    auto [it, added] = iData.try_emplace(aName, aDefaultVaue);
    return it->second;
}

void AdParamsSaveSystem::setObjectData(const std::string& aName, double aVaue) { iData[aName] = aVaue; }

}  // namespace AD

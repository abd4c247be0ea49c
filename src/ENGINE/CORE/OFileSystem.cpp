/*
 * Forwards the static file calls to one back-end object, whose virtual methods do the work. The
 * first call made without a back-end creates the shared-object one, and an init after that has no
 * effect.
 */
#include "ENGINE/CORE/OFileSystem.h"

#include "ENGINE/CORE/OFileSystemSharedObject.h"
#include "runtime/Reset.h"

OFileSystem& OFileSystem::backend() {
    if (!sBackend) sBackend = std::make_shared<OFileSystemSharedObject>();
    return *sBackend;
}

namespace {
const rt::OnReset kReset([] { OFileSystem::Reset(); });
}  // namespace

bool OFileSystem::saveFile(const std::string& aName, const std::string& aDatatype, const rt::Value& aData) {
    return backend()._saveFile(aName, aDatatype, aData);
}

rt::Value OFileSystem::readFile(const std::string& aName, const std::string& aDatatype) {
    return backend()._readFile(aName, aDatatype);
}

std::optional<std::string> OFileSystem::resolvePath(const std::string& aName) { return backend()._resolvePath(aName); }

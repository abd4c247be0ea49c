/*
 * Gives the shared configuration its starting values again on a runtime reset, and checks language
 * ids by length and letters: "de" passes, "DE" and "d" do not.
 */
#include "MAIN/UTIL/SConfig.h"

#include "runtime/Reset.h"

namespace {
const rt::OnReset kReset([] {
    SConfig::language = "en";
    SConfig::AREA.clear();
    SConfig::list_language.clear();
    SConfig::cheatsEnabled = false;
    SConfig::preloaderPath.clear();
    SConfig::preloaderBaseUrl.clear();
});
}  // namespace

bool SConfig::IsLanguageId(const std::string& aId) {
    if (aId.size() < 2 || aId.size() > 3) return false;
    for (char c : aId)
        if (c < 'a' || c > 'z') return false;
    return true;
}

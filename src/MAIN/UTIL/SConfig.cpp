#include "MAIN/UTIL/SConfig.h"

bool SConfig::IsLanguageId(const std::string& aId) {
    if (aId.size() < 2 || aId.size() > 3) return false;
    for (char c : aId)
        if (c < 'a' || c > 'z') return false;
    return true;
}

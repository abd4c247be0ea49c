/*
 * Maps the device's OS name to a platform id by case-insensitive substring search, with the iPad
 * id as the fallback.
 */
#include "ENGINE/AD/OAdPlatform.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "runtime/Device.h"

namespace tarnwick_internal {

int definePlatform() {
    using ENGINE::AD::OAdPlatform;
    std::string os = rt::Device::get().os_name;
    // The parameter is unsigned char because tolower is undefined for negative char values.
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return std::tolower(c); });
    if (os.find("ipad") != std::string::npos) return OAdPlatform::IPAD;
    if (os.find("iphone") != std::string::npos) return OAdPlatform::IPHONE;
    if (os.find("linux") != std::string::npos) return OAdPlatform::ANDROID;
    return OAdPlatform::IPAD;
}

}  // namespace tarnwick_internal

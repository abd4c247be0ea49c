#pragma once

// ENGINE/AD shares class names with the game's AD folder (both have an `Ad`), so its
// classes live in a namespace that mirrors the folder.
namespace ENGINE::AD {

// Platform ids of the advertising and cross-promotion services.
class OAdPlatform {
public:
    OAdPlatform() = delete;
    static constexpr int AUTO = 0;
    static constexpr int WEBPLAYER = 1;
    static constexpr int IPHONE = 2;
    static constexpr int IPAD = 3;
    static constexpr int MAK = 4;
    static constexpr int ANDROID = 5;
    static constexpr int AMAZON = 6;
    static constexpr int BLACKBERRY = 7;
    static constexpr int SAMSUNG = 8;
};

}  // namespace ENGINE::AD

namespace tarnwick_internal {
// The platform id derived from the device's OS name: "ipad" 3, "iphone" 2, "linux" 5, else 3.
int definePlatform();
}  // namespace tarnwick_internal

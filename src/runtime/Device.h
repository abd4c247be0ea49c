#pragma once
#include <string>
#include <vector>

namespace rt {

// Facts about the device the game runs on. Back-ends and tests may override them.
struct Device {
    static Device& get();
    std::string os_name;                 // e.g. "Linux 6.1.0"
    std::string manufacturer;            // e.g. "Debian"
    std::string language;                // system language code, e.g. "en"
    std::vector<std::string> languages;  // preferred languages, first = most preferred
    int screen_width = 1280, screen_height = 720;
    int dpi = 0;                        // dots per inch of the screen; 0 when the display reports none
    std::string app_version = "1.0.0";  // the version number of the application's descriptor
    // Bytes of memory the process uses (resident set), 0 when unknown.
    static long memory_in_use();
};

}  // namespace rt

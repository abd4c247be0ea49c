#pragma once
#include <string>

// Mobile hooks; they do nothing in this system.
class OMobileSupportSystem {
public:
    static inline std::string orientationStart = "default";
    OMobileSupportSystem();  // throws: static only
    static void keepAwake() {}
    static void setOrientation(const std::string&) {}
};

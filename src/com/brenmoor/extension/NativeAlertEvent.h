#pragma once
#include <string>

// The close of a native alert with the pressed button's index ("0" for the close button).
struct NativeAlertEvent {
    static inline const std::string CLOSE = "ALERT_CLOSED";
    std::string type = CLOSE;
    std::string index;
    NativeAlertEvent(std::string aType, std::string aIndex) : type(std::move(aType)), index(std::move(aIndex)) {}
};

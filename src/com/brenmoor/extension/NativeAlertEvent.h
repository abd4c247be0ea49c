#pragma once
#include <string>

#include "runtime/NativeAlertProtocol.h"

// The close of a native alert with the pressed button's index ("0" for the close button).
struct NativeAlertEvent {
    static inline const std::string CLOSE = rt::native_alert::kClosed;
    std::string type = CLOSE;
    std::string index;
    NativeAlertEvent(std::string aType, std::string aIndex) : type(std::move(aType)), index(std::move(aIndex)) {}
};

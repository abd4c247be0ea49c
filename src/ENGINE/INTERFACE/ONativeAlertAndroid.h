#pragma once
#include "ENGINE/INTERFACE/ONativeAlert.h"

// The back-end that shows dialogs through the native alert extension.
class ONativeAlertAndroid : public ONativeAlert {
protected:
    bool DoIsSupported() override;
    void DoShowAlertOK(const std::string& aTitle, const std::string& aMessage,
                       std::function<void()> aCallback) override;
};

#pragma once
#include "ENGINE/INTERFACE/OWindow.h"

// A window shown centred in the design space with a one-step fade.
class ODialog : public OWindow {
public:
    static const rt::Value& iDefAnimators();
    explicit ODialog(rt::Value aParam = {}, rt::Value aAParams = {});
    void Init() override;
};

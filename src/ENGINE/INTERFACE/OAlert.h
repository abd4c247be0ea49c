#pragma once
#include <optional>
#include <vector>

#include "ENGINE/INTERFACE/ODialog.h"

// A dialog whose buttons answer with window ids: to the parent window when it has one,
// else to the application's prMenuItem.
class OAlert : public ODialog {
public:
    rt::SlotList<rt::Node> iButtons;
    std::optional<std::vector<int>> iMessages;

    OAlert(rt::Value aParam = {}, std::optional<std::vector<int>> aMessages = std::nullopt, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    void Free() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
};

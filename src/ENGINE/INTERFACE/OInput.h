#pragma once
#include <memory>
#include <string>

#include "ENGINE/INTERFACE/ELEMENTS/OInputTextField.h"
#include "ENGINE/INTERFACE/OIObject.h"

// An interface object around an input field (its frame and the field from the table) that
// reports the release of Enter to its window: OnPress(null, the input).
class OInput : public OIObject {
public:
    static const rt::Value& iDefAnimators();

    // Filled by the descriptor named "iText".
    std::shared_ptr<OInputTextField> iText;

    explicit OInput(rt::Value aParam = {}, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    std::string prText() const { return iText ? iText->prText() : std::string(); }
    void prText(const rt::Value& aText) {
        if (iText) iText->prText(aText);
    }

    void Init() override;
    void Free() override;

private:
    void OnKeyUp(rt::Event& aEvent);
    rt::SubscriptionGroup iKeys;  // the release of Enter
};

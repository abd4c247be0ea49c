#pragma once
#include <memory>
#include <string>

#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "ENGINE/INTERFACE/OInput.h"
#include "runtime/SubscriptionGroup.h"

// The name dialog: makes a player profile, or switches to an existing one, by name. Names
// are cleaned to upper-case letters and digits; one that cleans to nothing is refused and
// the field emptied. Without a cancel button the accept button sits in the middle.
class OWEnterName : public ODialog {
public:
    static constexpr double kAcceptAloneX = 78;
    static constexpr double kX = 485;

    std::shared_ptr<OInput> iName;
    std::shared_ptr<OButton> iAccept, iCancel;
    bool iCancelShown;

    explicit OWEnterName(bool aCancel = true);

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    std::string prName() const { return iName ? iName->prText() : std::string(); }
    void prName(const std::string& aName);

    // The player name a typed text gives: trimmed, upper case, letters and digits only.
    static std::string CleanName(const std::string& aText);

    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void Accept();
    void Focus();
    rt::SubscriptionGroup iListeners;  // the input's keys, the wait for the stage
};

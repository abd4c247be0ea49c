#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "MAIN/WINDOWS/ScreenHost.h"

// The configured languages by their shown names. Change applies the one picked: the texts
// and the layout set are reloaded, the banner is set up again and every window closes, so
// the main menu opens in the new language. While it is open a full copy of the title book
// lies below it and the ad layer is hidden.
class OWLanguage : public OWindow {
public:
    std::shared_ptr<OListBox> iListBox;
    std::shared_ptr<OMButton> btnChange;
    std::shared_ptr<OMButton> btnCancel;

    OWLanguage();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // The row of the configured languages that is in use: the last with its id, else 0.
    static int CurrentRow();

    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void Uncover();
    void ChangeLanguage();
    BookCopy iBook;  // Book2 and LoopOnBook2 below the window
};

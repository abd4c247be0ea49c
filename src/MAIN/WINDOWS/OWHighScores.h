#pragma once
#include <memory>

#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/ODialog.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "ENGINE/INTERFACE/OTab.h"

// Two five-row score pages in one tab: the global top of the score server when the client
// has one, else this device's local table; and the current player's personal table. The
// picker switches the page, Clear asks to clear the table of the page shown. The pages are
// read once, before the dialog is built.
class OWHighScores : public ODialog {
public:
    static constexpr int kRows = 5;

    std::shared_ptr<OListBox> iType;  // the page picker
    std::shared_ptr<OTab> iTable;     // the two pages; the router keeps its prValue
    std::shared_ptr<OButton> iClear;
    std::shared_ptr<OButton> iClose;
    bool iGlobal = false;  // page 0 shows the global top

    // Writes the pages and the picker's first item, then builds.
    OWHighScores();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Builds; with a global top the clear button is hidden and Close moves to the middle.
    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void FillPages();
};

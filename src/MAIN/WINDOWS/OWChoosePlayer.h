#pragma once
#include <memory>
#include <string>

#include "ENGINE/INTERFACE/ODialog.h"
#include "ENGINE/INTERFACE/OListBox.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"

// The player profiles of the save file. A pick makes that player current at once; New and
// Delete lead to the name entry and the delete confirmation, Accept back to the main menu
// (switching the interface to the player's stored language when it is another), Cancel
// back with the players' data and the current player as they were at opening.
class OWChoosePlayer : public ODialog {
public:
    std::shared_ptr<OListBox> iListBox;
    std::shared_ptr<OMButton> iNew;
    std::shared_ptr<OMButton> iDelete;
    std::shared_ptr<OMButton> iAccept;
    std::shared_ptr<OMButton> iCancel;
    rt::Value iPlayersData;   // the copy taken at opening
    std::string iPlayerName;  // the player current at opening

    OWChoosePlayer();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    using ODialog::prActive;
    // On activation the list is filled and the current player selected again.
    void prActive(bool aActive) override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void Fill();
    void Accept();
};

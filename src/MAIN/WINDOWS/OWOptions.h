#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OListBox.h"
#include "MAIN/OBJECTS/TEXTBUTTON/OMButton.h"
#include "MAIN/WINDOWS/OWDialog.h"
#include "MAIN/WINDOWS/ScreenHost.h"

// The options: sound and music volumes in steps of 10 % and the way to the language choice.
// Item k of a volume picker stands for the volume k / 10. Nothing is heard or stored until
// Accept or Language; Cancel leaves everything as it was. While it is open a full copy of
// the title book lies below it in the window layer.
class OWOptions : public OWDialog {
public:
    static constexpr int kVolumeSteps = 10;

    std::shared_ptr<OListBox> iSound;
    std::shared_ptr<OListBox> iMusic;
    std::shared_ptr<OListBox> iFullScreen;  // hidden; kept for the stored flag
    std::shared_ptr<OMButton> iAccept;
    std::shared_ptr<OMButton> iCancel;
    std::shared_ptr<OMButton> iLanguageChange;
    rt::NodePtr iPoweredBy;

    OWOptions();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // The picker item of a volume, and back.
    static int VolumeItem(double aVolume);
    static double ItemVolume(int aItem);

    void Init() override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

private:
    void Store();
    BookCopy iBook;  // Book3 and LoopOnBook3 below the dialog
};

/*
 * Copies the stored volumes into the pickers when the dialog opens and back into the game data
 * when it closes through Accept or Language. In between, the pickers alone hold the choice, so
 * Cancel has nothing to undo. Each closing button takes the book copy off the window layer, and
 * Free does it again for a dialog torn down without a press.
 */
#include "MAIN/WINDOWS/OWOptions.h"

#include <algorithm>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "OCGame.h"
#include "UI.h"
#include "runtime/Device.h"
#include "runtime/Sound.h"
#include "runtime/Trace.h"

OWOptions::OWOptions() : OWDialog(UI::OWOptions) {}

const OIObject::Members& OWOptions::ClassMembers() {
    static const Members table = Members(&OWDialog::ClassMembers())
                                     .single("iSound", &OWOptions::iSound)
                                     .single("iMusic", &OWOptions::iMusic)
                                     .single("iFullScreen", &OWOptions::iFullScreen)
                                     .single("iAccept", &OWOptions::iAccept)
                                     .single("iCancel", &OWOptions::iCancel)
                                     .single("iLanguageChange", &OWOptions::iLanguageChange)
                                     .single("iPoweredBy", &OWOptions::iPoweredBy);
    return table;
}

int OWOptions::VolumeItem(double aVolume) {
    // Clamped as the sound service clamps it, before the conversion: a huge value would not
    // fit an int.
    double heard = rt::clamp_volume(aVolume);
    if (heard != aVolume) rt::trace("OWOptions: the stored volume " + std::to_string(aVolume) + " is out of range");
    // The fraction is cut off: 0.75 becomes item 7, and accepting the dialog then stores 0.7.
    return static_cast<int>(heard * kVolumeSteps);
}

// The cast keeps the division real; in integers 3 / 10 would give 0.
double OWOptions::ItemVolume(int aItem) { return aItem / static_cast<double>(kVolumeSteps); }

void OWOptions::Init() {
    iBook.Cover(ScreenHost::Get().Book3(), ScreenHost::Get().LoopOnBook3());
    OWDialog::Init();
    if (UI::iGAME) {
        if (iSound) iSound->prCurrentInd(VolumeItem(UI::iGAME->prSoundVolume()));
        if (iMusic) iMusic->prCurrentInd(VolumeItem(UI::iGAME->prMusicVolume()));
    }
    if (iFullScreen) {
        const rt::Device& device = rt::Device::get();
        rt::Stage* s = OGlobal::prStage();
        // Worked out from the stage size and not read from the stored flag. Though the picker is
        // hidden, Store still writes its item, so accepting records the state found at opening.
        bool full = s && s->stage_width() == device.screen_width && s->stage_height() == device.screen_height;
        iFullScreen->prCurrentInd(full ? 1 : 0);
        iFullScreen->SetVisible(false);
    }
    if (iLanguageChange) iLanguageChange->SetVisible(true);
    // The member is typed as a plain node, so an OIObject has to be recognised here to go through
    // its own SetVisible.
    if (auto* powered = dynamic_cast<OIObject*>(iPoweredBy.get()))
        powered->SetVisible(true);
    else if (iPoweredBy)
        iPoweredBy->set_visible(true);
}

void OWOptions::Store() {
    if (!UI::iGAME) return;
    if (iSound) UI::iGAME->prSoundVolume(ItemVolume(iSound->prCurrentInd()));
    if (iMusic) UI::iGAME->prMusicVolume(ItemVolume(iMusic->prCurrentInd()));
    if (iFullScreen) UI::iGAME->prFullScreen(iFullScreen->prCurrentInd() != 0);
}

void OWOptions::OnPress(rt::Event*, const rt::Value& aObject) {
    rt::NodePtr object = aObject.as_node();
    if (!object) return;
    if (object == iCancel) {
        iBook.Uncover();
        State(stInvisible);
    } else if (object == iAccept || object == iLanguageChange) {
        iBook.Uncover();
        State(stInvisible);
        // Reads the pickers, so it must run before Free lets go of them.
        Store();
        // Avoids asking for a language window that is already on top. With no top window the cast
        // gives null and the request goes out.
        if (object == iLanguageChange && !dynamic_cast<OWLanguage*>(ScreenHost::TopWindow().get()))
            ScreenHost::Ask(UI::miLanguage);
    }
}

void OWOptions::Free() {
    // Harmless after a button has already uncovered the book, since only pictures still on the
    // layer are removed.
    iBook.Uncover();
    iSound.reset();
    iMusic.reset();
    iFullScreen.reset();
    iAccept.reset();
    iCancel.reset();
    iLanguageChange.reset();
    iPoweredBy.reset();
    OWDialog::Free();
}

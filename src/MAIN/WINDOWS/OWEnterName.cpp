/*
 * Runs the name dialog. Button presses and the Enter and Escape keys meet in OnPress, which closes
 * the dialog or calls Accept. Accept stores the cleaned name and closes, while a refused name
 * leaves the dialog open for another try.
 */
#include "MAIN/WINDOWS/OWEnterName.h"

#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/INTERFACE/ELEMENTS/OInputTextField.h"
#include "ENGINE/UTILS/OUtils.h"
#include "OCGame.h"
#include "UI.h"
#include "runtime/Device.h"
#include "runtime/Key.h"
#include "runtime/Runtime.h"

OWEnterName::OWEnterName(bool aCancel) : ODialog(UI::OWEnterName), iCancelShown(aCancel) {}

const OIObject::Members& OWEnterName::ClassMembers() {
    static const Members table = Members(&ODialog::ClassMembers())
                                     .single("iName", &OWEnterName::iName)
                                     .single("iAccept", &OWEnterName::iAccept)
                                     .single("iCancel", &OWEnterName::iCancel);
    return table;
}

void OWEnterName::prName(const std::string& aName) {
    if (iName) iName->prText(aName);
}

std::string OWEnterName::CleanName(const std::string& aText) {
    std::string upper = aText;
    // Only a to z are raised here, other bytes pass unchanged to ClearString. Spaces go in the
    // last loop, so "bob 7" ends as "BOB7".
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    std::string out;
    for (char c : OUtils::ClearString(upper))
        if (c != ' ') out += c;
    return out;
}

void OWEnterName::Init() {
    ODialog::Init();
    prName(UI::iGAME ? UI::iGAME->prPlayerName() : std::string());
    if (!iCancelShown && iCancel) iCancel->SetVisible(false);
    if (!iCancelShown && iAccept) iAccept->prX(kAcceptAloneX);
    if (iName) {
        iListeners.listen(*iName, rt::EventType::KeyDown, [this](rt::Event& e) {
            // The keys take the same path as the buttons, so a hidden or inactive dialog ignores
            // them, and Escape does nothing when the cancel button is not shown.
            if (e.key_code == rt::Key::Enter) OnPress(nullptr, iAccept);
            if (e.key_code == rt::Key::Escape) OnPress(nullptr, iCancel);
        });
    }
    prX(kX);
    Focus();
}

void OWEnterName::Focus() {
    if (!iName || !iName->iText) return;
    if (stage()) {
        rt::Runtime::get().set_focus(iName->iText.get());
        return;
    }
    // Not on the stage yet: the field takes the focus on the first frame that finds it there.
    auto wait = std::make_shared<rt::ListenerId>(0);
    *wait = iListeners.listen(*this, rt::EventType::EnterFrame, [this, wait](rt::Event&) {
        if (!stage()) return;
        iListeners.cancel_listener(*wait);
        if (iName && iName->iText) rt::Runtime::get().set_focus(iName->iText.get());
    });
}

void OWEnterName::OnPress(rt::Event*, const rt::Value& aObject) {
    if (!prVisible() || !prActive()) return;
    rt::NodePtr pressed = aObject.as_node();
    if (!pressed) return;
    if (pressed == iCancel) {
        if (iCancelShown) prVisible(false);
    } else if (pressed == iAccept) {
        Accept();
    }
}

void OWEnterName::Accept() {
    std::string name = CleanName(prName());
    if (name.empty()) {
        prName("");
        return;
    }
    auto& game = UI::iGAME;
    if (game) {
        // The language is read before the name changes and written back after it, so switching to
        // another profile keeps the language now in use.
        std::string lang = game->prLang();
        game->prPlayerName(name);
        game->prLang(lang);
        game->prSysLang(rt::Device::get().language);
    }
    OStatisticSystem::nameEntered();
    prVisible(false);
}

void OWEnterName::Free() {
    iListeners.cancel();
    iName.reset();
    iAccept.reset();
    iCancel.reset();
    ODialog::Free();
}

/*
 * Matches the pressed button to a window id by its position and sends that id on before hiding the
 * dialog. Init creates the button list that the layout rows fill, and Free drops it.
 */
#include "ENGINE/INTERFACE/OAlert.h"

#include "ENGINE/INTERFACE/OApplication.h"

OAlert::OAlert(rt::Value aParam, std::optional<std::vector<int>> aMessages, rt::Value aAParams)
    : ODialog(std::move(aParam), std::move(aAParams)), iMessages(std::move(aMessages)) {}

const OIObject::Members& OAlert::ClassMembers() {
    static const Members table = Members(&ODialog::ClassMembers()).list("iButtons", &OAlert::iButtons);
    return table;
}

void OAlert::Init() {
    // Must come before ODialog::Init, because the layout rows built there are assigned into this
    // list.
    iButtons.emplace();
    ODialog::Init();
}

void OAlert::Free() {
    iButtons.reset();
    ODialog::Free();
}

void OAlert::OnPress(rt::Event*, const rt::Value& aObject) {
    if (!iMessages || !iButtons) {
        prVisible(false);
        return;
    }
    rt::NodePtr pressed = aObject.as_node();
    for (size_t i = 0; i < iButtons->size(); ++i) {
        if (!pressed || (*iButtons)[i] != pressed) continue;
        // With three buttons and ids {5, 7}, button 1 sends 7, while button 2 has no id and leaves
        // the dialog open.
        if (i >= iMessages->size()) return;
        int id = (*iMessages)[i];
        if (auto* p = dynamic_cast<OIObject*>(parent()))
            p->OnPress(nullptr, id);
        else if (OApplication::sInstance)
            OApplication::sInstance->prMenuItem(id);
        prVisible(false);
        return;
    }
}

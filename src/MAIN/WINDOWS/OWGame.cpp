#include "MAIN/WINDOWS/OWGame.h"

#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/UTILS/SStrings.h"
#include "GL.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "UI.h"

namespace {

// The menu button on the right page, in the colours of the flat buttons.
rt::Value Table() {
    rt::Value button = rt::Value::list({rt::fn_of(&GL::MakeNewButton), 130, 36, UI::cMainColors[5], UI::cMainColors[2],
                                        24, SStrings::getString("strMenu"), 617, 520, "iMenu", 0, true});
    return rt::Value::list({button});
}

}  // namespace

OWGame::OWGame() : OWindow(Table()) {}

const OIObject::Members& OWGame::ClassMembers() {
    static const Members table = Members(&OWindow::ClassMembers()).single("iMenu", &OWGame::iMenu);
    return table;
}

void OWGame::Init() {
    OWindow::Init();
    iState = stPlay;
    if (auto book = OGBitmapFactory::PlayBook()) book->SetVisible(true);
}

void OWGame::OnPress(rt::Event*, const rt::Value& aObject) {
    if (!iMenu || aObject.as_node() != iMenu || !prVisible()) return;
    if (OApplication::sInstance) OApplication::sInstance->prMenuItem(UI::miMenu);
    prVisible(false);
}

void OWGame::Free() {
    OWindow::Free();
    if (auto book = OGBitmapFactory::PlayBook()) book->SetVisible(false);
    iMenu.reset();
}

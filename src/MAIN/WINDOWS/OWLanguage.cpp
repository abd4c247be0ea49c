/*
 * Lays the book copy under the window and hides the ad layer, then fills the list from
 * SConfig::list_language, where column 0 is the id and column 2 the shown name. A press on change
 * or cancel undoes the cover, and ChangeLanguage compares ids to choose between going back and a
 * full reload. Both ways name the following window through ScreenHost::Next before this one is
 * hidden or closed, and that order must stay.
 */
#include "MAIN/WINDOWS/OWLanguage.h"

#include "ENGINE/CORE/OStatisticSystem.h"
#include "MAIN/UTIL/SConfig.h"
#include "UI.h"

OWLanguage::OWLanguage() : OWindow(UI::OWLanguageParam) {}

const OIObject::Members& OWLanguage::ClassMembers() {
    static const Members table = Members(&OWindow::ClassMembers())
                                     .single("iListBox", &OWLanguage::iListBox)
                                     .single("btnChange", &OWLanguage::btnChange)
                                     .single("btnCancel", &OWLanguage::btnCancel);
    return table;
}

int OWLanguage::CurrentRow() {
    int current = 0;
    for (size_t i = 0; i < SConfig::list_language.size(); ++i)
        if (SConfig::list_language[i][0] == SConfig::language) current = static_cast<int>(i);
    return current;
}

void OWLanguage::Init() {
    iBook.Cover(ScreenHost::Get().Book2(), ScreenHost::Get().LoopOnBook2());
    ScreenHost::ShowAdLayer(false);
    OWindow::Init();
    if (!iListBox) return;
    rt::Value names = rt::Value::list();
    for (const auto& row : SConfig::list_language) names.push(row[2]);
    // CurrentRow gives 0 even for an empty list, so names[0] would not exist without this exit.
    if (names.size() == 0) return;
    iListBox->SetCurrentElement(names[CurrentRow()], names);
}

void OWLanguage::Uncover() {
    iBook.Uncover();
    ScreenHost::ShowAdLayer(true);
}

void OWLanguage::ChangeLanguage() {
    // A copy, since SConfig::language is overwritten before the comparison.
    const std::string previous = SConfig::language;
    int row = iListBox ? iListBox->prCurrentInd() : CurrentRow();
    // A row outside the list leaves the language as it was, which then counts as no change.
    if (row >= 0 && static_cast<size_t>(row) < SConfig::list_language.size())
        SConfig::language = SConfig::list_language[row][0];
    if (SConfig::language == previous) {
        ScreenHost::Next(UI::miLastWindow);
        prVisible(false);
        return;
    }
    if (UI::iMP && UI::iMP->isConnected()) UI::iMP->disconnect();
    ScreenHost::Next(UI::miMenu);
    UI::ReInit();
    ScreenHost::Get().InitAd();
    ScreenHost::Get().CloseAllWindows();
}

void OWLanguage::OnPress(rt::Event* aEvent, const rt::Value& aObject) {
    rt::NodePtr object = aObject.as_node();
    if (object && object == btnChange) {
        Uncover();
        ChangeLanguage();
        OStatisticSystem::languageChanged(SConfig::language);
    } else if (object && object == btnCancel) {
        ScreenHost::Next(UI::miLastWindow);
        prVisible(false);
        Uncover();
    }
    OWindow::OnPress(aEvent, aObject);
}

void OWLanguage::Free() {
    // Repeats the call made on a press; pictures already taken off are skipped.
    Uncover();
    iListBox.reset();
    btnChange.reset();
    btnCancel.reset();
    OWindow::Free();
}

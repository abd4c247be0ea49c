/*
 * Score rows go straight into the shared UI page tables, and the dialog is then built from them.
 * The constructor runs FillPages, so the texts and iGlobal are settled before Init, which reads
 * iGlobal to choose the button layout. Presses then switch pages, close the dialog or pass a
 * question to ScreenHost.
 */
#include "MAIN/WINDOWS/OWHighScores.h"

#include <algorithm>
#include <string>

#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "OCGame.h"
#include "UI.h"

namespace {

// Row k of a page: the name into element 2k, the score into element 2k + 1.
void WriteRow(const rt::Value& aPage, int aRow, const std::string& aName, const std::string& aScore) {
    // Row k needs 2k + 2 elements, so row 4 needs 10; on a shorter page the row is skipped whole,
    // never half written.
    if (aPage.size() < static_cast<size_t>(2 * aRow + 2)) return;
    aPage[2 * aRow].set(5, aName);
    aPage[2 * aRow + 1].set(5, aScore);
}

void WriteEntry(const rt::Value& aPage, int aRow, const std::shared_ptr<OScoreParams>& aEntry) {
    // An empty entry still writes blanks, because the page tables outlive the dialog and would
    // otherwise keep the texts of an earlier opening.
    if (aEntry)
        WriteRow(aPage, aRow, aEntry->iName, std::to_string(aEntry->iScore));
    else
        WriteRow(aPage, aRow, "", "");
}

}  // namespace

OWHighScores::OWHighScores() : ODialog(UI::OWHighScores) { FillPages(); }

const OIObject::Members& OWHighScores::ClassMembers() {
    static const Members table = Members(&ODialog::ClassMembers())
                                     .single("iType", &OWHighScores::iType)
                                     .single("iTable", &OWHighScores::iTable)
                                     .single("iClear", &OWHighScores::iClear)
                                     .single("iClose", &OWHighScores::iClose);
    return table;
}

void OWHighScores::FillPages() {
    const rt::Value& first = UI::OWHighScoreLocalM;
    const rt::Value& personal = UI::OWHighScorePersonalM;
    rt::Value top = UI::iMP ? UI::iMP->GetGlobalTop() : rt::Value();
    iGlobal = top.is_list();
    int mode = UI::iGAME ? UI::iGAME->prMode() : 0;
    // Becomes true when a received record carries iMe "1", which means that the player already has
    // a row.
    bool marked = false;
    for (int k = 0; k < kRows; ++k) {
        if (iGlobal) {
            const rt::Value& record = top[k];
            if (record.is_record()) {
                WriteRow(first, k, OPlayerName::FromServer(record["iName"].as_text()), record["iScore"].as_text());
                if (record["iMe"].as_text() == "1") marked = true;
            } else {
                WriteRow(first, k, "", "");
            }
        } else {
            WriteEntry(first, k, UI::iGAME ? UI::iGAME->GetLocalScores(mode, k) : nullptr);
        }
        WriteEntry(personal, k, UI::iGAME ? UI::iGAME->GetPersonalScores(mode, k) : nullptr);
    }

    const rt::Value& items = UI::OWHighScores[1][9];
    if (iGlobal) {
        if (items.is_list()) items.set(0, SStrings::getString("strGlobal"));
        if (!marked && UI::iGAME) {
            // The player takes the place of the last record received.
            int n = std::min(static_cast<int>(top.size()), kRows);
            WriteRow(first, std::max(n - 1, 0), UI::iGAME->prPlayerName(), std::to_string(UI::iGAME->prScore()));
        }
    } else if (items.is_list()) {
        items.set(0, SStrings::getString("strLocal"));
    }
}

void OWHighScores::Init() {
    ODialog::Init();
    if (!iGlobal) return;
    if (iClear) iClear->SetVisible(false);
    // Centred across a width of 300: a button 80 wide gets x = 110.
    if (iClose) iClose->prX((300 - iClose->prWidth()) / 2);
}

void OWHighScores::OnPress(rt::Event*, const rt::Value& aObject) {
    rt::NodePtr object = aObject.as_node();
    // Without this return a null object would compare equal to a button slot that is still empty.
    if (!object) return;
    if (object == iClose) {
        prVisible(false);
    } else if (object == iType) {
        // The picker's index serves as the page number, 0 for the global or local page and 1 for
        // the personal one.
        if (iTable) iTable->prValue(iType->prCurrentInd());
    } else if (object == iClear) {
        ScreenHost::Ask(UI::miDeleteScoresConfirm);
        prActive(false);
        prVisible(false);
    } else {
        // Any other object gets this notice; the dialog turns inactive but stays visible, whereas
        // Clear hides it as well.
        ScreenHost::Ask(UI::miCommingSoon);
        prActive(false);
    }
}

void OWHighScores::Free() {
    iType.reset();
    iTable.reset();
    iClear.reset();
    iClose.reset();
    ODialog::Free();
}

/*
 * Assembles the opponent's board from a border picture and a numbers panel, and passes each find
 * on to that panel. Whether a number is left is read from the panel's slots, so no second list has
 * to be kept in step.
 */
#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"

#include "GL.h"
#include "UI.h"

OMPGame::OMPGame(const rt::Value& aNumbers) : iCount(static_cast<int>(aNumbers.size())) {
    rt::Value frame =
        GL::BorderM(rt::Value::list({rt::fn_of(&GL::BorderM), 160, 163, UI::cMainColors[3], UI::OGameBorder, 19, 25}));
    iBorder = frame.as<OBitmap>();
    if (iBorder) add_child(iBorder);
    // Without the effect flag a find just removes its cell.
    iDigitsPanel = std::make_shared<OGDigitsPanel>(aNumbers, false);
    iDigitsPanel->Pos(5, 55);
    add_child(iDigitsPanel);
}

bool OMPGame::Has(int aIndex) const {
    if (!iDigitsPanel || aIndex < 0 || aIndex >= static_cast<int>(iDigitsPanel->iDigits.size())) return false;
    return iDigitsPanel->iDigits[static_cast<size_t>(aIndex)] != nullptr;
}

void OMPGame::ClickOnNumber(int aIndex, int aDelta) {
    iScore += aDelta;
    if (iDigitsPanel) iDigitsPanel->RemoveDigit(aIndex);
}

void OMPGame::Free() {
    if (iDigitsPanel) {
        remove_child(iDigitsPanel);
        iDigitsPanel->Free();
        iDigitsPanel.reset();
    }
    if (iBorder) remove_child(iBorder);
    iBorder.reset();
    OSprite::Free();
}

#include "UI_FR.h"

UI_EN::Changes UI_FR::Layout() {
    UI_EN::Changes c = UI_EN::ForLanguage("fr");
    c.storeRedirect = false;
    c.pauseSecondLine = "strContinue";
    c.dialogButtons = c.scoreButtons = {90, 20};  // "effacer" and "fermer" at size 20
    c.menuButtons.w = 160;
    c.nextLevelButton.w = 140;
    c.submitButton.w = 140;
    c.hintBesideBox = {460, 22};  // the third hint right of the zoom box
    c.hintBesideBoxX = 90;
    return c;
}

rt::Value UI_FR::Evaluate() { return UI_EN::Build(Layout()); }

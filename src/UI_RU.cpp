/*
 * Starts from the shared change set for "ru", overrides it in Layout, and has Evaluate build the
 * tables; assigning only .w keeps the other fields ForLanguage gave.
 */
#include "UI_RU.h"

UI_EN::Changes UI_RU::Layout() {
    UI_EN::Changes c = UI_EN::ForLanguage("ru");
    c.links = false;
    c.dialogButtons = c.scoreButtons = {90, 17};
    c.menuButtons = {150, 17};
    c.nextLevelButton.w = 200;
    c.submitButton.w = 150;
    c.infoNameSize = 18;
    c.connectionSize = 48;
    c.opponentScoreLabel.w = 80;
    c.opponentScoreBox = 14;
    c.hintBesideBox = {460, 22};  // the third hint right of the zoom box
    c.hintBesideBoxX = 90;
    return c;
}

rt::Value UI_RU::Evaluate() { return UI_EN::Build(Layout()); }

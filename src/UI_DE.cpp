#include "UI_DE.h"

UI_EN::Changes UI_DE::Layout() {
    UI_EN::Changes c = UI_EN::ForLanguage("de");
    c.dialogButtons = c.scoreButtons = {90, 18};
    c.menuButtons = {160, 20};    // "bestenliste" and "mehr spiele" clear of the border
    c.changeButtons = {135, 20};  // "wechseln" likewise
    return c;
}

rt::Value UI_DE::Evaluate() { return UI_EN::Build(Layout()); }

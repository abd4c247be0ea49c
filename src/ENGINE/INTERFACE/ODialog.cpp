/*
 * Opens a window by building it, centring it and fading it in, with a default animator table for
 * dialogs that bring none.
 */
#include "ENGINE/INTERFACE/ODialog.h"

#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"

const rt::Value& ODialog::iDefAnimators() {
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 1),
                                                    OA_Alpha::Record(-1, 0, 1),
                                                    OA_Alpha::Record(-1, 1, 1),
                                                    OA_Alpha::Record(-1, 0.2, 1),
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    {},
                                                    {}});
    return table;
}

ODialog::ODialog(rt::Value aParam, rt::Value aAParams)
    : OWindow(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)) {}

// The order matters: centring needs the built content to measure, and hiding first, without
// animation, lets prVisible(true) queue the show animation on a window that starts out hidden.
void ODialog::Init() {
    OWindow::Init();
    SetVisible(false);
    PosCenter();
    prVisible(true);
}

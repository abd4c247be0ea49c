#include "INTERFACE/ODialog.h"

#include "INTERFACE/ANIMATORS/OA_Alpha.h"

namespace {
rt::Value AlphaRecord(double s, double e, int steps) {
    return rt::Value::record({{"F", rt::fn_of(&OA_Alpha::Make)}, {"iSAlpha", s}, {"iEAlpha", e}, {"iPIter", steps}});
}
}  // namespace

const rt::Value& ODialog::iDefAnimators() {
    static const rt::Value table = rt::Value::list({AlphaRecord(0, 1, 1), AlphaRecord(-1, 0, 1), AlphaRecord(-1, 1, 1),
                                                    AlphaRecord(-1, 0.2, 1), {}, {}, {}, {}, {}, {}});
    return table;
}

ODialog::ODialog(rt::Value aParam, rt::Value aAParams)
    : OWindow(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)) {}

void ODialog::Init() {
    OWindow::Init();
    SetVisible(false);
    PosCenter();
    prVisible(true);
}

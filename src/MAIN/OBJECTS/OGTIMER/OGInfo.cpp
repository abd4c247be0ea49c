/*
 * Shows short texts that float up over the play square. AddInfo copies a template image into the
 * text layer and lists it in iTexts; OnEnterFrame then moves and ages the listed copies until they
 * expire. A text is held by both the list and the layer, so the two must be changed together.
 */
#include "MAIN/OBJECTS/OGTIMER/OGInfo.h"

#include <algorithm>

#include "ENGINE/CORE/OGlobal.h"
#include "UI.h"
#include "runtime/Members.h"

namespace {
constexpr double kSquare = 550;  // the side of the play field in design units
constexpr double kEps = 1e-9;
}  // namespace

OGInfo::OGInfo() : OIObject(rt::Value::list(), {}) {}

void OGInfo::Init() {
    OIObject::Init();
    iTemplate = rt::Create<OIObject>(UI::OGInfo);
    iTemplate->SetVisible(false);
    iTextLayer = std::make_shared<rt::Container>();
    iTextLayer->mouse_enabled = false;
    iTextLayer->mouse_children = false;
    add_child(iTextLayer);
    iState = stNormal;
}

void OGInfo::AddInfo(int aNumber, const rt::Value& aParams) {
    if (!iTemplate || !iTextLayer || aNumber < 0 || static_cast<size_t>(aNumber) >= iTemplate->num_children()) return;
    auto proto = std::dynamic_pointer_cast<OBitmap>(iTemplate->child_at(static_cast<size_t>(aNumber)));
    if (!proto) return;
    auto copy = std::make_shared<OBitmap>();
    copy->CopyFrom(*proto);
    copy->set_visible(true);
    // The parameters have the layout OGGame::Miss sends: the seconds at 0, the point at 1.
    const rt::Value& p = aParams[1];
    rt::Point local = global_to_local({p["x"].as_real(), p["y"].as_real()});
    // The local point is in scaled pixels, while Pos and the square's side are in design units.
    double px = local.x / OGlobal::Scale, py = local.y / OGlobal::Scale;
    double w = copy->prWidth(), h = copy->prHeight();
    double x = px - w / 2, y = py - h / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 10;
    // A text 100 wide tapped at 530 would span 480 to 580, so it moves to 440, 10 short of the
    // edge.
    if (x + w > kSquare) x = kSquare - w - 10;
    if (y + h > kSquare) y = kSquare - h - 10;
    // x and y are where the image's pixels start: its origin lies left of and above them by
    // the offset of the drawn text within its box.
    const double S = OGlobal::Scale;
    copy->Pos(x - (copy->iOBM ? copy->iOBM->iX / S : 0), y - (copy->iOBM ? copy->iOBM->iY / S : 0));
    iTextLayer->add_child(copy);
    iTexts.push_back({copy, 1});
}

void OGInfo::OnEnterFrame(rt::Event& aEvent) {
    OIObject::OnEnterFrame(aEvent);
    switch (iState) {
        case stNormal:
            // This frame only changes the state; the text starts to rise on the next one.
            if (!iTexts.empty()) iState = stShow;
            break;
        case stShow: {
            for (auto& t : iTexts) {
                t.time -= 0.01;
                t.image->Pos(t.image->iX, t.image->iY - 2);
            }
            // A hundred steps of 0.01 need not sum to exactly 1, so the tolerance keeps a text
            // from living one frame too long.
            auto gone = [](const Text& t) { return t.time <= kEps; };
            // The images leave the layer before the erase, which drops the entries needed to find
            // them.
            for (auto& t : iTexts)
                if (gone(t)) iTextLayer->remove_child(t.image);
            iTexts.erase(std::remove_if(iTexts.begin(), iTexts.end(), gone), iTexts.end());
            if (iTexts.empty()) iState = stNormal;
            break;
        }
        case stHide: iState = stNormal; break;
        default: break;
    }
}

void OGInfo::Free() {
    iTexts.clear();
    // The template was never added as a child, so it needs its own Free. With both pointers reset,
    // a late AddInfo returns at once.
    if (iTemplate) iTemplate->Free();
    iTemplate.reset();
    iTextLayer.reset();
    OIObject::Free();
}

/*
 * Shows a round cut-out of the field's zoomed picture under the pointer. Init reads the field's
 * zoom and picture copy, so the field must be initialised before; its mouse events then drive
 * Follow and the hiding.
 */
#include "MAIN/OBJECTS/OGAME/OGZoom.h"

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"

OGZoom::OGZoom(std::shared_ptr<OGField> aField, double aRadius) : iRadius(aRadius), iField(std::move(aField)) {}

void OGZoom::Init() {
    auto field = iField.lock();
    if (!field) return;
    const double S = OGlobal::Scale, r = iRadius * S;
    // The lens lies under the pointer, so it must let taps through to the field.
    mouse_enabled = false;
    mouse_children = false;
    iZoom = field->iLS;
    iGlass = std::make_shared<rt::Container>();
    iView = std::make_shared<rt::Bitmap>(field->PictureCopy(true), false);
    iGlass->add_child(iView);
    auto lens = std::make_shared<rt::Shape>();
    lens->graphics.begin_fill(0x000000, 1);
    lens->graphics.draw_circle(0, 0, r);
    lens->graphics.end_fill();
    iGlass->mask = lens;
    add_child(iGlass);
    auto ring = std::make_shared<rt::Shape>();
    ring->graphics.line_style(2.5 * S, 0x867051, 1);
    ring->graphics.draw_circle(0, 0, r);
    ring->graphics.line_style(1.2 * S, 0xC9A45C, 1);
    ring->graphics.draw_circle(0, 0, r - 2.5 * S);
    add_child(ring);
    set_visible(false);
    // The field now holds the lens as a child; the lens holds the field weakly, which avoids an
    // ownership cycle.
    field->add_child(ptr());
    iListeners.listen(*field, rt::EventType::MouseMove, [this](rt::Event& e) {
        if (auto f = iField.lock()) Follow(f->global_to_local({e.stage_x, e.stage_y}));
    });
    iListeners.listen(*field, rt::EventType::RollOut, [this](rt::Event&) { set_visible(false); });
}

void OGZoom::Follow(rt::Point aPoint) {
    x = aPoint.x;
    y = aPoint.y;
    if (iView) {
        // For the point (100, 50) at zoom 2 the view moves to (-200, -100), which brings that
        // point to the lens's centre.
        iView->x = -aPoint.x * iZoom;
        iView->y = -aPoint.y * iZoom;
    }
    set_visible(true);
}

void OGZoom::Free() {
    iListeners.cancel();
    if (iGlass) iGlass->mask.reset();
    iView.reset();
    iGlass.reset();
    OSprite::Free();
}

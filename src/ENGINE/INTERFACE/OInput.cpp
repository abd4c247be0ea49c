/*
 * Wraps an input field as an interface object and turns the release of Enter into a press reported
 * to the owning window. Init() subscribes to key releases, OnKeyUp() filters and forwards them,
 * and Free() ends the subscription before it lets go of the field.
 */
#include "ENGINE/INTERFACE/OInput.h"

#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Key.h"

const rt::Value& OInput::iDefAnimators() {
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 1),
                                                    OA_Alpha::Record(-1, 0, 1),
                                                    OA_Alpha::Record(-1, 1, 1),
                                                    OA_Alpha::Record(-1, 0.2, 1),
                                                    {},
                                                    {},
                                                    OA_Alpha::Record(-1, 0.5, 1),
                                                    OA_Alpha::Record(-1, 1, 1),
                                                    {},
                                                    {}});
    return table;
}

OInput::OInput(rt::Value aParam, rt::Value aAParams)
    : OIObject(std::move(aParam), aAParams.is_null() ? iDefAnimators() : std::move(aAParams)) {}

const OIObject::Members& OInput::ClassMembers() {
    // Extends the base class's member table, so descriptor names known to OIObject keep working
    // beside "iText".
    static const Members table = Members(&OIObject::ClassMembers()).single("iText", &OInput::iText);
    return table;
}

void OInput::Init() {
    OIObject::Init();
    // Cancelling first keeps a repeated Init() from leaving two subscriptions, which would report
    // one Enter twice.
    iKeys.cancel();
    iKeys.listen(*this, rt::EventType::KeyUp, [this](rt::Event& e) { OnKeyUp(e); });
}

void OInput::Free() {
    iKeys.cancel();
    iText.reset();
    OIObject::Free();
}

void OInput::OnKeyUp(rt::Event& aEvent) {
    if (aEvent.key_code != rt::Key::Enter) return;
    // With a parent that is not an OWindow the key is dropped. The window gets a null event, so
    // its OnPress must not rely on one.
    if (auto* w = dynamic_cast<OWindow*>(parent())) w->OnPress(nullptr, ptr());
}

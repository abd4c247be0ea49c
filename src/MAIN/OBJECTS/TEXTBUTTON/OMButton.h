#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"

// The text button of every screen: a caption in the out colour over its shadow, and an
// over caption that is never shown. A press hides the shadow for good.
class OMButton : public OButton {
public:
    std::shared_ptr<OBitmap> iTextOut;
    std::shared_ptr<OBitmap> iTextShadow;
    std::shared_ptr<OBitmap> iTextOver;

    explicit OMButton(rt::Value aParam = {}, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // Shows the out caption alone, then presses.
    void OnMouseDown(rt::Event& aEvent) override;
    // Also the raw visibility, so the button shows and hides at once.
    void prVisible(bool aVisible) override;
    bool prVisible() const override { return OButton::prVisible(); }
    void Free() override;
};

#pragma once
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"

// The element of a list box that shows one item: child 0 its selection frame (built hidden),
// child 1 the item's text. It stays pressed while it is the selected one.
class OListBoxElement : public OButton {
public:
    static const rt::Value& iDefAnimators();

    explicit OListBoxElement(rt::Value aParam = {}, rt::Value aAParams = {});

    // Leaving clears the roll-over only: a pressed element stays pressed.
    void OnRollOut(rt::Event& aEvent) override;
    // Pressed again: reported again, without a new press animation.
    void OnMouseDown(rt::Event& aEvent) override;
    void OnMouseUp(rt::Event& aEvent) override;
};

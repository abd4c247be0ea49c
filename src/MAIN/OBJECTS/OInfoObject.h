#pragma once
#include "ENGINE/INTERFACE/OIObject.h"

// A group that passes every press its children report on to its own parent, unchanged:
// the pressed control reaches the parent as if it were the parent's own child.
class OInfoObject : public OIObject {
public:
    explicit OInfoObject(rt::Value aParam = {}, rt::Value aAParams = {});

    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
};

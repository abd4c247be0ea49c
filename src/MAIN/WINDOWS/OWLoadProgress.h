#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OIObject.h"

// The level loading banner of UI::OWLoadProgress: a line of text and a two-digit percentage.
class OWLoadProgress : public OIObject {
public:
    std::shared_ptr<OCounter> iProgress;

    // aParam is not used: the banner always builds UI::OWLoadProgress.
    explicit OWLoadProgress(rt::Value aParam = {}, rt::Value aAParams = {});

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }
    void Free() override;
};

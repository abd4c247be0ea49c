#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OWindow.h"

// The countdown shown while the back key is held: 9 when it opens, one less after each
// further full second, 0 once 10 s have passed. The router opens it after iDelayBeforeShow
// of holding, closes it when the key is released and exits iDelay after it opened.
class OWCloseApp : public OWindow {
public:
    static constexpr int stNone = 0;
    static constexpr int stCount = 1;
    static constexpr int iDelay = 9000;
    static constexpr int iDelayBeforeShow = 3000;

    std::shared_ptr<OCounter> iCount;
    int iStartTime = 0;  // the clock when the countdown opened

    OWCloseApp();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    // The value the counter shows aElapsedMs after opening, when it showed aShown before.
    static int CountAt(int aElapsedMs, int aShown);

    void Init() override;
    void OnEnterFrame(rt::Event& aEvent) override;
    void Free() override;
};

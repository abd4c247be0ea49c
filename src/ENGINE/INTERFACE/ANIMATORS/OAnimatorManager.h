#pragma once
#include <deque>
#include <memory>

#include "ENGINE/INTERFACE/ANIMATORS/OAnimator.h"
#include "runtime/Value.h"

class OIObject;

// First-in first-out queue of one interface object's animations, one step per frame.
class OAnimatorManager {
public:
    // The slot numbers are positions in such a table: the default table in OButton has its press
    // record at index 8. Renumbering them would misplace its entries.
    static constexpr int anShow = 0;
    static constexpr int anHide = 1;
    static constexpr int anActivate = 2;
    static constexpr int anDeactivate = 3;
    static constexpr int anFocusIn = 4;
    static constexpr int anFocusOut = 5;
    static constexpr int anRoolOver = 6;
    static constexpr int anRoolOut = 7;
    static constexpr int anPress = 8;
    static constexpr int anUnpress = 9;
    static constexpr int iAnimatorsCount = 10;

    // The table of ten empty slots.
    static rt::Value iNullAnimators();

    OIObject* iTarget = nullptr;
    std::deque<std::shared_ptr<OAnimator>> iPlaying;

    explicit OAnimatorManager(OIObject* aTarget) : iTarget(aTarget) {}
    OAnimatorManager(const OAnimatorManager&) = delete;
    OAnimatorManager& operator=(const OAnimatorManager&) = delete;
    ~OAnimatorManager();

    void AddAnimator(const rt::Value& aRecord);
    void OnEnterFrame();
    bool prAnimation() const { return !iPlaying.empty(); }
    void Free();
    // Whether any manager's queue holds an animation: when none does, no interface object
    // animates, and the walks that ask can stop at once.
    static bool AnyPlaying() { return sPlaying > 0; }

private:
    static inline int sPlaying = 0;  // managers whose queue is not empty
};

/*
 * Plays one interface object's animations in turn. Records become animators through their own
 * factory and join the tail of the queue, and each frame call moves only the head on. sPlaying
 * counts the managers with a non-empty queue, so it changes only when a queue fills or empties.
 */
#include "ENGINE/INTERFACE/ANIMATORS/OAnimatorManager.h"

#include "runtime/Trace.h"

rt::Value OAnimatorManager::iNullAnimators() {
    rt::List slots(iAnimatorsCount);
    return rt::Value::list_of(std::move(slots));
}

void OAnimatorManager::AddAnimator(const rt::Value& aRecord) {
    if (aRecord.is_null()) return;
    auto animator = aRecord["F"](aRecord).as<OAnimator>();
    if (!animator) {
        rt::trace("OAnimatorManager: record without an animator factory");
        return;
    }
    animator->prTarget(iTarget);
    if (iPlaying.empty()) ++sPlaying;
    iPlaying.push_back(std::move(animator));
}

void OAnimatorManager::OnEnterFrame() {
    if (iPlaying.empty()) return;
    // This shared copy keeps the animator alive if its own step leads to Free.
    std::shared_ptr<OAnimator> head = iPlaying.front();
    switch (head->State()) {
        case OAnimator::stEnd:
            iPlaying.pop_front();
            if (iPlaying.empty()) --sPlaying;
            break;
        case OAnimator::stPause: head->State(OAnimator::stStart); break;
        case OAnimator::stPlay: head->Play(); break;
        default: break;
    }
}

void OAnimatorManager::Free() {
    iTarget = nullptr;
    if (!iPlaying.empty()) --sPlaying;
    iPlaying.clear();
}

OAnimatorManager::~OAnimatorManager() {
    if (!iPlaying.empty()) --sPlaying;
}

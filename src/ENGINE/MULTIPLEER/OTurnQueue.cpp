/*
 * Holds received texts in a deque; a plain Clear stops at an empty text in front, which Take or a
 * full Clear removes.
 */
#include "ENGINE/MULTIPLEER/OTurnQueue.h"

std::optional<std::string> OTurnQueue::Oldest() const {
    if (iItems.empty()) return std::nullopt;
    return iItems.front();
}

std::optional<std::string> OTurnQueue::Take() {
    auto oldest = Oldest();
    if (oldest) iItems.pop_front();
    return oldest;
}

void OTurnQueue::Clear(bool aAll) {
    if (aAll)
        iItems.clear();
    else if (!iItems.empty() && !iItems.front().empty())
        iItems.pop_front();
}

#pragma once
#include <deque>
#include <optional>
#include <string>

// A queue of texts received from a server, oldest first: the replies of the score client,
// the moves and chat lines of the room client.
class OTurnQueue {
public:
    // The oldest text, left in the queue; none when the queue is empty.
    std::optional<std::string> Oldest() const;
    // The oldest text, taken out of the queue; none when the queue is empty.
    std::optional<std::string> Take();
    // With aAll empties the queue; otherwise removes the oldest text when it is not empty.
    void Clear(bool aAll = false);
    void Push(std::string aText) { iItems.push_back(std::move(aText)); }
    size_t Size() const { return iItems.size(); }

private:
    std::deque<std::string> iItems;
};

#pragma once
#include <memory>
#include <string>

#include "runtime/Runtime.h"

class OMPGame;

// Replays a play record on the ghost board in real time, on a 20 ms timer of its own that
// a pause does not stop. Each event waits its delay counted from the tick that performed the
// one before (the first from construction): a find takes its number off the board (+100),
// the complete and failed events end the board's play.
//
// A record that cannot be performed as written: a find of an index outside the board's list
// or of a number already taken is skipped (its delay still passes); an event cut short or a
// character outside the codec's alphabet ends the replay there.
class OLOpponentPlay {
public:
    static constexpr int stNone = 0;
    static constexpr int stPlay = 1;
    static constexpr int stEnd = 4;
    static constexpr int kTickMs = 20;

    std::shared_ptr<OMPGame> iField;
    std::string iRecord;  // not read yet
    int iState = stNone;
    int iTCount = 0;  // clock time at which the pending event was read
    int iTDelay = 0;
    std::unique_ptr<rt::Timer> iTimer;
    int iCommand = 0;
    int iIndex = 0;

    OLOpponentPlay(std::shared_ptr<OMPGame> aField, std::string aRecord);
    ~OLOpponentPlay();
    OLOpponentPlay(const OLOpponentPlay&) = delete;
    OLOpponentPlay& operator=(const OLOpponentPlay&) = delete;

    int State() const { return iState; }
    // Stops the timer; a second call does nothing.
    void Free();
    void AddCommand(const std::string& aText) { iRecord += aText; }

private:
    void ReadCommand();
    void OnTimer();
    void Perform();
};

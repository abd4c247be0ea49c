#pragma once
#include <memory>
#include <string>

#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"
#include "MAIN/OBJECTS/SENDRECEIVE/OSender.h"
#include "runtime/Geometry.h"
#include "runtime/Value.h"

class OGField;

// The rules of one level: the level clock in whole seconds (60 game frames to the second,
// so it stands still while the owner gives no frames), the level score, the penalty for a
// miss, the count-down of the time bonus after the last find and the two end states. They
// own the level's picture field, which reports finds and misses to them, and tell their
// listener every change through the command bus.
class OGGame {
public:
    static constexpr int stWaitClick = 0;      // playing
    static constexpr int stLevelComplite = 4;  // every target found
    static constexpr int stLevelFailed = 5;    // the clock reached zero

    static constexpr int SizeGame = 600;           // reference side of a field in design units
    static constexpr int iDecreaseTime = 10;       // seconds a miss takes off the clock
    static constexpr int iPriceTime = 10;          // points per second of time bonus
    static constexpr int iDeltaScore = 100;        // points per target found
    static constexpr int iOneTime = 60;            // game frames per clock second
    static constexpr int iTimeCalculateScore = 6;  // game frames per step of the bonus count-down
    static constexpr int iTimeMinValue = 40;       // below this many seconds the clock warns

    int iState = stWaitClick;
    std::shared_ptr<OGField> iGField;
    int iTimeGame = 0;
    int iScore = 0;
    int iCounterEF = 0;
    std::shared_ptr<OSender> iSender;
    int iTimeBonusScore = 0;
    int iNumSecondForDecrease = 1;

    // Builds the field of the level record at the side aSizeGame (design units), then the
    // sender with the receiver (none: the commands go nowhere), and sends "ChangeTime" with
    // the full time.
    OGGame(const rt::Value& aLevelData, int aTimeGame, std::shared_ptr<OReceiver> aReceiver, double aSizeGame,
           bool aIsTutorial = false);
    ~OGGame();
    OGGame(const OGGame&) = delete;
    OGGame& operator=(const OGGame&) = delete;

    int State() const { return iState; }
    // 4: the time bonus is fixed at 10 points a second left; 5: no bonus, and the failure
    // is written into the play record.
    void State(int aState);

    // One game frame: a clock second every 60 frames while playing, with "TimeEnd" every
    // frame below 40 s and the failure at 0; after the last find, one second of bonus every
    // 6 frames.
    void OnEnterFrame();
    // A tap that found nothing, at a point in stage pixels.
    void Miss(rt::Point aMouse);
    void CalculateScore();

    int Score() const { return iScore; }
    int TimeBonusScore() const { return iTimeBonusScore; }
    // The field's play record.
    std::string prRecord() const;
    const std::shared_ptr<OGField>& Field() const { return iGField; }
    OSender& Sender() { return *iSender; }
    void prVisible(bool aVisible);
    // The field rebuilds the shared flying-number images for its own numbers.
    void reInitParticle();
    // Frees the field (also when the display tree freed it first: nothing is freed twice),
    // takes it off the display and drops it.
    void Free();
};

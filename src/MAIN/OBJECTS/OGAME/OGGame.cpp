/*
 * Runs the rules of one level on a frame counter and reports changes through the sender. While the
 * level is played, frames drain the clock, Miss takes seconds off it and CalculateScore adds
 * points. State(stLevelComplite) turns the later frames into a pay-out of the seconds left, while
 * stLevelFailed stops the clock and closes the field's play record. The field holds a plain
 * pointer back to these rules, so Free lets go of it before they are gone.
 */
#include "MAIN/OBJECTS/OGAME/OGGame.h"

#include <algorithm>

#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/SENDRECEIVE/Command.h"
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "runtime/Members.h"
#include "runtime/Runtime.h"

namespace {
rt::Value Params(std::initializer_list<rt::Value> aItems) { return rt::Value::list(aItems); }
}  // namespace

OGGame::OGGame(const rt::Value& aLevelData, int aTimeGame, std::shared_ptr<OReceiver> aReceiver, double aSizeGame,
               bool aIsTutorial) {
    // The field gets this pointer while iSender is still null, so its constructor must not report
    // anything back. The receiver is added before the first ChangeTime, or it would miss the full
    // time.
    iGField = rt::Create<OGField>(aLevelData, aSizeGame, this, aIsTutorial);
    iSender = std::make_shared<OSender>();
    iSender->AddReceiver(std::move(aReceiver));
    iTimeGame = aTimeGame;
    iSender->SendCommand(Command::ChangeTime, Params({iTimeGame}));
    iScore = 0;
    State(stWaitClick);
}

OGGame::~OGGame() { Free(); }

void OGGame::State(int aState) {
    iState = aState;
    switch (aState) {
        // Fixed here because the pay-out then drains iTimeGame to 0: with 73 seconds left the
        // bonus stays 730.
        case stLevelComplite: iTimeBonusScore = iTimeGame * iPriceTime; break;
        case stLevelFailed:
            iTimeBonusScore = 0;
            if (iGField) {
                int now = rt::getTimer();
                iGField->iRecordString +=
                    AIConvertChar::ToTriadChar(rt::timer_diff(now, iGField->iRecordTime)) + AIConvertChar::ToChar(2);
            }
            break;
        default: break;
    }
}

void OGGame::OnEnterFrame() {
    ++iCounterEF;
    if (iState == stWaitClick) {
        if (iCounterEF % iOneTime == 0 && iTimeGame > 0) {
            --iTimeGame;
            iSender->SendCommand(Command::ChangeTime, Params({iTimeGame}));
        }
        if (iTimeGame < iTimeMinValue) iSender->SendCommand(Command::TimeEnd, Params({}));
        // Tested on every frame, not just on a clock second, so a miss that emptied the clock
        // fails the level on the next frame.
        if (iTimeGame == 0) State(stLevelFailed);
    } else if (iState == stLevelComplite) {
        if (iCounterEF % iTimeCalculateScore == 0 && iTimeGame > 0) {
            // The minimum keeps a larger step from passing zero: a step of 5 with 3 seconds left
            // takes 3 and pays 30, so the steps add up to iTimeBonusScore.
            int seconds = std::min(iNumSecondForDecrease, iTimeGame);
            iTimeGame -= seconds;
            iSender->SendCommand(Command::ChangeTime, Params({iTimeGame}));
            iScore += seconds * iPriceTime;
            iSender->SendCommand(Command::AddScoreSound, Params({}));
        }
    }
}

void OGGame::Miss(rt::Point aMouse) {
    iTimeGame -= iDecreaseTime;
    iSender->SendCommand(Command::DecreaseTime,
                         Params({iDecreaseTime, rt::Value::record({{"x", aMouse.x}, {"y", aMouse.y}})}));
    // A miss at 7 seconds gives -3, cut to 0 before it is sent; DecreaseTime has already announced
    // the full 10.
    if (iTimeGame < 0) iTimeGame = 0;
    iSender->SendCommand(Command::ChangeTime, Params({iTimeGame}));
}

void OGGame::CalculateScore() { iScore += iDeltaScore; }

std::string OGGame::prRecord() const { return iGField ? iGField->iRecordString : std::string(); }

void OGGame::prVisible(bool aVisible) {
    if (iGField) iGField->prVisible(aVisible);
}

void OGGame::reInitParticle() {
    if (iGField) iGField->reInitParticle();
}

void OGGame::Free() {
    if (!iGField) return;
    // Moving the pointer out first makes a second or nested call return at once, and the local one
    // keeps the field alive until its parent has dropped it. Afterwards prRecord gives an empty
    // string, so the record must be read before this.
    auto field = std::move(iGField);
    iGField.reset();
    field->Free();
    if (auto* p = field->parent()) p->remove_child(field);
}

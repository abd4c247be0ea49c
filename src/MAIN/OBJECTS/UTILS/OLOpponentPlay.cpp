/*
 * Plays a recorded game back on a board: ReadCommand cuts one event off the front of the record,
 * OnTimer waits until its delay has passed, and Perform carries it out before the next one is
 * read.
 */
#include "MAIN/OBJECTS/UTILS/OLOpponentPlay.h"

#include <utility>

#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "runtime/Trace.h"

OLOpponentPlay::OLOpponentPlay(std::shared_ptr<OMPGame> aField, std::string aRecord)
    : iField(std::move(aField)), iRecord(std::move(aRecord)) {
    iTimer = std::make_unique<rt::Timer>(kTickMs);
    iTimer->on_timer = [this] { OnTimer(); };
    iTimer->start();
    if (iField && !iRecord.empty()) {
        iState = stPlay;
        ReadCommand();
    }
}

OLOpponentPlay::~OLOpponentPlay() { Free(); }

void OLOpponentPlay::Free() {
    if (iTimer) iTimer->stop();
}

void OLOpponentPlay::ReadCommand() {
    if (iRecord.empty()) {
        iState = stEnd;
        return;
    }
    iTCount = rt::getTimer();
    // Three digits of delay in milliseconds, least significant first, then one digit of command:
    // "mBA" is 38 + 1 * 62 = 100 ms. A find has a fifth character, the index.
    int delay = iRecord.size() >= 4 ? AIConvertChar::FromChar(iRecord.substr(0, 3)) : AIConvertChar::kInvalid;
    int command = iRecord.size() >= 4 ? AIConvertChar::FromChar(iRecord.substr(3, 1)) : AIConvertChar::kInvalid;
    size_t length = command == OMPGame::comSelectNumber ? 5 : 4;
    int index = 0;
    if (command == OMPGame::comSelectNumber)
        index = iRecord.size() >= 5 ? AIConvertChar::FromChar(iRecord.substr(4, 1)) : AIConvertChar::kInvalid;
    // Checked before the fields are stored, so a damaged event never replaces the pending one.
    if (delay == AIConvertChar::kInvalid || command == AIConvertChar::kInvalid || index == AIConvertChar::kInvalid) {
        rt::trace("OLOpponentPlay: the record breaks off in a damaged event; the replay ends there");
        iRecord.clear();
        iState = stEnd;
        return;
    }
    iTDelay = delay;
    iCommand = command;
    iIndex = index;
    iRecord.erase(0, length);
}

void OLOpponentPlay::OnTimer() {
    if (iState != stPlay) return;
    // At most one event is performed per tick, even when several are overdue.
    if (rt::timer_since(iTCount) <= iTDelay) return;
    Perform();
    ReadCommand();
}

void OLOpponentPlay::Perform() {
    if (!iField) return;
    switch (iCommand) {
        case OMPGame::comSelectNumber:
            if (iField->Has(iIndex)) iField->ClickOnNumber(iIndex, 100);
            break;
        case OMPGame::comLevelComplete: iField->LevelComplete(); break;
        case OMPGame::comLevelFailed: iField->LevelFailed(); break;
        // Another command digit has no effect, but its delay still passes.
        default: break;
    }
}

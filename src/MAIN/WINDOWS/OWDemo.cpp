/*
 * Plays a scripted demonstration as a small state machine. Play stores the program and enters
 * stStart; from then on each frame advances the rules and calls Step, which fetches the next
 * command once the current wait, glide or click is over. NextCommand takes one command off the
 * front and enters its state, so the list shrinks as the program runs. Once it is empty the
 * demonstration stays in its last state.
 */
#include "MAIN/WINDOWS/OWDemo.h"

#include <cmath>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/UTILS/OLUtils.h"
#include "UI.h"
#include "runtime/Runtime.h"

OWDemo::OWDemo(std::shared_ptr<OReceiver> aReceiver)
    : OIObject(rt::Value::list()), iPlayProgram(rt::Value::list()), iReceiver(std::move(aReceiver)) {}

// Defined here because the header only declares OGGame, and the unique_ptr needs the complete type
// to destroy it.
OWDemo::~OWDemo() = default;

void OWDemo::Init() {
    OIObject::Init();
    iCursor = OBitmap::MakeTmp(UI::OCursor, 1, 0, 0, 5);
    iCursor->smoothing = true;
}

rt::Point OWDemo::CursorPos() const { return iCursor ? rt::Point{iCursor->iX, iCursor->iY} : rt::Point{}; }

void OWDemo::Play(const rt::Value& aProgram) {
    if (iFreed) return;
    // Cloned because NextCommand erases the commands it has read, which would otherwise eat up the
    // caller's list; anything but a list plays as an empty program.
    iPlayProgram = aProgram.is_list() ? OLUtils::CloneArray(aProgram) : rt::Value::list();
    State(stStart);
}

void OWDemo::State(int aState) {
    iState = aState;
    switch (aState) {
        case stStart:
            iTimer = rt::getTimer();
            NewField();
            break;
        case stMove:
        case stWait:
        case stClick:
        case stEndAnimation: iTimer = rt::getTimer(); break;
        case stDrag: NextCommand(); break;
        default: break;
    }
}

// The previous rules and field go; new ones for the demonstration level, the field without
// touches and the cursor at its start point above it.
void OWDemo::NewField() {
    if (iGame) {
        iGame->Free();
        iGame.reset();
    }
    iGame = std::make_unique<OGGame>(OEmbedsLevels::iDataDemo, kTime, nullptr, kSize, true);
    const auto& field = iGame->Field();
    field->mouse_enabled = false;
    field->mouse_children = false;
    add_child(field);
    if (iCursor) {
        iCursor->Pos(iSPC.x, iSPC.y);
        add_child(iCursor);  // above the field
    }
}

bool OWDemo::MoveCursor(rt::Point aTarget) {
    if (!iCursor) return true;
    double dx = aTarget.x - iCursor->iX, dy = aTarget.y - iCursor->iY;
    double length = std::hypot(dx, dy);
    if (length == 0) return true;
    // The step is 5 units long whatever the distance: from (150, 150) to (180, 190) the length is
    // 50, k is 0.1 and the cursor goes to (153, 154). It is not shortened near the target, so the
    // cursor can pass it slightly and is not put exactly on it.
    double k = std::abs(iSpeed / length);
    iCursor->Pos(iCursor->iX + dx * k, iCursor->iY + dy * k);
    return std::abs(iCursor->iX - aTarget.x) < 4 && std::abs(iCursor->iY - aTarget.y) < 4;
}

void OWDemo::NextCommand() {
    if (iPlayProgram.size() == 0) return;
    rt::Value command = iPlayProgram[size_t{0}];
    // Erased only after the command was taken out, since its arguments are still read below.
    iPlayProgram.as_list()->erase(iPlayProgram.as_list()->begin());
    OGField* field = iGame ? iGame->Field().get() : nullptr;
    switch (command[0].as_int()) {
        case comStart:
            iDelay = command[1].as_int();
            State(stStart);
            break;
        case comMove:
            iDPP = {command[1].as_real(), command[2].as_real()};
            State(stMove);
            break;
        case comWait:
            iDelay = command[1].as_int();
            State(stWait);
            break;
        case comClick:
            if (field) field->OnClickToIndex(command[1].as_int());
            State(stClick);
            break;
        case comDoubleClick: State(stDoubleClick); break;
        case comLoop:
            if (field) {
                field->setMouse(iDPP);
                field->OnZoom();
            }
            // Goes on in the same frame, as stDrag does through State, so a row of zooms and drags
            // is carried out at once.
            NextCommand();
            break;
        case comEnd: State(stEnd); break;
        case comDrag:
            if (field) field->offset(command[1].as_real() * OGlobal::Scale, command[2].as_real() * OGlobal::Scale);
            State(stDrag);
            break;
        default: break;
    }
}

bool OWDemo::Elapsed() const { return rt::timer_since(iTimer) > iDelay; }

void OWDemo::Step() {
    switch (iState) {
        case stStart:
        case stWait:
        case stEndAnimation:
            if (Elapsed()) NextCommand();
            break;
        case stMove:
            if (MoveCursor(iDPP)) {
                // The next new field puts the cursor where this move was aimed.
                iSPC = iDPP;
                NextCommand();
            }
            break;
        case stClick:
        case stEnd: NextCommand(); break;
        default: break;
    }
}

void OWDemo::OnEnterFrame(rt::Event& aEvent) {
    OIObject::OnEnterFrame(aEvent);  // the catch-up runs the frames missed first
    if (iFreed || !iGame) return;
    iGame->OnEnterFrame();
    Step();
}

void OWDemo::Free() {
    if (iFreed) return;
    // Set before the teardown, so that Play and OnEnterFrame do nothing from here on.
    iFreed = true;
    OIObject::Free();
    if (iGame) {
        iGame->Free();
        iGame.reset();
    }
    iCursor.reset();
    iPlayProgram = rt::Value::list();
    iReceiver.reset();
}

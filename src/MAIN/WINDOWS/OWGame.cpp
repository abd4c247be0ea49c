/*
 * Runs a level from its opening to its results as a state machine: SetState performs a state's
 * entry, and Frame or a press handler leaves it. The usual path is connection, level banner, goal,
 * play, level end, results, then the next level's connection; a window opened at level 0 shows the
 * instructions first. When the online client yields a usable record, an opponent's recorded game
 * is shown beside the player's. The rules object reports back through iReceiver, whose listeners
 * update the timer and panels or play sounds. iInfo holds the one message or sub-window on show,
 * and AddInfo replaces it.
 */
#include "MAIN/WINDOWS/OWGame.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/GAME/OGame.h"
#include "ENGINE/INTERFACE/OInterface.h"
#include "ENGINE/MULTIPLEER/OPlayerName.h"
#include "ENGINE/MULTIPLEER/OReply.h"
#include "ENGINE/UTILS/SStrings.h"
#include "GL.h"
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigitsPanel.h"
#include "MAIN/OBJECTS/MULTYPLAYER/OMPGame.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/OGAME/OGField.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/OGTIMER/OGInfo.h"
#include "MAIN/OBJECTS/OGTIMER/OGTimer.h"
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"
#include "MAIN/OBJECTS/OLEVELS/OLLevels.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"
#include "MAIN/OBJECTS/SENDRECEIVE/Command.h"
#include "MAIN/OBJECTS/UTILS/OLOpponentPlay.h"
#include "MAIN/WINDOWS/OWInGameMenu.h"
#include "MAIN/WINDOWS/OWInfoPanel.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "MAIN/WINDOWS/OWLoadProgress.h"
#include "MAIN/WINDOWS/OWResults.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "OCGame.h"
#include "Partner.h"
#include "UI.h"
#include "com/brenmoor/extension/KivNetworkInfo.h"
#include "runtime/Runtime.h"
#include "runtime/Trace.h"
#include "runtime/Utf8Case.h"

namespace {

constexpr int kClientCounting = 1;  // the online client's players-count request is under way
constexpr int kClientOnline = 7;

// The object a layout descriptor builds: an interface object, or null.
std::shared_ptr<OIObject> Build(const rt::Value& aDescriptor) {
    if (aDescriptor.size() == 0) return nullptr;
    // The first element is the builder itself and is handed the whole descriptor, so it sees texts
    // set in the descriptor beforehand.
    return aDescriptor[0](aDescriptor).as<OIObject>();
}

// A level's picture and cycle as the score server counts them.
int LevelOf(int aLevel) { return aLevel % OLLevels::LevelCount(); }
// With LevelCount() at 10, level 23 (counted from 0) is picture 3 of cycle 2.
int CycleOf(int aLevel) { return aLevel / OLLevels::LevelCount(); }

void Play(const OEmbedSound& aSound) { OSound::PlaySound(&aSound); }

void Show(const rt::NodePtr& aNode, bool aVisible) {
    if (!aNode) return;
    if (auto* d = dynamic_cast<IDisplayObject*>(aNode.get()))
        d->prVisible(aVisible);
    else
        aNode->set_visible(aVisible);
}

// Pointer input for a node and everything in it.
void Input(const rt::NodePtr& aNode, bool aOn) {
    if (auto* c = dynamic_cast<rt::Container*>(aNode.get())) {
        c->mouse_enabled = aOn;
        c->mouse_children = aOn;
    } else if (aNode) {
        aNode->mouse_enabled = aOn;
    }
}

}  // namespace

OWGame::OWGame() : OWindow(UI::OWGame) {
    // The listeners are set once here and serve every level, while the timer and the panels come
    // with NewGame and go with FreeLevel. That is why each one that touches them checks for null
    // first.
    iReceiver = std::make_shared<OReceiver>();
    iReceiver->AddListener(Command::ChangeTime, [this](const rt::Value& p) {
        if (iGTimer) iGTimer->ChangeTime(p[0].as_int());
    });
    // Shows the deduction in the field and switches the timer's FonVisible on; iShowTime starts
    // the kRedClockMs after which Frame switches it off.
    iReceiver->AddListener(Command::DecreaseTime, [this](const rt::Value& p) {
        if (iInfoGame) iInfoGame->AddInfo(0, p);
        if (iGTimer) iGTimer->FonVisible(true);
        iShowTime = rt::getTimer();
    });
    iReceiver->AddListener(Command::TimeEnd, [this](const rt::Value&) {
        if (iGTimer && iGTimer->State() != OGTimer::stSplashBorder) iGTimer->State(OGTimer::stSplashBorder);
    });
    iReceiver->AddListener(Command::AddScoreSound, [](const rt::Value&) { Play(UI::OSBubbleBang05); });
    iReceiver->AddListener(Command::CurrentObjectSound, [](const rt::Value&) { Play(UI::OSBubbleBang01); });
    iReceiver->AddListener(Command::WrongObjectSound, [](const rt::Value&) { Play(UI::OSBubbleBang02); });
    iReceiver->AddListener(Command::RemoveObject, [this](const rt::Value& p) {
        if (iDigitsPanel) iDigitsPanel->RemoveDigit(p[0].as_int());
    });
}

OWGame::~OWGame() = default;

const OIObject::Members& OWGame::ClassMembers() {
    static const Members table = Members(&OWindow::ClassMembers())
                                     .single("iGameName", &OWGame::iGameName)
                                     .single("iMenu", &OWGame::iMenu)
                                     .single("iSite", &OWGame::iSite)
                                     .single("iLoop", &OWGame::iLoop)
                                     .single("iPause", &OWGame::iPause)
                                     .single("iScore", &OWGame::iScore)
                                     .single("iScoreCounter", &OWGame::iScoreCounter)
                                     .single("iLevel", &OWGame::iLevel)
                                     .single("iLevelCounter", &OWGame::iLevelCounter)
                                     .single("iScoreO", &OWGame::iScoreO)
                                     .single("iScoreCounterO", &OWGame::iScoreCounterO)
                                     .single("iBorder", &OWGame::iBorder);
    return table;
}

void OWGame::Init() {
    OWindow::Init();
    // The panel's frame is a picture and would take the presses meant for the zoom and pause
    // boxes inside it: it lies beneath every other control.
    if (iBorder && iBorder->parent() == this) {
        remove_child(iBorder);
        add_child_at(iBorder, 0);
    }
    iInfoP = rt::Create<OWInfoPanel>();
    iInfoP->Pos(600, 85);
    iInfoP->prVisible(false);
    add_child(iInfoP);
    SetState(stShow);
    CPrototypeFactory::_createParticleBitmaps(7);
    iStageListeners.listen_stage(rt::EventType::Deactivate, [this](rt::Event& e) { OnDeactivate(&e); });
    if (auto book = OGBitmapFactory::PlayBook()) book->SetVisible(true);
}

// ---- the info object and the shared steps

void OWGame::AddInfo(const std::shared_ptr<OIObject>& aObject, bool aVisible) {
    // The slot is emptied before the old object is torn down, and the local pointer keeps that
    // object alive through remove_child and Free. A null argument just clears the slot.
    if (iInfo) {
        auto old = std::move(iInfo);
        iInfo.reset();
        remove_child(old);
        old->Free();
    }
    if (!aObject) return;
    iInfo = aObject;
    iInfo->Pos(0, 300 - iInfo->prHeight() / 2);
    if (aVisible) {
        iInfo->SetVisible(false);
        iInfo->prVisible(true);
    }
    add_child(iInfo);
}

// True only in the frame in which the blinking message reaches alpha 0, so that callers can leave
// a state while its text is unseen. With iDAlpha at -0.05 and alpha at 0.03 the sum is -0.02:
// alpha becomes 0, the step turns positive and the result is true. Without a message, or while its
// own animation runs, the result is false.
bool OWGame::SplashInfoMessage() {
    if (!iInfo || iInfo->prAnimation()) return false;
    double a = iInfo->alpha + iDAlpha;
    iInfo->alpha = a;
    if (iDAlpha > 0 && a >= 1) {
        iInfo->alpha = 1;
        iDAlpha = -iDAlpha;
    } else if (iDAlpha < 0 && a <= 0) {
        iInfo->alpha = 0;
        iDAlpha = -iDAlpha;
        return true;
    }
    return false;
}

void OWGame::ChangePosTextConnection() {
    if (!iInfo) return;
    iInfo->Pos(0, 300);
    std::optional<rt::Rect> rect = Partner::iAdRotator->getInterLevelRect();
    // Places the text by the height of the ad, in design units and held within 250 to 500: a
    // height of 900 at a scale of 1.5 gives 600, so 500 is used. Without a rectangle the text
    // stays at 300.
    if (!rect) return;
    double y = rect->height / OGlobal::Scale;
    iInfo->prY(y < 250 ? 250 : (y > 500 ? 500 : y));
}

void OWGame::SetVisibleGame(bool aVis) {
    if (iGame) iGame->prVisible(aVis);
    for (const rt::NodePtr& n :
         std::vector<rt::NodePtr>{iGameName, iSite, iMenu, iLevel, iLevelCounter, iScore, iScoreCounter, iInfoP, iPause,
                                  iLoop, iGTimer, iInfoGame, iBorder, iDigitsPanel})
        Show(n, aVis);
}

void OWGame::SetVisibleGameOpponent(bool aVis) {
    for (const rt::NodePtr& n : std::vector<rt::NodePtr>{iScoreO, iScoreCounterO, iGameMP}) Show(n, aVis);
}

void OWGame::ControlsInput(bool aOn) {
    for (const rt::NodePtr& n : std::vector<rt::NodePtr>{iPause, iLoop, iMenu}) Input(n, aOn);
}

void OWGame::MoveAdLayer(double aDx) {
    // A relative shift: the -kAdShift of EnterConnection is undone by the +kAdShift of
    // EnterShowGoal, so a new path between the two has to keep the pair balanced.
    if (rt::Node* ads = ScreenHost::Get().AdLayer()) ads->x += aDx;
}

void OWGame::ListenStagePresses(bool aOn) {
    iStagePress.cancel();
    if (aOn) iStagePress.listen_stage(rt::EventType::MouseDown, [this](rt::Event& e) { onStageMouseDown(e); });
}

std::optional<OWGame::Ghost> OWGame::ParseOpponent(const std::string& aReply) {
    std::vector<std::string> f = OReply::Fields(aReply);
    // A reply counts only with exactly two non-empty fields, name and record; the pair none, none
    // means that there is no opponent. The name is tested again after FromServer, since an empty
    // one is refused too. Without a result the level is played alone.
    if (f.size() != 2 || f[0].empty() || f[1].empty() || (f[0] == "none" && f[1] == "none")) return std::nullopt;
    std::string name = OPlayerName::FromServer(f[0]);
    if (name.empty()) return std::nullopt;
    return Ghost{name, f[1]};
}

// ---- states

void OWGame::State(int aState) { SetState(aState); }

// Entries can nest: stLoadLevelData goes on to stConnection, which without a network goes on to
// stStart, all inside one call. iState is therefore set before the entry runs, and after the call
// it may be a later state than the one asked for.
void OWGame::SetState(int aState) {
    iState = aState;
    switch (aState) {
        case stShow: iLevelVal = UI::iGAME ? UI::iGAME->prLevel() : 0; break;
        case stGoToPlay: AddInfo(rt::Create<OWInstruction>()); break;
        case stLoadLevelData:
            if (auto book = OGBitmapFactory::PlayBook(); book && !book->prVisible()) book->SetVisible(true);
            // Read before the nested SetState below, because EnterStart may run inside it and
            // shows this number.
            iLevelVal = UI::iGAME ? UI::iGAME->prLevel() : 0;
            AddInfo(rt::Create<OWLoadProgress>());
            iLevelData = OEmbedsLevels::LEVELS[LevelOf(iLevelVal)];
            SetState(stConnection);
            break;
        case stConnection: EnterConnection(); break;
        case stLoadLevel:
            if (UI::iMP) {
                // The old reply is cleared before the request goes out, since Frame takes whatever
                // prOpponentTurn gives as the answer to this one.
                UI::iMP->ClearOpponentTurn(true);
                int level = UI::iGAME ? UI::iGAME->prLevel() : 0;
                std::string name = UI::iGAME ? UI::iGAME->prPlayerName() : std::string();
                UI::iMP->Turn(rt::Value::list({"rdl", LevelOf(level), CycleOf(level), name}));
            }
            break;
        case stStart: EnterStart(); break;
        case stShowGoal: EnterShowGoal(); break;
        case stPlay:
            if (iGame && iGame->Field()) {
                iGame->Field()->alpha = 1;
                Input(iGame->Field(), true);
            }
            Play(UI::OSBubbleBang07);
            ControlsInput(true);
            break;
        case stLevelComplete: EnterLevelEnd(true); break;
        case stLevelNotComplete: EnterLevelEnd(false); break;
        case stGameFieldHide:
            SetVisibleGame(false);
            if (iMultiPlayer) SetVisibleGameOpponent(false);
            if (iInfo) iInfo->prVisible(false);
            break;
        case stShowResults:
            FreeLevel();
            // The play book stays: the results span both pages, and the title page's plate
            // and title would show through their rows.
            AddInfo(rt::Create<OWResults>());
            break;
        case stPause:
            // With the in-game menu open there is no pause message, and a press on the field must
            // not end the pause.
            if (!flag_in_game_menu) {
                AddInfo(Build(UI::OWGameP));
                ListenStagePresses(true);
            }
            if (iGame) iGame->prVisible(false);
            break;
        default: break;
    }
}

void OWGame::EnterConnection() {
    UI::adMobShowed = true;
    iInfoP->State(OWInfoPanel::stNone);
    iMultiPlayer = false;
    iRecordO.clear();
    iNameO.clear();
    MoveAdLayer(-kAdShift);
    Partner::iAdRotator->ShowInterLevelAd([this] { OnAdFinished(); });
    if (UI::iMP) UI::iMP->ClearOpponentTurn(true);
    // Times the whole wait for an opponent: stLoadLevel does not restart it, so kRecordWaitMs also
    // counts the time spent connecting.
    iITimer = rt::getTimer();
    AddInfo(GL::ColorHeaderM(UI::OWGameConnection).as<OIObject>());
    ChangePosTextConnection();
    if (KivNetworkInfo::networkInfo().isConnected()) {
        // A players-count request under way is left alone; otherwise the client starts over from
        // state 0. Without a network the wait is skipped and the level starts alone.
        if (UI::iMP && UI::iMP->State() != kClientCounting) {
            UI::iMP->State(0);
            UI::iMP->Init(UI::iGAME ? UI::iGAME->prPlayerName() : std::string(),
                          UI::iGAME ? UI::iGAME->prUniqueCode() : std::string());
        }
    } else {
        SetState(stStart);
    }
}

void OWGame::EnterStart() {
    Partner::iAdRotator->KillInterLevelAd();
    int level = UI::iGAME ? UI::iGAME->prLevel() : 0;
    OStatisticSystem::startLevel(level + 1, LevelOf(level) + 1, iMultiPlayer);
    if (iLevelCounter) iLevelCounter->prValue(iLevelVal + 1);
    std::string line = SStrings::getString("strLevel") + "  " + std::to_string(iLevelVal + 1);
    if (!iMultiPlayer) {
        // The text is written into the layout data itself, so this has to come before Build.
        UI::OWGameNewLevelWithNoOpponent[0].set(4, line);
        AddInfo(Build(UI::OWGameNewLevelWithHoutOpponent));
        iInfoP->State(UI::iMP && UI::iMP->State() == kClientOnline ? OWInfoPanel::stUserNotFound
                                                                   : OWInfoPanel::stConnect);
    } else {
        UI::OWGameNewLevel[0].set(4, line);
        UI::OWGameNewLevel[2].set(4, iNameO);
        AddInfo(Build(UI::OWGameNewLevelWithOpponent));
        iInfoP->prOpponent(iNameO);
        iInfoP->State(OWInfoPanel::stOpponent);
    }
    iITimer = rt::getTimer();
}

void OWGame::NewGame() {
    if (iScoreCounter) iScoreCounter->prValue(0);
    if (iScoreCounterO) iScoreCounterO->prValue(0);
    iGTimer = rt::Create<OGTimer>();
    iGTimer->Pos(620, 70);
    iShowTime = 0;
    add_child(iGTimer);
    iDigitsPanel = std::make_shared<OGDigitsPanel>(iLevelData[2], false);
    iDigitsPanel->Pos(615, 310);
    add_child(iDigitsPanel);
    // Takes the full level number, cycles included, whereas iLevelData depends on the picture
    // alone.
    int time = OLLevels::LevelTime(iLevelVal);
    iGame = std::make_shared<OGGame>(iLevelData, time, iReceiver, 550);
    const auto& field = iGame->Field();
    field->Pos(40, 15);
    add_child(field);
    iInfoGame = rt::Create<OGInfo>();
    // At index 2, or last when the field has fewer children: with one child it goes to index 1.
    field->add_child_at(iInfoGame, std::min<size_t>(2, field->num_children()));
    field->iCheckZoom = iLoop;
    if (iLoop) iLoop->Checked(true);
}

void OWGame::NewGameOpponent() {
    iGameMP = std::make_shared<OMPGame>(iLevelData[2]);
    // The record drives iGameMP through iOPlayer, while PlayOpponent only reads the score and
    // state. Clearing iOppEndGame lets it report the end of this opponent once.
    iOPlayer = std::make_shared<OLOpponentPlay>(iGameMP, iRecordO);
    iGameMP->Pos(611, 100);
    add_child(iGameMP);
    iOppEndGame = false;
    SetVisibleGameOpponent(true);
}

void OWGame::EnterShowGoal() {
    MoveAdLayer(kAdShift);
    NewGame();
    if (iMultiPlayer) NewGameOpponent();
    Input(iGame->Field(), false);
    SetVisibleGame(true);
    iGame->Field()->alpha = 0.1;
    AddInfo(Build(UI::OWGameGoal));
    // Until stPlay the field takes no input, so the press that starts the level has to be caught
    // on the stage.
    ListenStagePresses(true);
    ControlsInput(false);
}

int OWGame::HandOver(int aScore, int aTimeBonus, int aBonus) {
    // For a score of 1200, a time bonus of 300 and an opponent bonus of 450 the result is 1950.
    // The sum is returned even without a game object to write it to.
    int result = aScore + aBonus + aTimeBonus;
    if (!UI::iGAME) return result;
    UI::iGAME->Write(OGame::catTmp, "Score", aScore);
    UI::iGAME->Write(OGame::catTmp, "TimeBonus", aTimeBonus);
    UI::iGAME->Write(OGame::catTmp, "Bonus", aBonus);
    UI::iGAME->Write(OGame::catTmp, "Result", result);
    return result;
}

// Has to run before NextLevel and FreeLevel: the level number is read from UI::iGAME, and the
// record from the rules of the level just played.
void OWGame::Upload() {
    if (!UI::iMP || !iGame) return;
    int level = UI::iGAME ? UI::iGAME->prLevel() : 0;
    std::string name = UI::iGAME ? UI::iGAME->prPlayerName() : std::string();
    UI::iMP->Turn(rt::Value::list({"wrl", LevelOf(level), CycleOf(level), name, iGame->prRecord()}));
}

void OWGame::EnterLevelEnd(bool aComplete) {
    // The counter still holds the score from before the rules' last step, because Frame fills it
    // ahead of iGame->OnEnterFrame(). The time bonus is handed over separately.
    int shown = iScoreCounter ? iScoreCounter->prValue() : (iGame ? iGame->Score() : 0);
    int result = 0;
    if (aComplete) {
        // An opponent who has not completed the level by now, whether still playing or failed,
        // yields the score on show as a bonus; against one who completed it first, or alone, the
        // bonus is 0.
        iOppScore = iMultiPlayer && iGameMP && iGameMP->State() != OMPGame::stLevelComplite && iScoreCounterO
                        ? iScoreCounterO->prValue()
                        : 0;
        result = HandOver(shown, iGame ? iGame->TimeBonusScore() : 0, iOppScore);
        UI::OWResults[6].set(6, SStrings::getString("strNextLevel"));
        Upload();
        AddInfo(Build(UI::OWGameCL));
    } else {
        result = HandOver(shown, 0, 0);
        if (iGame && iGame->Score() > 0) Upload();
        AddInfo(Build(UI::OWGameNCL));
    }
    // The player moves on and the result is booked in the same step: a save never holds
    // the next level without this level's score.
    if (UI::iGAME) {
        UI::iGAME->NextLevel();
        // The cast to uint32_t would turn -1 into 4294967295, hence the cut to 0.
        if (result < 0) {
            rt::trace("OWGame: a level result of " + std::to_string(result) + " is booked as 0");
            result = 0;
        }
        UI::iGAME->AddScore(static_cast<uint32_t>(result));
        UI::iGAME->AddScoreInTable(static_cast<uint32_t>(result));
    }
    // After AddInfo, so that the sprite lies above the message and takes the press.
    AddAllSpr();
    Play(aComplete ? UI::OSBubbleBang03 : UI::OSBubbleBang04);
    if (iGame && iGame->Field()) iGame->Field()->alpha = 0.3;
    OSupportSystem::levelComplete(aComplete);
    if (aComplete)
        OStatisticSystem::endLevel(true, iOppScore > 0);
    else
        OStatisticSystem::endLevel(false, false);
}

// Called on the way to the results and again from Free; each pointer is reset as it is freed, so a
// repeated call finds nothing left to do.
void OWGame::FreeLevel() {
    if (iGame) {
        iGame->Free();
        iGame.reset();
    }
    iInfoGame.reset();  // a child of the field, freed with it
    if (iDigitsPanel) {
        remove_child(iDigitsPanel);
        iDigitsPanel->Free();
        iDigitsPanel.reset();
    }
    if (iGTimer) {
        remove_child(iGTimer);
        iGTimer->Free();
        iGTimer.reset();
    }
    if (iOPlayer) {
        iOPlayer->Free();
        iOPlayer.reset();
    }
    if (iGameMP) {
        remove_child(iGameMP);
        iGameMP->Free();
        iGameMP.reset();
    }
}

// ---- frames

void OWGame::OnEnterFrame(rt::Event& aEvent) {
    Frame();
    OWindow::OnEnterFrame(aEvent);
}

void OWGame::Frame() {
    const int now = rt::getTimer();
    switch (iState) {
        case stShow:
            if (!prAnimation()) SetState(iLevelVal > 0 ? stLoadLevelData : stGoToPlay);
            break;
        case stGoToPlay:
            if (!iInfo || !iInfo->prVisible()) {
                // The instructions' close button asked the router for the window beneath;
                // the play window keeps its own next window.
                ScreenHost::Next(UI::miMenu);
                AddInfo(nullptr);
                SetState(stLoadLevelData);
            }
            break;
        case stConnection: {
            bool end = SplashInfoMessage();
            int d = rt::timer_diff(now, iITimer);
            int client = UI::iMP ? UI::iMP->State() : 0;
            // Going on to fetch a record does not wait for the blink, but starting alone happens
            // only in a frame where the text has just faded out. Neither happens while the window
            // is inactive.
            if (d > TIME_WAIT_OPPONENT && client == kClientOnline && prActive())
                SetState(stLoadLevel);
            else if (d > TIME_WAIT_CONNECTION && end && prActive())
                SetState(stStart);
            break;
        }
        case stLoadLevel: {
            bool end = SplashInfoMessage();
            iMultiPlayer = false;
            iRecordO.clear();
            iNameO.clear();
            std::optional<std::string> reply = UI::iMP ? UI::iMP->prOpponentTurn() : std::nullopt;
            if (end && reply) {
                if (std::optional<Ghost> ghost = ParseOpponent(*reply)) {
                    iNameO = ghost->name;
                    iRecordO = ghost->record;
                    iMultiPlayer = true;
                }
                SetState(stStart);
            } else if (rt::timer_diff(now, iITimer) > kRecordWaitMs) {
                SetState(stStart);
            }
            break;
        }
        case stStart:
            if (rt::timer_diff(now, iITimer) > kLevelBannerMs) SetState(stShowGoal);
            break;
        case stShowGoal: PlayOpponent(); break;
        case stPlay:
            if (!iGame) break;
            if (iScoreCounter) iScoreCounter->prValue(iGame->Score());
            iGame->OnEnterFrame();
            if (iGTimer && iGTimer->FonVisible() && rt::timer_diff(now, iShowTime) > kRedClockMs)
                iGTimer->FonVisible(false);
            if (iGame->State() == OGGame::stLevelComplite)
                SetState(stLevelComplete);
            else if (iGame->State() == OGGame::stLevelFailed)
                SetState(stLevelNotComplete);
            PlayOpponent();
            break;
        case stLevelComplete:
        case stLevelNotComplete:
            if (iGame) {
                // The rules keep running behind the end message, and the counter follows their
                // score although the result is already booked.
                iGame->OnEnterFrame();
                if (iScoreCounter) iScoreCounter->prValue(iGame->Score());
            }
            PlayOpponent();
            break;
        case stGameFieldHide: SetState(stShowResults); break;
        case stShowResults:
            // The results must be hidden with their animation finished, and the in-game menu
            // closed, before the next level is loaded.
            if ((!iInfo || (!iInfo->prVisible() && !iInfo->prAnimation())) && !flag_in_game_menu)
                SetState(stLoadLevelData);
            break;
        case stPause:
            PlayOpponent();
            if (!flag_in_game_menu) SplashInfoMessage();
            break;
        default: break;
    }
}

// Copies the opponent's score while their game runs. At its end the panel gets the score and the
// outcome, the opponent's display is hidden, and iOppEndGame keeps this from happening again.
void OWGame::PlayOpponent() {
    if (!iMultiPlayer || iOppEndGame || !iGameMP) return;
    int state = iGameMP->State();
    if (state != OMPGame::stLevelComplite && state != OMPGame::stLevelFailed) {
        if (iScoreCounterO) iScoreCounterO->prValue(iGameMP->Score());
        return;
    }
    iInfoP->prScore(iGameMP->Score());
    iInfoP->State(state == OMPGame::stLevelComplite ? OWInfoPanel::stCompleteLevel : OWInfoPanel::stFailedLevel);
    SetVisibleGameOpponent(false);
    iOppEndGame = true;
}

// ---- presses, pause and the in-game menu

void OWGame::onStageMouseDown(rt::Event& aEvent) {
    if (iState != stShowGoal && !(iState == stPause && !flag_in_game_menu)) return;
    if (!iGame || !iGame->Field()) return;
    rt::Rect r = iGame->Field()->getMaskRect();
    double x = aEvent.stage_x, y = aEvent.stage_y;
    // The right and bottom edges are excluded: a mask at x = 40 with a width of 550 accepts x from
    // 40 to just under 590. A press outside leaves the listener on.
    if (x < r.x || y < r.y || x >= r.x + r.width || y >= r.y + r.height) return;
    ListenStagePresses(false);
    if (iState == stShowGoal) {
        AddInfo(nullptr);
        SetState(stPlay);
    } else {
        Pause(false);
    }
}

void OWGame::Pause(bool aPauseFlag) {
    if (aPauseFlag) {
        // Only running play can be paused, so a deactivation in another state changes nothing.
        if (iState != stPlay) return;
        SetState(stPause);
        if (iPause) iPause->Checked(false);
        return;
    }
    ListenStagePresses(false);
    if (iState != stPause) return;
    // Set directly instead of through SetState, whose entry would play the start sound again.
    iState = stPlay;
    if (!flag_in_game_menu) AddInfo(nullptr);
    flag_in_game_menu = false;
    if (iGame) iGame->prVisible(true);
    if (iPause) iPause->Checked(true);
}

void OWGame::OnPress(rt::Event*, const rt::Value& aObject) {
    rt::NodePtr pressed = aObject.as_node();
    if (!pressed) return;
    if (pressed == iMenu) {
        if (iState == stShowGoal) return;
        if (iPause && !iPause->Checked()) {
            // A pause already on is lifted, then entered again below. By then flag_in_game_menu is
            // set, which makes the stPause entry leave out its message and press listener, so the
            // flag has to be raised before Pause(true).
            ListenStagePresses(false);
            Pause(false);
        }
        flag_in_game_menu = true;
        if (iInfo) iInfo->SetVisible(false);
        flag_pause = iPause && !iPause->Checked();
        Pause(true);
        ScreenHost::Next(UI::miInGameMenu);
        prActive(false);
    } else if (pressed == iLoop) {
        if (iGame && iGame->Field()) iGame->Field()->OnZoom();
        Play(UI::OSBubbleBang06);
    } else if (pressed == iPause) {
        // Pause keeps the box checked while play runs and unchecked while it is paused, so an
        // unchecked box asks for the pause here.
        Pause(!iPause->Checked());
        Play(UI::OSBubbleBang06);
    }
}

void OWGame::prActive(bool aActive) {
    if (aActive && flag_in_game_menu) {
        if (iInfo) {
            iInfo->SetVisible(true);
            flag_in_game_menu = false;
        }
        // The menu leaves its choice in PRESS_BTN, which is read once this window becomes active
        // again. For the main menu the volumes are set back to those stored in the game.
        switch (OWInGameMenu::PRESS_BTN) {
            case OWInGameMenu::BTN_RESUME:
                if (!flag_pause) Pause(false);
                if (iGame) iGame->reInitParticle();
                break;
            case OWInGameMenu::BTN_MAIN_MENU:
                if (UI::iGAME) {
                    OSound::MusicVolume(UI::iGAME->prMusicVolume());
                    OSound::SoundVolume(UI::iGAME->prSoundVolume());
                }
                ScreenHost::Next(UI::miMenu);
                prVisible(false);
                break;
            default: break;
        }
    }
    OWindow::prActive(aActive);
}

void OWGame::OnDeactivate(rt::Event*) { Pause(true); }

// ---- the end-of-level wait

void OWGame::AddAllSpr() {
    EndWait();
    iAllSpr = std::make_shared<OSprite>();
    auto hit = ODisplay::SpriteRect(rt::Value::list({rt::Value(), 800 * OGlobal::Scale, 600 * OGlobal::Scale}));
    if (auto n = hit.as_node()) iAllSpr->add_child(n);
    // Invisible, but it covers the 800 x 600 window, so that a press anywhere lands on something
    // inside it and reaches the window's Click listener.
    iAllSpr->alpha = 0;
    add_child(iAllSpr);
    iEndWait.listen(*this, rt::EventType::Click, [this](rt::Event& e) { OnClick(e); });
    iEndWait.listen_stage(rt::EventType::KeyDown, [this](rt::Event& e) { OnKeyDown(e); });
}

void OWGame::EndWait() {
    iEndWait.cancel();
    if (iAllSpr) {
        remove_child(iAllSpr);
        iAllSpr->Free();
        iAllSpr.reset();
    }
}

void OWGame::OnClick(rt::Event&) {
    if (iState != stLevelComplete && iState != stLevelNotComplete) return;
    // The wait ends before the state changes, so a second press or key finds no listener.
    EndWait();
    SetState(stGameFieldHide);
}

void OWGame::OnKeyDown(rt::Event& aEvent) { OnClick(aEvent); }

void OWGame::Free() {
    // The listeners go first, because their handlers capture this window and use objects freed
    // below.
    EndWait();
    ListenStagePresses(false);
    iStageListeners.cancel();
    OWindow::Free();
    if (auto book = OGBitmapFactory::PlayBook()) book->SetVisible(false);
    if (iOPlayer) iOPlayer->Free();
    FreeLevel();
    iInfo.reset();
    iInfoP.reset();
}

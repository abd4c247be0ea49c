#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"
#include "runtime/SubscriptionGroup.h"
#include "runtime/Value.h"

class OGGame;
class OGTimer;
class OGDigitsPanel;
class OGInfo;
class OMPGame;
class OLOpponentPlay;
class OWInfoPanel;

// The play window: level after level of the current player, each from the search for a
// ghost opponent (with the promotional banner) through the level banner, the goal, play and
// the end of the level to the results, until the player leaves through the in-game menu.
// One info object stands in the middle at a time (instructions, connecting text, banners,
// results). The level's own objects (rules and field, clock, panels, ghost board and
// replay) live from the goal to the results.
//
// A level's result is booked (the player's total, the score tables, the save) in the step
// that ends the level and advances the player, so leaving the game before the results
// never keeps the advanced level without its score.
class OWGame : public OWindow {
public:
    static constexpr int stShow = 0;
    static constexpr int stGoToPlay = 1;
    static constexpr int stConnection = 2;
    static constexpr int stLoadLevel = 3;
    static constexpr int stStart = 4;
    static constexpr int stShowGoal = 5;
    static constexpr int stPlay = 6;
    static constexpr int stLevelComplete = 7;
    static constexpr int stLevelNotComplete = 8;
    static constexpr int stShowResults = 9;
    static constexpr int stPause = 10;
    static constexpr int stGameFieldHide = 11;
    static constexpr int stLoadLevelData = 12;

    static constexpr int TIME_WAIT_OPPONENT = 5000;
    static constexpr int TIME_WAIT_CONNECTION = 7000;
    static constexpr int kRecordWaitMs = 10000;  // from the start of the search
    static constexpr int kLevelBannerMs = 2000;
    static constexpr int kRedClockMs = 1000;
    static constexpr int kAdShift = 75;  // device pixels the ad layer moves left during the search

    // Controls of UI::OWGame, all hidden at construction.
    std::shared_ptr<OBitmap> iGameName;
    std::shared_ptr<OButton> iMenu;
    std::shared_ptr<OIObject> iSite;
    std::shared_ptr<OCheckBox> iLoop;   // ticked: not zoomed
    std::shared_ptr<OCheckBox> iPause;  // ticked: running
    std::shared_ptr<OIObject> iScore, iLevel, iScoreO;
    std::shared_ptr<OCounter> iScoreCounter, iLevelCounter, iScoreCounterO;
    std::shared_ptr<OBitmap> iBorder;

    std::shared_ptr<OIObject> iInfo;
    std::shared_ptr<OWInfoPanel> iInfoP;
    std::shared_ptr<OReceiver> iReceiver;
    std::shared_ptr<OGGame> iGame;
    std::shared_ptr<OGTimer> iGTimer;
    std::shared_ptr<OGDigitsPanel> iDigitsPanel;
    std::shared_ptr<OGInfo> iInfoGame;
    std::shared_ptr<OMPGame> iGameMP;
    std::shared_ptr<OLOpponentPlay> iOPlayer;
    std::shared_ptr<OSprite> iAllSpr;

    int iLevelVal = 0;
    rt::Value iLevelData;
    bool iMultiPlayer = false;
    std::string iNameO;
    std::string iRecordO;
    bool iOppEndGame = false;
    int iOppScore = 0;
    int iITimer = 0;
    int iShowTime = 0;
    double iDAlpha = 0.025;
    bool flag_in_game_menu = false;
    bool flag_pause = false;

    OWGame();
    ~OWGame() override;

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    int State() const override { return iState; }
    void State(int aState) override;
    void OnEnterFrame(rt::Event& aEvent) override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    using OWindow::prActive;
    void prActive(bool aActive) override;
    void Free() override;

    void AddInfo(const std::shared_ptr<OIObject>& aObject, bool aVisible = true);
    bool SplashInfoMessage();
    void ChangePosTextConnection();
    void SetVisibleGame(bool aVis);
    void SetVisibleGameOpponent(bool aVis);
    void NewGame();
    void NewGameOpponent();
    void Pause(bool aPauseFlag);
    void PlayOpponent();
    void OnAdFinished() {}
    void OnDeactivate(rt::Event* aEvent);
    void onStageMouseDown(rt::Event& aEvent);
    void AddAllSpr();
    void OnClick(rt::Event& aEvent);
    void OnKeyDown(rt::Event& aEvent);

    // The reply rule of the record request: a ghost's name (through the one rule for names
    // from a server) and record, or nothing.
    struct Ghost {
        std::string name;
        std::string record;
    };
    static std::optional<Ghost> ParseOpponent(const std::string& aReply);

private:
    void Frame();
    void SetState(int aState);
    void EnterConnection();
    void EnterStart();
    void EnterShowGoal();
    void EnterLevelEnd(bool aComplete);
    void FreeLevel();
    // Writes the hand-over of the results dialog; answers "Result".
    int HandOver(int aScore, int aTimeBonus, int aBonus);
    void Upload();
    void ListenStagePresses(bool aOn);
    void EndWait();
    void ControlsInput(bool aOn);
    void MoveAdLayer(double aDx);

    rt::SubscriptionGroup iStagePress;
    rt::SubscriptionGroup iEndWait;
    rt::SubscriptionGroup iStageListeners;
};

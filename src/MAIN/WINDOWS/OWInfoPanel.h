#pragma once
#include <memory>
#include <string>

#include "ENGINE/INTERFACE/OIObject.h"
#include "MAIN/OBJECTS/OInfoObject.h"
#include "runtime/SubscriptionGroup.h"

// The play window's small text area right of the field about the online side of a level:
// the hint to go online (again every 30 s), the players count and then random rating lines
// (one every 30 s, each the reply to the request sent 30 s before), the ghost's name and
// then its result. A press on its text opens a web page chosen by the step count.
class OWInfoPanel : public OIObject {
public:
    static constexpr int stNone = 0;
    static constexpr int stConnect = 1;
    static constexpr int stUserNotFound = 2;
    static constexpr int stInGame = 3;
    static constexpr int stOpponent = 4;
    static constexpr int stEndLevel = 5;
    static constexpr int stCompleteLevel = 6;
    static constexpr int stFailedLevel = 7;
    static constexpr int kStepMs = 30000;

    std::shared_ptr<OInfoObject> iInfo;  // the text on show
    int iMode = 0;
    int iTimer = 0;
    std::string iOpponent;
    int iScore = 0;
    int iTDelta = kStepMs;

    OWInfoPanel();

    void prOpponent(const std::string& aName) { iOpponent = aName; }
    void prScore(int aScore) { iScore = aScore; }
    int State() const override { return iState; }
    void State(int aState) override;

    void Init() override;
    void OnEnterFrame(rt::Event& aEvent) override;
    // Opens the page of the step count (mode mod 3): the studio's, the store's search, the
    // tell-a-friend page; nothing with a negative mode or an absent address.
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    // The link OnPress would open now, or empty.
    std::string Link() const;
    void Free() override;

private:
    // Replaces the text with one built from aTable.
    void Show(const rt::Value& aTable);
    void OnlineStep();
    // Shows the opponent's line of states 5 to 7 with the text of that id.
    void ShowOpponentScore(const char* aTextId);

    rt::SubscriptionGroup iPressListener;
};

#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/ODialog.h"

// The main menu: greets the current player, shows how many players are online and a
// rating line from the score server (every 30 s while the client is in the zone, the
// player's own total at first), and leads to play, options, high scores, instructions, the
// player choice, the more-games window and the rate prompt. Opening it asks the ad manager
// for the main-menu interstitial.
class OWMenu : public ODialog {
public:
    static constexpr double kX = 455, kY = 127;  // where the router places it
    static constexpr int kRatingEveryMs = 30000;
    static constexpr int kInZone = 7;           // the client's state once it has counted the players
    static constexpr int kMaxPlayers = 999999;  // what the six digits show at most
    static constexpr double kCounterBelowPlay = 35;
    static constexpr double kLabelRightOfCounter = 60;

    std::shared_ptr<OButton> iBName, iLink, iPlayOnlineStrategy, iOptions, iHighScores, iInstructions, iMoreGames;
    std::shared_ptr<OButton> iRateBtn, iLetterBtn, iShareTwitter, iShareFacebook, iShare;
    rt::NodePtr iTextChange;
    std::shared_ptr<OCounter> iCPlayers;
    std::shared_ptr<OIObject> iPlayers, iInfo;
    int iTimer = 0;

    OWMenu();

    static const Members& ClassMembers();
    const Members& MemberSlots() const override { return ClassMembers(); }

    void Init() override;
    void OnEnterFrame(rt::Event& aEvent) override;
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void Free() override;

    // The rating line a server reply ("place,name,score") gives, or none when the reply is
    // refused (no name, no score, a score that is no 32-bit number: OReply::IsScore).
    static std::optional<std::string> RatingLine(const std::string& aReply);
    // The player's own line: name, total.
    static std::string OwnLine();
    // The text of the rating line shown now.
    std::string prRatingText() const { return iRatingText; }

private:
    void RatingUpdate(bool aOpening);
    void BuildRating(const std::string& aLine);
    void UpdatePlayers();
    static void AskFor(int aId);
    std::string iRatingText;
};

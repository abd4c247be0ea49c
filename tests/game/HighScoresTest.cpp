// The high scores: the global top of the score server on the first page (the player in the
// place of the last record unless a record carries the mark), the local table without one,
// the personal page, the picker, Clear and Close.
#include <gtest/gtest.h>

#include "ENGINE/UTILS/SStrings.h"
#include "MAIN/WINDOWS/OWHighScores.h"
#include "game/ScreenFixture.h"

using namespace screen_test;

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// The player's score of 1234 is set before any window opens; it is the one expected in the global
// top.
struct HighScores : ScreenFixture {
    HighScores() {
        UI::iGAME->prMode(1);
        UI::iGAME->AddScore(1234);
    }
    // A row of the page takes two neighbouring entries, the name and then the score, each with its
    // text at index 5. Row 4, for example, is read from entries 8 and 9.
    static Rows Page(const Value& aPage) {
        Rows rows;
        for (int k = 0; k < 5; ++k) rows.push_back({aPage[2 * k][5].as_text(), aPage[2 * k + 1][5].as_text()});
        return rows;
    }
    // Builds a server answer of aCount records with scores falling by 1000 from 9000. The default
    // of -1 matches no index, so no record carries the mark. Scores and marks are strings.
    static Value Top(int aCount, int aMarked = -1) {
        Value list = Value::list();
        for (int i = 0; i < aCount; ++i)
            list.push(Value::record({{"iName", "P" + std::to_string(i + 1)},
                                     {"iScore", std::to_string(9000 - 1000 * i)},
                                     {"iMe", i == aMarked ? "1" : "0"}}));
        return list;
    }
    static std::string FirstItem() { return UI::OWHighScores[1][9][0].as_text(); }
};

TEST_F(HighScores, TheGlobalTopAndThePlayersPlaceInIt) {
    const Rows empty5(5, {"", ""});
    struct Case {
        const char* what;
        Value top;
        Rows rows;
    };
    const std::pair<std::string, std::string> me{"Ann", "1234"};
    // The player takes the last place whatever the scores: 1234 replaces P5 with 5000 in the first
    // case and P3 with 7000 in the second. An empty list still counts as a global top, with the
    // player alone in it. In the last case P2 carries the mark, so all five records stay and the
    // player is not put in.
    Case cases[] = {
        {"five unmarked", Top(5), {{"P1", "9000"}, {"P2", "8000"}, {"P3", "7000"}, {"P4", "6000"}, me}},
        {"three unmarked", Top(3), {{"P1", "9000"}, {"P2", "8000"}, me, {"", ""}, {"", ""}}},
        {"none", Top(0), {me, {"", ""}, {"", ""}, {"", ""}, {"", ""}}},
        {"marked", Top(5, 1), {{"P1", "9000"}, {"P2", "8000"}, {"P3", "7000"}, {"P4", "6000"}, {"P5", "5000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be set before the window opens, because the pages are filled while it is built.
        client->top = c.top;
        // Rows of an earlier, longer build must not survive.
        for (int k = 0; k < 10; ++k) UI::OWHighScoreLocalM[k].set(5, "stale");
        auto w = Open<OWHighScores>();
        EXPECT_EQ(Page(UI::OWHighScoreLocalM), c.rows);
        EXPECT_EQ(FirstItem(), SStrings::getString("strGlobal"));
        // The picker must show the same name as the first item in the window's table.
        EXPECT_EQ(w->iType->prCurrentLBParam().as_text(), SStrings::getString("strGlobal"));
        // No clearing while the global top shows; Close in the middle of the 300 units.
        EXPECT_FALSE(w->iClear->prVisible());
        EXPECT_NEAR(w->iClose->prX(), (300 - w->iClose->prWidth()) / 2, 1e-6);
        w->Free();
    }
}

TEST_F(HighScores, WithoutAGlobalTopTheFirstPageIsTheLocalTable) {
    // The lower score goes in first, under the name Ann, so the order expected below comes from
    // sorting and not from the order of entry.
    UI::iGAME->AddScoreInTable(300);
    UI::iGAME->prPlayerName("Bob");
    UI::iGAME->prMode(1);
    UI::iGAME->AddScoreInTable(700);
    // An absent value means there is no global top, unlike the empty list used above.
    client->top = Value();
    auto w = Open<OWHighScores>();
    EXPECT_EQ(Page(UI::OWHighScoreLocalM), (Rows{{"Bob", "700"}, {"Ann", "300"}, {"", ""}, {"", ""}, {"", ""}}));
    // The personal page follows the current name, now Bob, so Ann's 300 is missing here.
    EXPECT_EQ(Page(UI::OWHighScorePersonalM), (Rows{{"Bob", "700"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}));
    EXPECT_EQ(FirstItem(), SStrings::getString("strLocal"));
    EXPECT_TRUE(w->iClear->prVisible());
}

TEST_F(HighScores, NamesFromTheServerAreShownAsPlainNames) {
    Value top = Value::list();
    // The mark keeps this record on the page; without it the player would take the place of the
    // one record there is.
    top.push(Value::record({{"iName", "<b>Eve</b>\n"}, {"iScore", "10"}, {"iMe", "1"}}));
    client->top = top;
    auto w = Open<OWHighScores>();
    // The angle brackets, the slash and the line break are dropped, while the letters of the tags
    // remain.
    EXPECT_EQ(UI::OWHighScoreLocalM[0][5].as_text(), "bEveb");
}

TEST_F(HighScores, ThePickerSwitchesThePageAndClearAsksForTheTableShown) {
    client->top = Value();
    auto w = Open<OWHighScores>();
    hb->frames(10);
    EXPECT_EQ(w->iTable->prValue(), 0);
    Click(w->iType->iDown);
    // One press moves the picker to the next item, and the table turns from page 0 to page 1 with
    // it.
    EXPECT_EQ(w->iType->prCurrentLBParam().as_text(), SStrings::getString("strPersonal"));
    EXPECT_EQ(w->iTable->prValue(), 1);
    Click(w->iClear);
    // Clear does not delete anything by itself here: it asks for confirmation, and the window goes
    // inactive and hidden meanwhile.
    EXPECT_EQ(app->iAsks, std::vector<int>{UI::miDeleteScoresConfirm});
    EXPECT_FALSE(w->prActive());
    EXPECT_FALSE(w->prVisible());
    EXPECT_EQ(w->iTable->prValue(), 1);  // what the router keeps for the clearing
}

TEST_F(HighScores, CloseHidesAndAnyOtherControlAsksForComingSoon) {
    client->top = Value();
    auto w = Open<OWHighScores>();
    hb->frames(10);
    Click(w->iClose);
    EXPECT_FALSE(w->prVisible());
    // Close is handled by the window alone and puts no question to the application.
    EXPECT_TRUE(app->iAsks.empty());
    auto other = Open<OWHighScores>();
    // An object that is none of the window's controls, so the press falls through to the general
    // answer.
    auto stray = rt::Create<OIObject>(Value::list());
    other->OnPress(nullptr, rt::NodePtr(stray));
    EXPECT_EQ(app->iAsks, std::vector<int>{UI::miCommingSoon});
    EXPECT_FALSE(other->prActive());
    // Unlike after Clear, the window stays in sight and just stops taking input.
    EXPECT_TRUE(other->prVisible());
}

}  // namespace

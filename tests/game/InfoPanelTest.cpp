// The play window's info panel: the hint to go online again every 30 s, the online cycle
// (players count, four rating lines, each the reply to the request sent 30 s before), what
// a bad reply does to it, the ghost's lines, and the page a press opens by the step count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MAIN/WINDOWS/OWInfoPanel.h"
#include "UI.h"
#include "game/PlayFixture.h"
#include "game/ShellFixture.h"
#include "runtime/Browser.h"

namespace {

// Puts a panel on the stage with a fake client behind UI::iMP. The URL opener is replaced, so the
// address of a pressed page lands in opened, in press order.
struct InfoPanel : play_test::PlayFixture {
    std::shared_ptr<shell_test::FakeClient> client = std::make_shared<shell_test::FakeClient>();
    std::shared_ptr<OWInfoPanel> panel;
    std::vector<std::string> opened;

    InfoPanel() {
        UI::iMP = client;
        rt::set_url_opener([this](const std::string& u) { opened.push_back(u); });
        panel = rt::Create<OWInfoPanel>();
        panel->Pos(600, 85);
        hb->stage().add_child(panel);
    }
    // The opener's lambda captures this fixture, so it is taken out here; left set, a later call
    // would reach a destroyed object.
    ~InfoPanel() override {
        panel->Free();
        rt::set_url_opener(nullptr);
    }
    // Reads the text from column 4 of the shared UI table, which the panel rewrites with each
    // step, and not from the drawn node.
    static std::string Line(int aRow) { return UI::OWInfoPUserNotFound[aRow][4].as_text(); }
    // Counts the recorded turns whose first entry is "rdr"; the comparison adds 1 or 0.
    int Requests() const {
        int n = 0;
        for (auto& t : client->turns) n += t[0].as_text() == "rdr";
        return n;
    }
    // One 30 s step, with aReply queued just before it comes due.
    void Step(const std::string& aReply) {
        // The two runs add up to exactly kStepMs, so successive calls stay in phase with the
        // panel's steps. Assigning the queue also drops any older reply.
        hb->run_for(OWInfoPanel::kStepMs - 200, 100);
        client->queue = {aReply};
        hb->run_for(200, 100);
    }
    // A press on the panel's text, once it has faded in.
    void PressText() {
        hb->frames(60, 10);
        // A failed ASSERT_TRUE leaves only this helper; the calling test goes on.
        ASSERT_TRUE(panel->iInfo);
        rt::Rect b = panel->iInfo->bounds(&hb->stage());
        hb->click(b.x + b.width / 2, b.y + b.height / 2);
    }
};

TEST_F(InfoPanel, TheOnlineCycleShowsThePlayersCountThenRatingLines) {
    client->users = 12;
    panel->State(OWInfoPanel::stUserNotFound);
    EXPECT_EQ(Line(0), "12");
    EXPECT_EQ(Line(1), "players online");
    EXPECT_EQ(Requests(), 1);
    // The place in a reply counts from zero and the name is shown in lower case: for k = 1 "4,ANN
    // B,11" becomes "5 in the ranking" and "ann b: 11". State sends the first request and each
    // step one more, hence k + 1.
    for (int k = 1; k <= 4; ++k) {
        Step(std::to_string(k + 3) + ",ANN B,1" + std::to_string(k));
        EXPECT_EQ(Line(0), std::to_string(k + 4) + " in the ranking") << k;
        EXPECT_EQ(Line(1), "ann b: 1" + std::to_string(k));
        EXPECT_EQ(Requests(), k + 1);
        EXPECT_TRUE(client->queue.empty()) << "the queue is emptied at each step";
    }
    client->users = 30;
    // This reply is well formed but not shown: after four rating lines the cycle is back at the
    // count.
    Step("9,X,1");
    EXPECT_EQ(Line(0), "30") << "the fifth step shows the count again";
}

TEST_F(InfoPanel, TheStepsGoOnAcrossTheWrapOfTheMillisecondCounter) {
    // Puts the clock 10 s before the largest signed 32-bit value, so the first 30 s step comes due
    // 20 s beyond it.
    hb->advance_clock(2147483647.0 - 10000 - hb->now());
    client->users = 12;
    panel->State(OWInfoPanel::stUserNotFound);
    Step("4,ANN,7");
    EXPECT_EQ(Line(0), "5 in the ranking");
    Step("5,ANN,8");
    EXPECT_EQ(Line(0), "6 in the ranking");
    EXPECT_EQ(Requests(), 3);
}

TEST_F(InfoPanel, AReplyThatIsNoRatingLineRestartsTheCycleOnTheNextFrame) {
    const std::string digits(1000000, '9');
    // In turn: two fields, four fields, an empty reply, a single word, a score of 2^32 (one more
    // than 32 bits hold), a score in letters, and a score of a million digits.
    for (const std::string& reply :
         {std::string("ANN,AAAAB"), std::string("1,2,3,4"), std::string(), std::string("ERROR"),
          std::string("1,ANN,4294967296"), std::string("1,ANN,lots"), "1,ANN," + digits}) {
        SCOPED_TRACE(reply.substr(0, 20));
        client->users = 3;
        panel->State(OWInfoPanel::stUserNotFound);
        auto shown = panel->iInfo;
        // The count differs from the one State showed, so "4" can only come from a restarted
        // cycle.
        client->users = 4;
        Step(reply);
        hb->frame(100);
        EXPECT_EQ(Line(0), "4") << "the count again, at most a frame later";
        EXPECT_NE(panel->iInfo, shown);
    }
    // Unlike the empty string above, here nothing at all is queued when the step comes due.
    client->queue.clear();
    panel->State(OWInfoPanel::stUserNotFound);
    hb->run_for(OWInfoPanel::kStepMs + 100, 100);
    EXPECT_EQ(panel->iMode, 0) << "no reply at all: back to the count";
}

TEST_F(InfoPanel, APlaceBeyond32BitsReadsAsNoNumber) {
    panel->State(OWInfoPanel::stUserNotFound);
    // An oversized place does not reject the line, as an oversized score does: it counts as 0 and
    // shows as 0 + 1.
    Step("99999999999,ANN,5");
    EXPECT_EQ(Line(0), "1 in the ranking");
    EXPECT_EQ(Line(1), "ann: 5");
}

TEST_F(InfoPanel, TheHintIsBuiltAgainEvery30sAndAPressOpensThePageOfTheStep) {
    panel->State(OWInfoPanel::stConnect);
    EXPECT_EQ(UI::OWInfoPConnect[0][4].as_text(), "go online to play\nagainst others");
    // Three pages take turns, so the fourth step opens the first one again.
    const std::string pages[] = {UI::strConnect1URL.as_text(), UI::strConnect2URL, UI::strConnect3URL.as_text(),
                                 UI::strConnect1URL.as_text()};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        auto shown = panel->iInfo;
        PressText();
        ASSERT_EQ(opened.size(), static_cast<size_t>(step + 1));
        EXPECT_EQ(opened.back(), pages[step]);
        // A press takes some time of its own, so the rounds drift slightly against the 30 s steps,
        // but each still crosses just one of them.
        hb->run_for(OWInfoPanel::kStepMs, 100);
        EXPECT_NE(panel->iInfo, shown);
    }
    EXPECT_EQ(Requests(), 0) << "the hint asks the server nothing";
}

TEST_F(InfoPanel, TheGhostsLinesAndTheLinkTheyKeep) {
    panel->State(OWInfoPanel::stConnect);
    hb->run_for(OWInfoPanel::kStepMs + 100, 100);  // mode 1
    panel->prOpponent("ANN");
    panel->State(OWInfoPanel::stOpponent);
    EXPECT_EQ(UI::OWInfoPPlayer[0][4].as_text(), "ann");
    panel->prScore(300);
    panel->State(OWInfoPanel::stCompleteLevel);
    EXPECT_EQ(UI::OWInfoP[0][4].as_text(), "ann\nhas completed\nthe level\nwith score\n300");
    EXPECT_EQ(UI::OWInfoP[0][6].as_int(), 35);
    // Time for two steps: if they ran, the mode would leave 1 and the press below would open
    // another page.
    hb->run_for(OWInfoPanel::kStepMs * 2, 1000);
    EXPECT_EQ(panel->iMode, 1) << "states 4 to 7 run no steps";
    PressText();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], UI::strConnect2URL);
    // Name and score are kept from the earlier calls; only the wording changes, in the same table
    // row.
    panel->State(OWInfoPanel::stFailedLevel);
    EXPECT_EQ(UI::OWInfoP[0][4].as_text(), "ann\nran out of time\nwith score\n300");
    panel->State(OWInfoPanel::stNone);
    EXPECT_FALSE(panel->iInfo);
}

TEST_F(InfoPanel, NoPageWithANegativeModeOrAnAbsentAddress) {
    panel->iMode = -1;
    panel->OnPress(nullptr, rt::Value());
    // Mode 3 wraps round to the first page, so it is the first address that has to be absent here.
    UI::strConnect1URL = rt::Value();
    panel->iMode = 3;
    panel->OnPress(nullptr, rt::Value());
    EXPECT_TRUE(opened.empty());
}

}  // namespace

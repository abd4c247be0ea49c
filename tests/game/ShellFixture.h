#pragma once
// A fresh process for the application: a headless stage, the package of the build, a
// temporary storage directory, the trace lines, and helpers that run the real program
// frame by frame on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/MULTIPLEER/IMultiplayer.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "MAIN/WINDOWS/OWResults.h"
#include "OCGame.h"
#include "Quorvane2.h"
#include "UI.h"
#include "runtime/Key.h"
#include "runtime/Members.h"
#include "runtime/Network.h"
#include "runtime/Trace.h"
#include "runtime/headless/HeadlessBackend.h"
#include "support/FreshState.h"
#include "support/TempStorage.h"

namespace shell_test {

struct Shell : testing_support::FreshState {
    std::unique_ptr<rt::HeadlessBackend> hb;
    testing_support::TempStorage storage;
    std::vector<std::string> traces;
    std::shared_ptr<Quorvane2> app;

    explicit Shell(int aWidth = 1280, int aHeight = 720) {
        hb = std::make_unique<rt::HeadlessBackend>(aWidth, aHeight);
        rt::set_trace_sink([this](const std::string& l) { traces.push_back(l); });
    }
    ~Shell() override {
        if (app) app->Free();
        rt::set_trace_sink(nullptr);
    }

    void Launch() { app = OApplication::Launch<Quorvane2>(&hb->stage()); }

    // Frames until the condition holds: at most aFrames, and 120 s of real time (the ad
    // manager's request fails on the real clock, whatever the virtual one says; a loaded
    // machine draws full-HD frames slowly).
    bool RunUntil(const std::function<bool()>& aDone, int aFrames = 4000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (int i = 0; i < aFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (aDone()) return true;
            hb->frame();
        }
        return aDone();
    }
    // Launches the program and runs it until the game has started (the intro is open).
    bool Start() {
        Launch();
        return RunUntil([] { return Quorvane2::isStartGame; });
    }

    template <class T>
    T* Current() const {
        return app ? dynamic_cast<T*>(app->iWindow.get()) : nullptr;
    }
    // The windows of the window layer, bottom to top.
    std::vector<rt::NodePtr> Windows() const {
        std::vector<rt::NodePtr> out;
        if (!app || !app->iLayerWindow) return out;
        for (const auto& c : app->iLayerWindow->children())
            if (dynamic_cast<OWindow*>(c.get())) out.push_back(c);
        return out;
    }

    // No active network interface (the level search ends at once), or one.
    static void Online(bool aOnline) {
        rt::set_network_interfaces_provider([aOnline] {
            return aOnline ? std::vector<rt::NetworkInterface>{{"eth0", true, {"192.0.2.1"}}}
                           : std::vector<rt::NetworkInterface>{};
        });
    }

    // Presses the middle of a node.
    void Centre(const rt::NodePtr& aNode) {
        rt::Rect b = aNode->bounds(&hb->stage());
        hb->click(b.x + b.width / 2, b.y + b.height / 2);
    }
    // The play window of the router: a new player's instructions, when they show, closed by
    // their button.
    OWGame* PastInstructions() {
        auto* game = Current<OWGame>();
        if (!game || !RunUntil([game] { return game->State() != OWGame::stShow; }, 600)) return nullptr;
        if (game->State() != OWGame::stGoToPlay) return game;
        auto* instructions = dynamic_cast<OWInstruction*>(game->iInfo.get());
        if (!instructions || !RunUntil([instructions] { return !instructions->prAnimation(); }, 600)) return nullptr;
        Centre(instructions->iClose);
        if (!RunUntil([game] { return game->State() != OWGame::stGoToPlay; }, 600)) return nullptr;
        return game;
    }

    // The results dialog of the play window, once its next-level button shows, closed by it.
    bool CloseResults(OWGame* aGame) {
        if (!RunUntil([aGame] { return aGame->State() == OWGame::stShowResults; }, 600)) return false;
        auto* results = dynamic_cast<OWResults*>(aGame->iInfo.get());
        if (!results || !RunUntil(
                            [results] {
                                return results->iButtons && !results->iButtons->empty() &&
                                       (*results->iButtons)[0]->visible() && !results->prAnimation();
                            },
                            600))
            return false;
        Centre((*results->iButtons)[0]);
        return RunUntil([aGame] { return aGame->State() != OWGame::stShowResults; }, 600);
    }

    bool Traced(const std::string& aPart) const {
        return std::any_of(traces.begin(), traces.end(),
                           [&](const std::string& l) { return l.find(aPart) != std::string::npos; });
    }

    // A save file with one player, as an earlier run leaves it.
    static void SavePlayer(const std::string& aName, const std::string& aLang) {
        OGlobal::AppName("Quorvane2");
        OFileSystem::init<OFileSystemANDROID>();
        auto game = rt::Create<OCGame>();
        game->prPlayerName(aName);
        if (!aLang.empty()) game->prLang(aLang);
        game->SaveCache();
    }
};

// Stands in for the online client where a test sets what the server would have answered.
struct FakeClient : IMultiplayer {
    int state = 0, errors = 0, users = 0;
    std::vector<std::string> queue;
    std::vector<std::string> inits;  // name and code of each Init
    std::vector<rt::Value> turns;

    std::optional<std::string> prError() const override { return std::nullopt; }
    int prErrorsCount() const override { return errors; }
    int prUsersCount() const override { return users; }
    rt::Value prGameParams() const override { return {}; }
    void prGameParams(const rt::Value&) override {}
    std::optional<std::string> prOpponentTurn() const override {
        if (queue.empty()) return std::nullopt;
        return queue.front();
    }
    void ClearOpponentTurn(bool aAll) override {
        if (aAll)
            queue.clear();
        else if (!queue.empty())
            queue.erase(queue.begin());
    }
    int State() const override { return state; }
    void State(int aState) override { state = aState; }
    void Init(const std::string& aName, const std::string& aCode) override {
        inits.push_back(aName + "|" + aCode);
        state = 1;
    }
    void Free() override {}
    void Turn(const rt::Value& aArray) override { turns.push_back(aArray); }
    void ChatMessage(const rt::Value&) override {}
    bool isConnected() const override { return true; }
    void disconnect() override {}
    void OnEnterFrame() override {}
    rt::Value top;  // the global top list, or absent
    rt::Value GetGlobalTop() const override { return top; }
};

// The program started with a player saved by an earlier run ("ANN"), its intro open; the
// router can be driven directly.
struct Started : Shell {
    explicit Started(int aWidth = 1280, int aHeight = 720) : Shell(aWidth, aHeight) {
        SavePlayer("ANN", "");
        EXPECT_TRUE(Start());
    }
    // Frees and removes every window: the router finds none.
    void Clear() {
        for (const auto& w : Windows()) {
            app->iLayerWindow->remove_child(w);
            static_cast<OIObject*>(w.get())->Free();
        }
        app->iWindow.reset();
    }
    void Route(int aId) {
        app->prMenuItem(aId);
        app->OnMenuItem();
    }
    // Frames until the current window has faded in.
    bool Settle() {
        return RunUntil([this] { return app->iWindow && app->iWindow->prVisible() && !app->iWindow->prAnimation(); },
                        600);
    }
    void Back() {
        hb->key_down(rt::Key::Back);
        hb->key_up(rt::Key::Back);
    }
    // A play window opened offline and run to its goal.
    OWGame* ToGoal() {
        Online(false);
        Route(UI::miGameMP);
        auto* game = PastInstructions();
        if (!game || !RunUntil([game] { return game->State() == OWGame::stShowGoal; }, 600)) return nullptr;
        return game;
    }
    std::shared_ptr<FakeClient> Client() {
        auto client = std::make_shared<FakeClient>();
        UI::iMP = client;
        return client;
    }
};

// Where the pictures of the screens go: <build>/mainroad/<name>.png.
inline std::string ScreenPath(const std::string& aName) {
    std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "mainroad";
    std::filesystem::create_directories(dir);
    return (dir / (aName + ".png")).string();
}

}  // namespace shell_test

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
#include <string>
#include <vector>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "OCGame.h"
#include "Quorvane2.h"
#include "runtime/Members.h"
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

    // Frames until the condition holds: at most aFrames, and 20 s of real time (the ad
    // manager's request fails on the real clock, whatever the virtual one says).
    bool RunUntil(const std::function<bool()>& aDone, int aFrames = 4000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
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

// Where the pictures of the screens go: <build>/mainroad/<name>.png.
inline std::string ScreenPath(const std::string& aName) {
    std::filesystem::path dir = std::filesystem::path(QV_BUILD_DIR) / "mainroad";
    std::filesystem::create_directories(dir);
    return (dir / (aName + ".png")).string();
}

}  // namespace shell_test

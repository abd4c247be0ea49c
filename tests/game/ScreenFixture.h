#pragma once
// A screen on its own: the hub started in English on a headless 1280 x 720 stage, an
// application whose slot of window ids the test reads, a host with a window layer, an ad
// layer and stand-ins of the book pictures, and an online client that records requests.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/MULTIPLEER/IMultiplayer.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "OCGame.h"
#include "UI.h"
#include "game/HubFixture.h"
#include "runtime/Graphics.h"
#include "runtime/Members.h"

namespace screen_test {

using rt::Value;

// The application's slot: asks (OnPress with no event) and sets both land in it.
class SlotApp : public OApplication {
public:
    SlotApp() : OApplication("Quorvane2") {}
    int prMenuItem() override { return iSlot; }
    void prMenuItem(int aId) override {
        iSlot = aId;
        iSets.push_back(aId);
    }
    void OnPress(rt::Event* aEvent, const Value& aObject) override {
        if (aEvent) return;
        iAsks.push_back(aObject.as_int());
        iSlot = aObject.as_int();
    }
    int iSlot = 0;
    std::vector<int> iAsks;  // ids asked for through OnPress
    std::vector<int> iSets;  // ids set through prMenuItem
    std::shared_ptr<rt::Container> iLayerWindow = std::make_shared<rt::Container>();
    std::shared_ptr<rt::Container> iLayerAPI = std::make_shared<rt::Container>();
};

class FakeClient : public IMultiplayer {
public:
    std::vector<Value> turns;
    Value top;  // the global top list, or absent
    bool connected = false;
    int disconnects = 0;
    std::optional<std::string> prError() const override { return std::nullopt; }
    int prErrorsCount() const override { return 0; }
    int prUsersCount() const override { return 0; }
    Value prGameParams() const override { return {}; }
    void prGameParams(const Value&) override {}
    std::optional<std::string> prOpponentTurn() const override { return std::nullopt; }
    void ClearOpponentTurn(bool) override {}
    int State() const override { return 0; }
    void State(int) override {}
    void Init(const std::string&, const std::string&) override {}
    void Free() override {}
    void Turn(const Value& aArray) override { turns.push_back(aArray); }
    void ChatMessage(const Value&) override {}
    bool isConnected() const override { return connected; }
    void disconnect() override { ++disconnects; }
    void OnEnterFrame() override {}
    Value GetGlobalTop() const override { return top; }
};

// The analytics calls, as "click <button>" and "language <id>".
class RecordingStats : public OStatisticSystem {
public:
    RecordingStats(std::shared_ptr<OGame>, const std::string&) { calls.clear(); }
    static inline std::vector<std::string> calls;

protected:
    void clickButton(const std::string& aButton, const rt::List&) override { calls.push_back("click " + aButton); }
    void languageChangedEvent(const std::string& aLanguage) override { calls.push_back("language " + aLanguage); }
};

// A picture that stands in for a book copy: a named shape.
inline rt::NodePtr Picture(const std::string& aName) {
    auto s = std::make_shared<rt::Shape>();
    s->name = aName;
    s->graphics.begin_fill(0xE8DCC4);
    s->graphics.draw_rect(0, 0, 10, 10);
    s->graphics.end_fill();
    return s;
}

class FakeHost : public ScreenHost {
public:
    explicit FakeHost(SlotApp* aApp) : app(aApp) {}
    SlotApp* app;
    int closeAll = 0, initAd = 0;
    std::string adLanguage;  // the language in use at the last InitAd
    rt::NodePtr book2 = Picture("Book2"), loop2 = Picture("LoopOnBook2");
    rt::NodePtr book3 = Picture("Book3"), loop3 = Picture("LoopOnBook3");
    std::shared_ptr<OIObject> playBook = rt::Create<OIObject>(Value::list());

    rt::Container* WindowLayer() override { return app->iLayerWindow.get(); }
    rt::Node* AdLayer() override { return app->iLayerAPI.get(); }
    void CloseAllWindows() override;
    void InitAd() override;
    rt::NodePtr Book2() override { return book2; }
    rt::NodePtr LoopOnBook2() override { return loop2; }
    rt::NodePtr Book3() override { return book3; }
    rt::NodePtr LoopOnBook3() override { return loop3; }
    std::shared_ptr<OIObject> PlayBook() override { return playBook; }
};

struct ScreenFixture : hub_test::HubFixture {
    std::shared_ptr<SlotApp> app;
    std::shared_ptr<FakeHost> host;
    std::shared_ptr<FakeClient> client = std::make_shared<FakeClient>();

    ScreenFixture() {
        English();
        SConfig::language = "en";
        UI::Init();
        UI::iMP = client;
        UI::iGAME->prPlayerName("Ann");
        UI::ReInit();
        app = OApplication::Launch<SlotApp>(&hb->stage());
        app->add_child(app->iLayerWindow);
        app->add_child(app->iLayerAPI);
        host = std::make_shared<FakeHost>(app.get());
        ScreenHost::Install(host);
        OStatisticSystem::init<RecordingStats>(UI::iGAME, "KEY");
        hb->frame();
    }
    ~ScreenFixture() override {
        ScreenHost::Install(nullptr);
        for (auto& w : Windows()) w->Free();
        app->Free();
    }

    // Builds a window and puts it on top of the window layer, as the router does.
    template <class T, class... Args>
    std::shared_ptr<T> Open(Args&&... args) {
        auto w = rt::Create<T>(std::forward<Args>(args)...);
        app->iLayerWindow->add_child(w);
        return w;
    }
    std::vector<std::shared_ptr<OIObject>> Windows() const {
        std::vector<std::shared_ptr<OIObject>> out;
        for (auto& c : app->iLayerWindow->children())
            if (auto w = std::dynamic_pointer_cast<OWindow>(c)) out.push_back(w);
        return out;
    }
    static const std::vector<std::string>& Stats() { return RecordingStats::calls; }
    bool InWindowLayer(const rt::NodePtr& n) const { return n && n->parent() == app->iLayerWindow.get(); }

    // A click in the middle of what a node shows on the stage.
    void Click(const rt::NodePtr& aNode) {
        ASSERT_TRUE(aNode);
        rt::Rect r = aNode->bounds(&hb->stage());
        hb->click(r.x + r.width / 2, r.y + r.height / 2);
    }
};

// What the application does for a change of language: every window freed, the topmost left
// hidden in the layer.
inline void FakeHost::CloseAllWindows() {
    ++closeAll;
    std::vector<std::shared_ptr<OWindow>> windows;
    for (auto& c : app->iLayerWindow->children())
        if (auto w = std::dynamic_pointer_cast<OWindow>(c)) windows.push_back(w);
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->Free();
        if (i + 1 < windows.size())
            app->iLayerWindow->remove_child(windows[i]);
        else
            windows[i]->prVisible(false);
    }
}

inline void FakeHost::InitAd() {
    ++initAd;
    adLanguage = SConfig::language;
}

}  // namespace screen_test

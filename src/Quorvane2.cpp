/*
 * Starts the game behind the splash and then routes between its windows. The preloader's callback
 * leads to Init, which sets up the systems once, builds the layers and passes through the pre-game
 * ad to InitGame. From then on OnEnterFrame watches iWindow: when that window hides or goes
 * inactive, OnMenuItem opens what the stored menu id names, and Open stores the id to follow it.
 * The back key acts on the same window and id, and holding it leads to an exit countdown. The host
 * at the end lets the screens reach the running program's layers.
 */
#include "Quorvane2.h"

#include <optional>
#include <vector>

#include "ENGINE/CORE/OFileSystem.h"
#include "ENGINE/CORE/OFileSystemANDROID.h"
#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/ORateSystemANDROID.h"
#include "ENGINE/CORE/OShare.h"
#include "ENGINE/CORE/OShareAndroid.h"
#include "ENGINE/CORE/OSound.h"
#include "ENGINE/CORE/OStatisticFlurryANDROID.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/CORE/OSystem.h"
#include "ENGINE/INTERFACE/OAlert.h"
#include "ENGINE/INTERFACE/OMoreGames.h"
#include "ENGINE/INTERFACE/ONativeAlert.h"
#include "ENGINE/INTERFACE/ONativeAlertAndroid.h"
#include "GL.h"
#include "LibraryDefault.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/UTIL/SConfig.h"
#include "MAIN/UTIL/SConfigLoader.h"
#include "MAIN/WINDOWS/OWChoosePlayer.h"
#include "MAIN/WINDOWS/OWCloseApp.h"
#include "MAIN/WINDOWS/OWEnterName.h"
#include "MAIN/WINDOWS/OWGame.h"
#include "MAIN/WINDOWS/OWHighScores.h"
#include "MAIN/WINDOWS/OWInGameMenu.h"
#include "MAIN/WINDOWS/OWInstruction.h"
#include "MAIN/WINDOWS/OWIntro.h"
#include "MAIN/WINDOWS/OWLanguage.h"
#include "MAIN/WINDOWS/OWMenu.h"
#include "MAIN/WINDOWS/OWOptions.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "OCGame.h"
#include "Partner.h"
#include "Preloader.h"
#include "UI.h"
#include "UI_DE.h"
#include "UI_EN.h"
#include "UI_FR.h"
#include "UI_RU.h"
#include "quorvane2_internal.h"
#include "runtime/Key.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Settings.h"
#include "runtime/Trace.h"

namespace {

// Both flags are static and outlive the application object, so a reset has to clear them.
const rt::OnReset kReset([] {
    Quorvane2::isStartGame = false;
    Quorvane2::musicStartPlay = false;
});

// The online client's states that the router looks at.
constexpr int kClientNone = 0;
constexpr int kClientError = 2;
constexpr int kClientInZone = 7;
constexpr int kClientInGame = 13;
constexpr int kClientMaxErrors = 5;

// Before the base class is built: the render cache on, the file and native-alert back-ends
// installed (before anything touches the save file). Gives the application's name.
const char* BeforeBase() {
    OGlobal::LocalCacheEnabled = true;
    OFileSystem::init<OFileSystemANDROID>();
    ONativeAlert::init<ONativeAlertAndroid>();
    return "Quorvane2";
}

// A null window gives false, so callers can ask about iWindow without checking it first.
template <class T>
bool Is(const std::shared_ptr<OIObject>& aWindow) {
    return dynamic_cast<T*>(aWindow.get()) != nullptr;
}

}  // namespace

Quorvane2::Quorvane2() : OApplication(BeforeBase()) {
    iSystemInited = false;
    isStartGame = false;
    // Preloader::StartGame sets isStartGame just before it makes this call; Init would return at
    // once without it.
    iPreloader = std::make_shared<Preloader>([this] { Init(); });
    rt::Runtime::get().stage().add_child(iPreloader);
}

Quorvane2::~Quorvane2() = default;

// ---- start-up

void Quorvane2::Init() {
    rt::Stage* s = stage();
    // Returning here leaves iSystemInited and iBuilt as they were, so a later call can still do
    // the whole set-up.
    if (!s || s->stage_width() == 0 || s->stage_height() == 0 || !isStartGame) return;
    initSystem();
    if (iBuilt) return;
    iBuilt = true;
    InitBackground(rt::Value::list({UI::OBG01}), 0, true);
    if (UI::sDebug) {
        iSystem = std::make_shared<OSystem>();
        add_child(iSystem);
    }
    OApplication::Init();
    prMenuItem(UI::miIntro);
    // The window layer is added before the API layer, so whatever the ads put in the latter stands
    // above the windows.
    iLayerWindow = std::make_shared<rt::Container>();
    add_child(iLayerWindow);
    iLayerAPI = std::make_shared<rt::Container>();
    add_child(iLayerAPI);
    iLayerAPI->set_visible(true);
    // Needs the layer made above and the language chosen in initSystem(), as both are passed to
    // the rotator.
    InitAd();
    Partner::iAdRotator->ShowPreGameAd([this] { InitGame(); });
    iKeys.listen(*s, rt::EventType::KeyDown, [this](rt::Event& e) { onSoftKey(e); });
    iKeys.listen(*s, rt::EventType::KeyUp, [this](rt::Event& e) { onSoftKeyUp(e); });
}

// The order matters: Partner::Init() fills the store id that the rate set-up takes, and
// ChooseLanguage() settles SConfig::language before gameLoaded() reports it.
void Quorvane2::initSystem() {
    if (iSystemInited) return;
    iSystemInited = true;
    UI::Init();
    OStatisticSystem::init<OStatisticFlurryANDROID>(UI::iGAME, rt::settings::get("flurry_key"));
    OSupportSystem::setMainConfiguration(this, UI::iGAME);
    // Called outright because iGameAppId, read below, is a plain string: reading it does not start
    // Init as using one of the two object slots does.
    Partner::Init();
    // The id is not written into the address here: the pattern keeps the mark @app_id@ and the id
    // goes along as an argument of its own.
    std::string ratePattern = "https://" +
                              rt::settings::host("store_web_host", "play.google.com", rt::settings::Port::allowed) +
                              "/store/apps/details?id=@app_id@";
    OSupportSystem::setRateConfiguration(OSupportSystem::RateClassOf<ORateSystemANDROID>(), Partner::iGameAppId,
                                         UI::strGameName, Partner::iRateLevel, Partner::iRateRemaindLevel, ratePattern,
                                         true);
    OSupportSystem::autoShowMoreGames = false;
    OSupportSystem::setAdConfiguration(OSupportSystem::WindowClassOf<OMoreGames>(), UI::sGameId, UI::strGameName, 5,
                                       UI::sGamesUrl);
    OShare::init<OShareAndroid>();
    OSound::PlayListAdd("music.mp3");
    ChooseLanguage();
    OStatisticSystem::gameLoaded(SConfig::language);
    // The scale of the landscape stage the preloader waited for, before any table is built.
    InitStage();
    UI::ReInit();
}

std::string Quorvane2::GetSystemLanguage() const { return ScreenHost::DeviceLanguage(); }

// The device's language is the first choice; the saved language of a named player replaces it if
// there is one. On a German device, a player saved with "fr" gets "fr", and falls back to "en" if
// that layout set is not there.
void Quorvane2::ChooseLanguage() {
    SConfig::language = GetSystemLanguage();
    SConfigLoader::ValidLanguage();
    if (UI::iGAME && !UI::iGAME->prPlayerName().empty()) {
        std::string saved = UI::iGAME->prLang();
        rt::trace("Restore Language -> " + saved);
        if (!saved.empty()) {
            SConfig::language = saved;
            SConfigLoader::ValidLanguage();
        }
    } else {
        rt::trace("Use Language -> " + SConfig::language);
    }
    // A language whose screens are not part of this build yet starts in English.
    for (const auto& row : SConfig::list_language) {
        // row[0] is the language code and row[3] names its layout set. English passes without a
        // look at its set, since it is what the others fall back to.
        if (row[0] != SConfig::language || UI::HasLayoutSet(row[3]) || row[0] == "en") continue;
        rt::trace("Quorvane2: the layout set " + row[3] + " of \"" + row[0] +
                  "\" is not part of this build; the game starts in English");
        SConfig::language = "en";
        SConfigLoader::ValidLanguage();
        break;
    }
}

void Quorvane2::InitAd() { Partner::iAdRotator->Init(iLayerAPI, SConfig::language); }

void Quorvane2::createBook() {
    OGBitmapFactory::CreateBook();
    // The order of the list is the stacking order, from back to front, and null parts are left
    // out. These parts share the layer with the windows, which is why the window searches below
    // test for OWindow.
    for (const rt::NodePtr& part :
         {OGBitmapFactory::Back(), rt::NodePtr(OGBitmapFactory::Book()), rt::NodePtr(OGBitmapFactory::NamePlus()),
          OGBitmapFactory::LoopOnBook(), rt::NodePtr(OGBitmapFactory::PlayBook())})
        if (part) iLayerWindow->add_child(part);
    if (auto play = OGBitmapFactory::PlayBook()) play->SetVisible(false);
}

void Quorvane2::InitGame() {
    createBook();
    // The flag is static, so the music is started once even if InitGame() runs again.
    if (!musicStartPlay) {
        OSound::PlayMusic();
        musicStartPlay = true;
    }
    prMenuItem(UI::miIntro);
    // Called directly because OnEnterFrame does nothing while iWindow is null, so the first window
    // would not open by itself.
    OnMenuItem();
}

// ---- the router

void Quorvane2::OnPress(rt::Event* aEvent, const rt::Value& aObject) {
    // Only a call without an event carries a menu id. It is just stored here; the window opens
    // when OnEnterFrame finds the present one hidden or inactive.
    if (!aEvent) prMenuItem(aObject.as_int());
}

void Quorvane2::OnEnterFrame(rt::Event& aEvent) {
    OApplication::OnEnterFrame(aEvent);
    if (!isStartGame) return;
    if (UI::iMP) UI::iMP->OnEnterFrame();
    if (!iWindow) return;
    // The options window is dropped even while it animates.
    if (iWindow->prAnimation() && !Is<OWOptions>(iWindow)) return;
    // A hidden window counts as closed. The local pointer keeps it alive to the end of this block,
    // since iWindow is cleared here and OnMenuItem() may set it to the next window.
    if (!iWindow->prVisible()) {
        auto window = iWindow;
        iWindow.reset();
        // The chosen table is kept because the window is gone by the time miDeleteScores has to
        // know which scores to clear.
        if (auto* scores = dynamic_cast<OWHighScores*>(window.get()); scores && scores->iTable)
            iHighScoresTableValue = scores->iTable->prValue();
        if (window->parent() == iLayerWindow.get()) iLayerWindow->remove_child(window);
        window->Free();
        OnMenuItem();
        // The countdown was opened with miLastWindow as its next id. Without this step that id
        // would stay: a player list that should lead on to the menu would have lost its miMenu.
        if (Is<OWCloseApp>(window)) {
            // Back in the window it covered, which leads on as it would have without the hold.
            if (auto covered = iCovered.lock(); covered && iWindow == covered) prMenuItem(iCoveredMenuItem);
            iCovered.reset();
        }
    } else if (!iWindow->prActive()) {
        // An inactive window that is still visible stays in the layer and the next one opens over
        // it. While the stored id is miNullWindow nothing opens, and this is tried again on the
        // next frame.
        OnMenuItem();
    }
}

// aNext is where the router goes once this window closes: the first name entry, for instance, is
// opened with miMenu. The new window becomes the layer's last child, and getTopWindow() relies on
// that.
void Quorvane2::Open(const std::shared_ptr<OIObject>& aWindow, int aNext) {
    prMenuItem(aNext);
    iLayerWindow->add_child(aWindow);
    iWindow = aWindow;
}

void Quorvane2::OpenMenu(int aNext) {
    auto menu = rt::Create<OWMenu>();
    menu->Pos(OWMenu::kX, OWMenu::kY);
    Open(menu, aNext);
}

// Brings the online client into a usable state on the way to the menu. A new client is started,
// one in error is started again while it has counted fewer than 5 errors, and one still in a game
// is put back in its zone; other states are left alone.
void Quorvane2::StartClient() {
    auto& mp = UI::iMP;
    if (!mp || !UI::iGAME) return;
    switch (mp->State()) {
        case kClientNone: mp->Init(UI::iGAME->prPlayerName(), UI::iGAME->prUniqueCode()); break;
        case kClientError:
            if (mp->prErrorsCount() < kClientMaxErrors) {
                // The state goes back to none first, so that Init() starts from the same state as
                // on the first attempt.
                mp->State(kClientNone);
                mp->Init(UI::iGAME->prPlayerName(), UI::iGAME->prUniqueCode());
            }
            break;
        case kClientInGame: mp->State(kClientInZone); break;
        default: break;
    }
}

void Quorvane2::OnMenuItem() {
    if (!iLayerWindow) return;
    // Taken before the switch, since Open() overwrites the stored id with the one that follows.
    const int id = prMenuItem();
    auto alert = [this](const rt::Value& aTable, std::optional<std::vector<int>> aAnswers, int aNext,
                        std::optional<double> aX) {
        auto w = rt::Create<OAlert>(aTable, std::move(aAnswers));
        if (aX) w->prX(*aX);
        Open(w, aNext);
    };
    bool hasPlayer = UI::iGAME && !UI::iGAME->prPlayerName().empty();
    switch (id) {
        case UI::miNullWindow: break;
        case UI::miLastWindow:
            // Goes back to the window underneath instead of making a new one. The id stays
            // miLastWindow, so a stack of windows unwinds one at a time, and the menu is opened
            // when none is left.
            if (auto top = getTopWindow()) {
                iWindow = top;
                top->prActive(true);
            } else {
                OpenMenu(UI::miNullWindow);
            }
            break;
        case UI::miIntro: Open(rt::Create<OWIntro>(), hasPlayer ? UI::miMenu : UI::miEnterNameFirst); break;
        case UI::miEnterNameFirst: Open(rt::Create<OWEnterName>(false), UI::miMenu); break;
        case UI::miEnterNewName: {
            auto w = rt::Create<OWEnterName>(true);
            w->prName("");
            Open(w, UI::miLastWindow);
            break;
        }
        case UI::miMenu:
            // Without a named player the menu cannot open; the id is changed and routed again,
            // which ends in the name entry and comes back here afterwards.
            if (!hasPlayer) {
                prMenuItem(UI::miEnterNameFirst);
                OnMenuItem();
                break;
            }
            StartClient();
            OpenMenu(UI::miNullWindow);
            break;
        case UI::miCommingSoon: alert(UI::OWCommingSoon, std::nullopt, UI::miLastWindow, std::nullopt); break;
        case UI::miChoosePlayer: {
            auto w = rt::Create<OWChoosePlayer>();
            w->prX(475);
            Open(w, UI::miMenu);
            break;
        }
        case UI::miDeletePlayerConfirm:
            // If the back key closes the alert, the stored id is still miChoosePlayer, so the
            // player list returns and nobody is deleted.
            alert(UI::OWDeletePlayerConfirm, std::vector<int>{UI::miDeletePlayer, UI::miChoosePlayer},
                  UI::miChoosePlayer, 495);
            break;
        case UI::miDeletePlayer:
            if (UI::iGAME) UI::iGAME->DeletePlayer(UI::iGAME->prPlayerName());
            // hasPlayer was worked out before the deletion, so the name is read again. If a player
            // is still current the previous window returns; otherwise a name has to be entered.
            if (UI::iGAME && !UI::iGAME->prPlayerName().empty()) {
                prMenuItem(UI::miLastWindow);
                OnMenuItem();
            } else {
                Open(rt::Create<OWEnterName>(false), UI::miLastWindow);
            }
            break;
        case UI::miOptions: {
            auto w = rt::Create<OWOptions>();
            w->Pos(252, 20);
            Open(w, UI::miLastWindow);
            break;
        }
        case UI::miHighScores: {
            auto w = rt::Create<OWHighScores>();
            w->Pos(445, 250);
            Open(w, UI::miLastWindow);
            break;
        }
        case UI::miDeleteScoresConfirm:
            alert(UI::OWDeleteScoresConfirm, std::vector<int>{UI::miDeleteScores, UI::miHighScores}, UI::miHighScores,
                  495);
            break;
        case UI::miDeleteScores:
            if (UI::iGAME) {
                // Set when the high-score window was dropped: 0 stands for the local table, any
                // other value for the personal one.
                if (iHighScoresTableValue == 0)
                    UI::iGAME->ClearLocalScores(UI::iGAME->prMode());
                else
                    UI::iGAME->ClearPersonalScores(UI::iGAME->prMode());
            }
            prMenuItem(UI::miLastWindow);
            OnMenuItem();
            break;
        case UI::miGameMP:
            if (iLayerAPI) iLayerAPI->x = 0;
            Open(rt::Create<OWGame>(), UI::miMenu);
            break;
        case UI::miInstructions: {
            auto instructions = rt::Create<OWInstruction>();
            // Centres the window on y 300: a height of 400 puts its top at 100.
            instructions->prY(300 - instructions->prHeight() / 2);
            Open(instructions, UI::miLastWindow);
            break;
        }
        case UI::miInGameMenu: Open(rt::Create<OWInGameMenu>(), UI::miLastWindow); break;
        case UI::miLanguage: Open(rt::Create<OWLanguage>(), UI::miLastWindow); break;
        case UI::miExitAppConfirm:
            alert(UI::OWExitApplicationConfirm, std::vector<int>{UI::miExitApp, UI::miLastWindow}, UI::miLastWindow,
                  495);
            break;
        case UI::miExitApp: Exit(); break;
        case UI::miCloseApp: Open(rt::Create<OWCloseApp>(), UI::miLastWindow); break;
        // The present window and the stored id are left as they are.
        default: rt::trace("Quorvane2: no window has the id " + std::to_string(id)); break;
    }
}

// Looks at the last child alone. When that is a part of the book and not a window the result is
// null, and miLastWindow then opens the menu.
std::shared_ptr<OIObject> Quorvane2::getTopWindow() const {
    if (!iLayerWindow || iLayerWindow->num_children() == 0) return nullptr;
    auto top = iLayerWindow->child_at(iLayerWindow->num_children() - 1);
    if (!dynamic_cast<OWindow*>(top.get())) return nullptr;
    return std::static_pointer_cast<OIObject>(std::dynamic_pointer_cast<OWindow>(top));
}

// Removes every window but the last at once. That one stays in the layer, hidden, as iWindow, so
// that OnEnterFrame drops it in the usual way and opens the stored id. With menu, options and
// language open, the first two go now and language goes on a later frame.
void Quorvane2::CloseAllWindows() {
    if (!iLayerWindow) return;
    std::vector<std::shared_ptr<OWindow>> windows;
    // Gathered into a list of their own first, because the loop below takes children out of the
    // layer.
    for (const auto& child : iLayerWindow->children())
        if (auto w = std::dynamic_pointer_cast<OWindow>(child)) windows.push_back(w);
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->Free();
        if (i + 1 < windows.size()) {
            iLayerWindow->remove_child(windows[i]);
        } else {
            windows[i]->prVisible(false);
            iWindow = windows[i];
        }
    }
    OGlobal::ClearLocalCache();
}

void Quorvane2::Exit() {
    // The cache is saved on the first call only, and not before the game has started; the exit is
    // requested on each call.
    if (!iExited) {
        iExited = true;
        if (isStartGame && UI::iGAME) UI::iGAME->SaveCache();
    }
    rt::Runtime::get().request_exit();
}

// ---- keys

void Quorvane2::onSoftKey(rt::Event& aEvent) {
    // The repeated key-downs of a held back key drive the countdown: no timer runs, and each
    // repeat compares the clock with iTimer.
    if (aEvent.key_code != rt::Key::Back && aEvent.key_code != rt::Key::Menu) return;
    aEvent.prevent_default();
    // While the more-games window is open the keys act on it alone; the back key, which
    // closes it, still starts a hold, so that its repeats are no new press.
    const bool moreGames = OSupportSystem::MoreGamesOpen();
    if (aEvent.key_code == rt::Key::Menu) {
        if (auto* game = dynamic_cast<OWGame*>(iWindow.get());
            !moreGames && game && (game->State() == OWGame::stShowGoal || game->State() == OWGame::stPlay))
            game->OnPress(nullptr, game->iMenu);
        return;
    }
    const int now = rt::getTimer();
    // A hold that began in play (the play window, or the in-game menu over it) never
    // counts down, though the press has opened the in-game menu meanwhile.
    const bool canCount = iKeyBackDown && !moreGames && !iHoldInPlay && !Is<OWGame>(iWindow);
    if (canCount && rt::timer_diff(now, iTimer) > OWCloseApp::iDelayBeforeShow && !iShowExitWnd) {
        iShowExitWnd = true;
        // The covered window's next id comes back once the countdown has closed.
        iCovered.reset();
        // Only an active window is remembered; the weak pointer does not keep it alive if it is
        // closed meanwhile.
        if (iWindow && iWindow->prActive()) iCovered = iWindow;
        iCoveredMenuItem = prMenuItem();
        if (iWindow) iWindow->prActive(false);
        prMenuItem(UI::miCloseApp);
        OnMenuItem();
        // Restarted, so that iDelay counts from the opening of the countdown. The check below sees
        // 0 ms in this call, and the exit is left to a later repeat.
        iTimer = now;
    }
    if (canCount && rt::timer_diff(now, iTimer) > OWCloseApp::iDelay && iShowExitWnd) {
        Exit();
        return;
    }
    // Repeats stop here, so one hold closes at most one window.
    if (iKeyBackDown) return;
    // The first key-down of a hold.
    iKeyBackDown = true;
    iTimer = now;
    // Noted before the code below changes iWindow: in play, the same press goes on to open the
    // in-game menu.
    iHoldInPlay = Is<OWGame>(iWindow) || Is<OWInGameMenu>(iWindow);
    if (moreGames) return;
    // Hiding the window is enough, as OnEnterFrame then moves on to the stored id. Name entry,
    // intro, menu and game are left out: the last two have their own handling below, and the first
    // two ignore the key.
    if (iWindow && !Is<OWEnterName>(iWindow) && !Is<OWIntro>(iWindow) && !Is<OWMenu>(iWindow) && !Is<OWGame>(iWindow)) {
        if (Is<OWInGameMenu>(iWindow)) {
            // Makes the back key count as the resume button, so the in-game menu closes with a
            // choice already made.
            OWInGameMenu::PRESS_BTN = OWInGameMenu::BTN_RESUME;
            iWindow->SetVisible(false);
        } else {
            iWindow->prVisible(false);
        }
    }
    if (Is<OWMenu>(iWindow) && iWindow->prActive()) {
        iWindow->prVisible(false);
        prMenuItem(UI::miExitAppConfirm);
        OnMenuItem();
    }
    if (auto* game = dynamic_cast<OWGame*>(iWindow.get());
        game && (game->State() == OWGame::stPlay || game->State() == OWGame::stShowResults))
        game->OnPress(nullptr, game->iMenu);
}

// Ends the hold. Letting go before iDelay has passed hides the countdown, and OnEnterFrame then
// brings back the window it covered.
void Quorvane2::onSoftKeyUp(rt::Event& aEvent) {
    if (aEvent.key_code != rt::Key::Back) return;
    iKeyBackDown = false;
    iShowExitWnd = false;
    iHoldInPlay = false;
    if (Is<OWCloseApp>(iWindow)) iWindow->prVisible(false);
}

// ---- activation and resizing

void Quorvane2::OnDeactivate(rt::Event*) {
    if (!isStartGame) return;
    // Saved here because the system may end an application in the background without another call.
    if (UI::iGAME) UI::iGAME->SaveCache();
    // An ad that takes the screen also deactivates the application. The flag is used up by that
    // one deactivation, so the next one is treated as the player leaving.
    if (UI::adMobShowed) {
        UI::adMobShowed = false;
        return;
    }
    if (Is<OWEnterName>(iWindow) || Is<OWIntro>(iWindow) || Is<OWMenu>(iWindow)) return;
    if (auto* game = dynamic_cast<OWGame*>(iWindow.get()); game && game->State() == OWGame::stShowResults) return;
    OSupportSystem::showMoreGames();
}

void Quorvane2::OnActivate(rt::Event*) {}

void Quorvane2::prActive(bool aActive) {
    OApplication::prActive(aActive);
    if (aActive && stage()) rt::Runtime::get().set_focus(this);
}

void Quorvane2::OnResize(rt::Event*) {}

// ---- what the hub takes from above it

void quorvane2_internal::StartAccess::beforeHub() { GL::Init(); }

// The evaluators are handed over as pointers, so no layout is evaluated while the list is built.
std::vector<quorvane2_internal::StartAccess::LayoutSet> quorvane2_internal::StartAccess::layoutSets() {
    return {{"UI_EN", &UI_EN::Evaluate, false},
            {"UI_DE", &UI_DE::Evaluate, false},
            {"UI_FR", &UI_FR::Evaluate, false},
            {"UI_RU", &UI_RU::Evaluate, false},
            {"LibraryDefault", &LibraryDefault::Evaluate, true}};
}

// ---- the running program as the screens see it

namespace {

// Its layers and window closing, and the pictures of the last CreateBook. Without a
// program every call but the pictures does nothing.
class ApplicationHost : public ScreenHost {
    // Looked up on each call, so the host never holds on to a program that has been replaced. The
    // result is null when there is no instance or it is of another class.
    static Quorvane2* App() { return dynamic_cast<Quorvane2*>(OApplication::sInstance); }

public:
    rt::Container* WindowLayer() override { return App() ? App()->iLayerWindow.get() : nullptr; }
    rt::Node* AdLayer() override { return App() ? App()->iLayerAPI.get() : nullptr; }
    void CloseAllWindows() override {
        if (Quorvane2* app = App()) app->CloseAllWindows();
    }
    void InitAd() override {
        if (Quorvane2* app = App()) app->InitAd();
    }
    rt::NodePtr Book2() override { return OGBitmapFactory::Book2(); }
    rt::NodePtr LoopOnBook2() override { return OGBitmapFactory::LoopOnBook2(); }
    rt::NodePtr Book3() override { return OGBitmapFactory::Book3(); }
    rt::NodePtr LoopOnBook3() override { return OGBitmapFactory::LoopOnBook3(); }
    std::shared_ptr<OIObject> PlayBook() override { return OGBitmapFactory::PlayBook(); }
};

}  // namespace

ScreenHost& quorvane2_internal::ScreenAccess::program() {
    // Made on the first call and shared by later ones; it has no fields, so nothing in it needs
    // resetting with the program.
    static ApplicationHost application;
    return application;
}

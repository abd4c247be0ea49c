#pragma once
#include <memory>
#include <string>

#include "ENGINE/INTERFACE/OApplication.h"
#include "runtime/SubscriptionGroup.h"

class Preloader;

// The application's root. Construction installs the file and native-alert back-ends, names
// the application and puts the preloader on the stage; the preloader calls Init once the
// configuration is loaded and the stage is landscape. Init sets the system up once (the
// hub, analytics, support, rating, more games, sharing, music, the language, the scale and
// the layout set), lays the background, the window layer and the ad layer, builds the title
// book and opens the intro.
//
// From then on it routes between the screens: a window writes the id of the window that is
// to follow it into the one slot (prMenuItem) and hides or deactivates itself; each frame
// the router frees a hidden window and acts on the slot, or opens the next window on top of
// an inactive one. It also answers the back and menu keys and going to the background.
class Quorvane2 : public OApplication {
public:
    // Set by the preloader just before it calls Init; until then Init, the frame work and
    // the activation hooks do nothing.
    static inline bool isStartGame = false;
    static inline bool musicStartPlay = false;

    bool iSystemInited = false;
    rt::NodePtr iSystem;  // the debug overlay, only with UI::sDebug
    std::shared_ptr<rt::Container> iLayerWindow;
    std::shared_ptr<rt::Container> iLayerAPI;
    std::shared_ptr<OIObject> iWindow;  // the current window
    int iHighScoresTableValue = 0;
    bool iKeyBackDown = false;
    bool iShowExitWnd = false;
    bool iHoldInPlay = false;  // the hold began in the play window or the in-game menu
    int iTimer = 0;

    Quorvane2();
    ~Quorvane2() override;

    // The slot: reading leaves the id in place.
    int prMenuItem() override { return iMenuItemSlot; }
    void prMenuItem(int aId) override { iMenuItemSlot = aId; }

    void Init() override;
    void OnEnterFrame(rt::Event& aEvent) override;
    // With a null event, aObject is the id of the next window.
    void OnPress(rt::Event* aEvent, const rt::Value& aObject) override;
    void OnDeactivate(rt::Event* aEvent) override;
    void OnActivate(rt::Event* aEvent) override;
    // The router: acts on the slot at once.
    void OnMenuItem() override;
    using OApplication::prActive;
    void prActive(bool aActive) override;
    // The layout is built once, for the stage it started on.
    void OnResize(rt::Event* aEvent) override;

    // The rotator's layer and language (again after a change of language).
    void InitAd();
    void createBook();
    // The topmost child of the window layer when it is a window.
    std::shared_ptr<OIObject> getTopWindow() const;
    // Frees every window; the topmost stays, empty and hidden, as the current window.
    void CloseAllWindows();
    void onSoftKey(rt::Event& aEvent);
    void onSoftKeyUp(rt::Event& aEvent);
    // Leaves the game: the game data is saved first (the exit id, the held back key,
    // closing the window).
    void Exit();

    const std::shared_ptr<Preloader>& prPreloader() const { return iPreloader; }

private:
    void initSystem();
    std::string GetSystemLanguage() const;
    void ChooseLanguage();
    void InitGame();
    // Adds the window on top of the window layer as the current one, with the next id.
    void Open(const std::shared_ptr<OIObject>& aWindow, int aNext);
    void OpenMenu(int aNext);
    void StartClient();

    int iMenuItemSlot = 0;
    bool iBuilt = false;   // Init's build has run
    bool iExited = false;  // the exit's save has run
    // The window the countdown covered (when it was active) and its next id.
    std::weak_ptr<OIObject> iCovered;
    int iCoveredMenuItem = 0;
    std::shared_ptr<Preloader> iPreloader;
    rt::SubscriptionGroup iKeys;
};

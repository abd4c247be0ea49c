#pragma once
#include <memory>
#include <string>

#include "ENGINE/INTERFACE/OIObject.h"
#include "runtime/Node.h"

// What the screens need of the running application beyond its slot of window ids: the
// window layer and the ad layer, closing every window, setting the banner up again, and
// the title-book pictures that lie behind some screens. The running program answers unless
// a test has installed a host of its own; without either each call does nothing.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    virtual rt::Container* WindowLayer() { return nullptr; }
    virtual rt::Node* AdLayer() { return nullptr; }
    virtual void CloseAllWindows() {}
    // The cross-promotion banner set up again for the language in use.
    virtual void InitAd() {}
    // Full copies of the title book and their magnifiers, and the play book.
    virtual rt::NodePtr Book2() { return nullptr; }
    virtual rt::NodePtr LoopOnBook2() { return nullptr; }
    virtual rt::NodePtr Book3() { return nullptr; }
    virtual rt::NodePtr LoopOnBook3() { return nullptr; }
    virtual std::shared_ptr<OIObject> PlayBook() { return nullptr; }

    // The installed host, else the running program.
    static ScreenHost& Get();
    static void Install(std::shared_ptr<ScreenHost> aHost);

    // The topmost child of the window layer when it is a window.
    static std::shared_ptr<OIObject> TopWindow();
    // Puts a picture on top of the window layer (the window that follows goes above it).
    static void AddToWindowLayer(const rt::NodePtr& aPicture);
    // Takes a picture off the window layer when it is there.
    static void RemoveFromWindowLayer(const rt::NodePtr& aPicture);
    static void ShowAdLayer(bool aVisible);

    // Asks the running application for a window: OnPress with no event and the id.
    static void Ask(int aId);
    // Sets the id of the window that is to follow.
    static void Next(int aId);

    // The device's language code: the first preferred language, two letters, lower case.
    static std::string DeviceLanguage();
};

// A copy of the title book and its magnifier that a screen lays on the window layer below
// itself while it is open (the router adds the screen above them).
class BookCopy {
public:
    void Cover(rt::NodePtr aBook, rt::NodePtr aLoop);
    // Takes both off the window layer when they are still there.
    void Uncover();

private:
    rt::NodePtr iBook, iLoop;
};

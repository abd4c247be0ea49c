/*
 * Gives the screens one way to the window layer, the ad layer and the application. Each static
 * helper asks Get at the time of the call, so a newly installed host takes effect at once.
 * Pointers to layers are borrowed and may be null, which the helpers test before use. BookCopy
 * builds on them to lay down a pair of pictures and take it off again.
 */
#include "MAIN/WINDOWS/ScreenHost.h"

#include <cctype>

#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "Quorvane2.h"
#include "runtime/Device.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace {

// A local static is made at first use, so it is ready whatever the order in which other files'
// statics are set up.
std::shared_ptr<ScreenHost>& Installed() {
    static std::shared_ptr<ScreenHost> host;
    return host;
}

const rt::OnReset kReset([] { Installed().reset(); });

// The running program: its layers and window closing, and the pictures of the last
// CreateBook. Without a program every call does nothing.
class ApplicationHost : public ScreenHost {
    // Looked up on every call, so no pointer to an ended program is kept. An application of
    // another type gives null too.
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

ScreenHost& ScreenHost::Get() {
    static ApplicationHost application;
    // Installing null brings the running program back.
    return Installed() ? *Installed() : application;
}

void ScreenHost::Install(std::shared_ptr<ScreenHost> aHost) { Installed() = std::move(aHost); }

std::shared_ptr<OIObject> ScreenHost::TopWindow() {
    rt::Container* layer = Get().WindowLayer();
    // The empty test must come first, or the index below would wrap.
    if (!layer || layer->num_children() == 0) return nullptr;
    rt::NodePtr top = layer->child_at(layer->num_children() - 1);
    // A picture on top, such as a book copy, gives null even if a window lies under it.
    if (!dynamic_cast<OWindow*>(top.get())) return nullptr;
    return std::static_pointer_cast<OIObject>(top);
}

void ScreenHost::AddToWindowLayer(const rt::NodePtr& aPicture) {
    rt::Container* layer = Get().WindowLayer();
    if (layer && aPicture) layer->add_child(aPicture);
}

void ScreenHost::RemoveFromWindowLayer(const rt::NodePtr& aPicture) {
    rt::Container* layer = Get().WindowLayer();
    // The parent test lets this be called twice, or after the layer was emptied by other means.
    if (layer && aPicture && aPicture->parent() == layer) layer->remove_child(aPicture);
}

void ScreenHost::ShowAdLayer(bool aVisible) {
    if (rt::Node* ads = Get().AdLayer()) ads->set_visible(aVisible);
}

void ScreenHost::Ask(int aId) {
    if (OApplication::sInstance)
        OApplication::sInstance->OnPress(nullptr, aId);
    else
        rt::trace("ScreenHost: no application asks for window " + std::to_string(aId));
}

void ScreenHost::Next(int aId) {
    if (OApplication::sInstance)
        OApplication::sInstance->prMenuItem(aId);
    else
        rt::trace("ScreenHost: no application takes the next window " + std::to_string(aId));
}

std::string ScreenHost::DeviceLanguage() {
    const rt::Device& device = rt::Device::get();
    // The single language value serves only when the list is empty. "en-US" becomes "en"; an empty
    // code stays empty.
    std::string l = !device.languages.empty() ? device.languages.front() : device.language;
    l = l.substr(0, 2);
    // tolower is undefined for negative values, hence the step through unsigned char.
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
}

void BookCopy::Cover(rt::NodePtr aBook, rt::NodePtr aLoop) {
    iBook = std::move(aBook);
    iLoop = std::move(aLoop);
    // The book goes first so that the magnifier lies above it. Cover overwrites the held pointers,
    // so a pair still on the layer has to be uncovered before the next one.
    ScreenHost::AddToWindowLayer(iBook);
    ScreenHost::AddToWindowLayer(iLoop);
}

void BookCopy::Uncover() {
    // The pointers are kept, so screens may call this on a press and again in Free.
    ScreenHost::RemoveFromWindowLayer(iBook);
    ScreenHost::RemoveFromWindowLayer(iLoop);
}

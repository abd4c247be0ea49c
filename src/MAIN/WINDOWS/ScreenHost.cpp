/*
 * Gives the screens one way to the window layer, the ad layer and the application, answered by an
 * installed host or else by the program. Host, layers and application are looked up anew on each
 * call, and where one is missing the call does nothing or leaves a trace line. BookCopy uses the
 * same add and remove calls for its two pictures.
 */
#include "MAIN/WINDOWS/ScreenHost.h"

#include <cctype>

#include "ENGINE/INTERFACE/OApplication.h"
#include "ENGINE/INTERFACE/OWindow.h"
#include "quorvane2_internal.h"
#include "runtime/Device.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace {

// A function-local static is made on first use, so it does not depend on the order in which files
// initialise.
std::shared_ptr<ScreenHost>& Installed() {
    static std::shared_ptr<ScreenHost> host;
    return host;
}

const rt::OnReset kReset([] { Installed().reset(); });

}  // namespace

// The reference may dangle once Install or a reset replaces the host, so fetch it afresh and do
// not keep it.
ScreenHost& ScreenHost::Get() { return Installed() ? *Installed() : quorvane2_internal::ScreenAccess::program(); }

void ScreenHost::Install(std::shared_ptr<ScreenHost> aHost) { Installed() = std::move(aHost); }

std::shared_ptr<OIObject> ScreenHost::TopWindow() {
    rt::Container* layer = Get().WindowLayer();
    if (!layer || layer->num_children() == 0) return nullptr;
    // The last child is the topmost. If that is a picture, the result is null even when a window
    // lies below it.
    rt::NodePtr top = layer->child_at(layer->num_children() - 1);
    if (!dynamic_cast<OWindow*>(top.get())) return nullptr;
    return std::static_pointer_cast<OIObject>(top);
}

void ScreenHost::AddToWindowLayer(const rt::NodePtr& aPicture) {
    rt::Container* layer = Get().WindowLayer();
    if (layer && aPicture) layer->add_child(aPicture);
}

void ScreenHost::RemoveFromWindowLayer(const rt::NodePtr& aPicture) {
    rt::Container* layer = Get().WindowLayer();
    // The parent check makes a second removal a no-op and leaves alone a picture that has moved to
    // another container.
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
    std::string l = !device.languages.empty() ? device.languages.front() : device.language;
    // "en-US" gives "en"; an empty string stays empty, as substr at position 0 is valid for it.
    l = l.substr(0, 2);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
}

void BookCopy::Cover(rt::NodePtr aBook, rt::NodePtr aLoop) {
    iBook = std::move(aBook);
    iLoop = std::move(aLoop);
    // The order sets the stacking: the magnifier goes above the book.
    ScreenHost::AddToWindowLayer(iBook);
    ScreenHost::AddToWindowLayer(iLoop);
}

void BookCopy::Uncover() {
    ScreenHost::RemoveFromWindowLayer(iBook);
    ScreenHost::RemoveFromWindowLayer(iLoop);
}

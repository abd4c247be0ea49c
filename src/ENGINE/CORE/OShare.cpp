#include "ENGINE/CORE/OShare.h"

#include "ENGINE/CORE/OGlobal.h"
#include "runtime/Browser.h"
#include "runtime/Runtime.h"

namespace {
// The pending lock watch of the e-mail and share-sheet shares.
struct Watch {
    rt::TimerId timeout = 0;
    rt::ListenerId deactivate = 0;
    rt::ListenerId activate = 0;
};
Watch gWatch;

void StopWatching() {
    rt::Runtime& r = rt::Runtime::get();
    if (gWatch.timeout) r.clear_timer(gWatch.timeout);
    if (gWatch.deactivate) r.stage().remove_listener(gWatch.deactivate);
    if (gWatch.activate) r.stage().remove_listener(gWatch.activate);
    gWatch = {};
}
}  // namespace

OShare& OShare::instance() {
    if (!_instanse) _instanse = std::make_shared<OShare>();
    return *_instanse;
}

void OShare::LockWithReturnWatch() {
    rt::Runtime& r = rt::Runtime::get();
    StopWatching();
    OGlobal::Lock();
    gWatch.timeout = r.set_timeout(1000, [] {
        gWatch.timeout = 0;
        StopWatching();
        OGlobal::Unlock();
    });
    gWatch.deactivate = r.stage().add_listener(rt::EventType::Deactivate, [](rt::Event&) {
        rt::Runtime& rr = rt::Runtime::get();
        if (gWatch.timeout) rr.clear_timer(gWatch.timeout);
        gWatch.timeout = 0;
        rr.stage().remove_listener(gWatch.deactivate);
        gWatch.deactivate = 0;
        gWatch.activate = rr.stage().add_listener(rt::EventType::Activate, [](rt::Event&) {
            rt::Runtime& r2 = rt::Runtime::get();
            r2.stage().remove_listener(gWatch.activate);
            gWatch.activate = 0;
            gWatch.timeout = r2.set_timeout(200, [] {
                gWatch.timeout = 0;
                OGlobal::Unlock();
            });
        });
    });
}

void OShare::shareByEmail(const std::string& aSubject, const std::string& aBody,
                          const std::optional<std::string>& aImage) {
    LockWithReturnWatch();
    instance().DoShareByEmail(aSubject, aBody, aImage);
}

void OShare::shareByAll(const std::string& aSubject, const std::string& aBody) {
    LockWithReturnWatch();
    instance().DoShareByAll(aSubject, aBody);
}

void OShare::shareByFacebook(const std::string& aAppId, std::shared_ptr<FacebookPost> aPost,
                             const std::string& aReadPermissions) {
    instance().DoShareByFacebook(aAppId, std::move(aPost), aReadPermissions);
}

void OShare::shareByTwitter(const std::string& aMessage, const std::optional<std::string>& aImage) {
    instance().DoShareByTwitter(aMessage, aImage);
}

void OShare::clear() { instance().DoClear(); }

void OShare::Reset() {
    StopWatching();
    _instanse.reset();
}

void OShare::DoShareByEmail(const std::string& aSubject, const std::string& aBody, const std::optional<std::string>&) {
    rt::open_url("mailto:?subject=" + rt::percent_encode(aSubject) + "&body=" + rt::percent_encode(aBody));
}

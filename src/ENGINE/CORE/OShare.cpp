/*
 * Passes the static share calls to one back-end, creating the base one at first use if none is
 * installed. E-mail and share-sheet calls take the input lock here first; Facebook and Twitter
 * calls leave locking to the back-end.
 */
#include "ENGINE/CORE/OShare.h"

#include "ENGINE/CORE/OGlobal.h"
#include "runtime/Browser.h"
#include "runtime/Reset.h"

OShare& OShare::instance() {
    if (!_instanse) _instanse = std::make_shared<OShare>();
    return *_instanse;
}

void OShare::LockWithReturnWatch() {
    OShare& s = instance();
    // An unlock still pending from an earlier share would otherwise end the new lock too soon.
    s.iLockRelease.cancel();
    OGlobal::Lock();
    s.iLockWatch.on_time_limit = [] { OGlobal::Unlock(); };
    s.iLockWatch.on_return = [&s] {
        s.iLockWatch.stop();
        s.iLockRelease.timeout(200, [] { OGlobal::Unlock(); });
    };
    // If the player never leaves, the limit unlocks after 1000 ms; leaving cancels it, and the
    // return handler then unlocks.
    s.iLockWatch.start({.time_limit_ms = 1000, .leave_cancels_limit = true, .return_after_leave = true});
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

void OShare::Reset() { _instanse.reset(); }

namespace {
const rt::OnReset kReset([] { OShare::Reset(); });
}  // namespace

void OShare::DoShareByEmail(const std::string& aSubject, const std::string& aBody, const std::optional<std::string>&) {
    // Encoding keeps characters such as & in the subject or body from ending their field.
    rt::open_url("mailto:?subject=" + rt::percent_encode(aSubject) + "&body=" + rt::percent_encode(aBody));
}

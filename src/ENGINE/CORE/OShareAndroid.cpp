/*
 * Shares through native extensions: one for mail, Facebook and Twitter, created at first use, and
 * another for the share sheet. Calls go out through Call, and the social extension's answers come
 * back as status codes in OnStatus, which sends them on by network. A Facebook share that needs a
 * login is queued and run again once the login succeeds. The input lock taken for a share is
 * released by a timer or by an answer, whichever comes first.
 */
#include "ENGINE/CORE/OShareAndroid.h"

#include <stdexcept>

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/tarnwick_internal.h"
#include "com/brenmoor/extension/KivNetworkInfo.h"
#include "runtime/Device.h"
#include "runtime/Trace.h"

namespace {
// Indexed by the Text values, so the order must match that enumeration. An entry needs an "en"
// text, because Message falls back to it with at(), which throws when the key is absent.
const std::map<std::string, std::string> kTexts[] = {
    {{"en", "Failed to connect to the Internet."},
     {"de", "Internet-Verbindung fehlgeschlagen."},
     {"fr", "Connexion  échouée."},
     {"ru", "Не удалось подключиться к сети."},
     {"es", "Falló de conexión a internet."}},
    {{"en", "Please check Internet connection and try again later."},
     {"de", "Bitte überprüfen Sie Internetverbindung und versuchen Sie es später erneut."},
     {"fr", "Vérifiez votre Internet  connexion  et essayez de nouveau s’il vous plaît."},
     {"ru", "Пожалуйста, проверьте настройки подключения и повторите попытку."},
     {"es", "Comprueba la conexión a Internet y inténtalo de nuevo."}},
    {{"en", "Could not find Twitter application."}, {"ru", "Не удалось найти приложение Twitter."}},
    {{"en", "To use this feature, install the twitter application on your device"},
     {"ru", "Для использования данной возможности установите приложение твиттер на ваше устройство"}},
};
}  // namespace

std::string OShareAndroid::Message(Text aText, const std::string& aLanguage) {
    const auto& table = kTexts[aText];
    auto it = table.find(aLanguage);
    return it != table.end() ? it->second : table.at("en");
}

OShareAndroid::~OShareAndroid() {
    // The listener captures this object, so it must not outlive it.
    if (iSocial && iStatusId) iSocial->status.remove(iStatusId);
}

bool OShareAndroid::initExtension() {
    // A failed creation leaves iSocial null, so the next call tries again.
    if (iSocial) return true;
    iSocial = rt::ExtensionContext::create(SOCIAL_EXTENSION_ID);
    if (!iSocial) {
        rt::trace("[Share] social sharing extension is not available");
        return false;
    }
    iStatusId = iSocial->status.add([this](const std::string& c, const std::string& l) { OnStatus(c, l); });
    return true;
}

rt::Value OShareAndroid::Call(const std::string& aFunction, const rt::List& aArgs) {
    // A missing extension and a throwing call both give an empty value, which Supported and the
    // login check read as false.
    if (!initExtension()) return {};
    try {
        return iSocial->call(aFunction, aArgs);
    } catch (const std::exception& e) {
        rt::trace(std::string("[Share] ") + e.what());
        return {};
    }
}

bool OShareAndroid::Supported() { return Call("isSupported").as_bool(false); }

void OShareAndroid::ClearLockLater(int aMs) {
    // Only one delayed unlock is pending at a time, so the timer of an earlier share cannot
    // release the lock of a later one.
    iTimers.cancel_timer(_timeoutID);
    _timeoutID = iTimers.timeout(aMs, [this] {
        _timeoutID = 0;
        OGlobal::Unlock();
    });
}

void OShareAndroid::sendErrorMessage() {
    // Both callbacks are cleared before the call, so the error is reported at most once and the
    // handler may install new ones.
    auto error = mActiveCallBackError;
    mActiveCallBackError = nullptr;
    mActiveCallBackComplete = nullptr;
    if (error) error();
    OGlobal::Unlock();
}

void OShareAndroid::DoShareByEmail(const std::string& aSubject, const std::string& aBody,
                                   const std::optional<std::string>& aImage) {
    if (aImage)
        Call("composeMailWithImage", {aSubject, "", aBody, true, *aImage});
    else
        Call("composeMail", {aSubject, "", aBody, true});
}

void OShareAndroid::DoShareByAll(const std::string& aSubject, const std::string& aBody) {
    auto sheet = rt::ExtensionContext::create(SHEET_EXTENSION_ID);
    if (!sheet) {
        rt::trace("[Share] share sheet extension is not available");
        return;
    }
    try {
        sheet->call("share", {aSubject, aBody, "Share"});
    } catch (const std::exception& e) {
        rt::trace(std::string("[Share] ") + e.what());
    }
}

void OShareAndroid::DoShareByFacebook(const std::string& aAppId, std::shared_ptr<FacebookPost> aPost,
                                      const std::string& aReadPermissions) {
    _facebookAppId = aAppId;
    _actionShare = aPost;
    if (!Supported() || !aPost) return;
    // Checked before the lock is taken, so this early return leaves no lock behind.
    if (!KivNetworkInfo::networkInfo().isConnected()) {
        ShowErrorAlert(MESSAGE_FAILED_TO_CONNECT_TITLE, MESSAGE_FAILED_TO_CONNECT_BODY);
        return;
    }
    OGlobal::Lock();
    Call("facebookInit", {aAppId, ""});
    if (!Call("isFacebookAuthenticated").as_bool(false)) {
        // Queued before the login starts, so the entry is there when FB_LOGGED_IN arrives. The
        // lambda shares ownership of the post, which keeps it alive during the login. The second
        // run starts from the top with the same app id and permissions.
        mFunctionSteck.push_back(
            {[this, aPost](const rt::List& a) { DoShareByFacebook(a[0].as_text(), aPost, a[1].as_text()); },
             {aAppId, aReadPermissions}});
        Call("facebookLogin", {aReadPermissions});
        // Input is free during the login; the repeated share takes the lock again.
        OGlobal::Unlock();
        return;
    }
    rt::Value o = aPost->getObject();
    Call("facebookShareDialog", {o["name"], o["description"], o["link"], o["picture"]});
    _actionShare.reset();
    ClearLockLater(_timeout);
}

void OShareAndroid::OnStatus(const std::string& aCode, const std::string&) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (aCode.rfind("FB_", 0) == 0)
        OnFacebookEvent(aCode);
    else if (aCode == "TW_DIALOG_FINISHED" || aCode == "TW_DIALOG_CANCELED")
        OnTwitterDone();
    else if (aCode == "TW_DIALOG_FAILED")
        OnTwitterFailed();
}

void OShareAndroid::OnFacebookEvent(const std::string& aCode) {
    OGlobal::Unlock();
    if (aCode == "FB_LOGGED_IN") {
        if (!mFunctionSteck.empty()) {
            // Copied and removed before it runs, because the repeated share may add a new entry to
            // this queue.
            StackFunction call = mFunctionSteck.front();
            mFunctionSteck.pop_front();
            call.target(call.args);
        }
        OGlobal::Unlock();
    } else if (aCode == "FB_LOGIN_CANCELED" || aCode == "FB_LOGIN_FAILED") {
        OGlobal::Unlock();
        sendErrorMessage();
    } else if (aCode == "FB_LOGGED_OUT") {
        rt::trace("[Facebook] logged out");
    }
}

void OShareAndroid::DoShareByTwitter(const std::string& aMessage, const std::optional<std::string>& aImage) {
    if (!Supported()) return;
    OGlobal::Lock();
    if (aImage)
        Call("composeTweetWithImage", {aMessage, *aImage});
    else
        Call("composeTweet", {aMessage});
    // The lock and the watch run separately: input returns after 1000 ms even if no answer has
    // come.
    ClearLockLater(1000);
    iTwitterWatch.on_return = [this] { iTwitterWatch.limit(1000); };
    iTwitterWatch.on_time_limit = [this] { ShowTwitterAlert(); };
    // If the player has not left within 1000 ms, the alert appears. Leaving cancels that limit,
    // and the return sets a new one of 1000 ms, in which a finished or cancelled status stops the
    // watch.
    iTwitterWatch.start({.time_limit_ms = 1000, .leave_cancels_limit = true});
}

void OShareAndroid::ShowTwitterAlert() {
    ShowErrorAlert(MESSAGE_FAILED_TO_CONNECT_TO_TWITTER_TITLE, MESSAGE_FAILED_TO_CONNECT_TO_TWITTER_BODY);
}

void OShareAndroid::ShowErrorAlert(Text aTitle, Text aBody) {
    const std::string& lang = rt::Device::get().language;
    // With alerts available, the error callback waits until the player confirms; otherwise it runs
    // at once.
    if (tarnwick_internal::AlertAccess::isSupported())
        tarnwick_internal::AlertAccess::showAlertOK(Message(aTitle, lang), Message(aBody, lang),
                                                    [this] { sendErrorMessage(); });
    else
        sendErrorMessage();
}

void OShareAndroid::OnTwitterDone() {
    OGlobal::Unlock();
    // Stopping the watch keeps its time limit from showing the failure alert after an answer has
    // arrived.
    iTwitterWatch.stop();
}

void OShareAndroid::OnTwitterFailed() {
    // Unlocks and stops the watch first, so a failure shows one alert and not a second from the
    // time limit.
    OnTwitterDone();
    ShowTwitterAlert();
}

#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ENGINE/CORE/OShare.h"
#include "runtime/Extension.h"
#include "runtime/ReturnWatch.h"
#include "runtime/Runtime.h"
#include "runtime/SubscriptionGroup.h"

// The share back-end over the social-sharing extension (e-mail composer, tweet sheet,
// Facebook login and share dialog) and the Android share-sheet extension.
class OShareAndroid : public OShare {
public:
    static inline const std::string SOCIAL_EXTENSION_ID = "com.brenmoor.share.SocialSharing";
    static inline const std::string SHEET_EXTENSION_ID = "com.brenmoor.share.AndroidShare";

    enum Text {
        MESSAGE_FAILED_TO_CONNECT_TITLE,
        MESSAGE_FAILED_TO_CONNECT_BODY,
        MESSAGE_FAILED_TO_CONNECT_TO_TWITTER_TITLE,
        MESSAGE_FAILED_TO_CONNECT_TO_TWITTER_BODY
    };
    // The text for the device's language code, English when the code has none.
    static std::string Message(Text aText, const std::string& aLanguage);

    std::string _facebookAppId;
    std::shared_ptr<FacebookPost> _actionShare;
    int _timeout = 1000;
    rt::TimerId _timeoutID = 0;
    std::function<void()> mActiveCallBackError;
    std::function<void()> mActiveCallBackComplete;
    struct StackFunction {
        std::function<void(const rt::List&)> target;
        rt::List args;
    };
    std::deque<StackFunction> mFunctionSteck;

    ~OShareAndroid() override;

protected:
    void DoShareByEmail(const std::string& aSubject, const std::string& aBody,
                        const std::optional<std::string>& aImage) override;
    void DoShareByFacebook(const std::string& aAppId, std::shared_ptr<FacebookPost> aPost,
                           const std::string& aReadPermissions) override;
    void DoShareByAll(const std::string& aSubject, const std::string& aBody) override;
    void DoShareByTwitter(const std::string& aMessage, const std::optional<std::string>& aImage) override;

private:
    bool initExtension();
    bool Supported();
    rt::Value Call(const std::string& aFunction, const rt::List& aArgs = {});
    void OnStatus(const std::string& aCode, const std::string& aLevel);
    void OnFacebookEvent(const std::string& aCode);
    void OnTwitterDone();
    void OnTwitterFailed();
    void ClearLockLater(int aMs);
    void ShowTwitterAlert();
    // The alert in the device's language, whose closing runs the error path; without native
    // alerts the error path at once.
    void ShowErrorAlert(Text aTitle, Text aBody);
    void sendErrorMessage();

    std::shared_ptr<rt::ExtensionContext> iSocial;
    rt::Signal<const std::string&, const std::string&>::Id iStatusId = 0;
    rt::SubscriptionGroup iTimers;  // holds _timeoutID
    // The tweet's failure check: its time limit, cancelled when the tweet application takes
    // the screen and armed again when the player is back.
    rt::ReturnWatch iTwitterWatch;
};

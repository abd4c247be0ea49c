#pragma once
#include <memory>
#include <optional>
#include <string>

#include "ENGINE/FACEBOOK/FacebookPost.h"
#include "runtime/ReturnWatch.h"
#include "runtime/SubscriptionGroup.h"

// Facade of the share service over one back-end; also the base back-end, which can only
// open a mail link.
class OShare {
public:
    virtual ~OShare() = default;

    // Installs the back-end the first time; later calls are ignored.
    template <class T>
    static void init() {
        if (!_instanse) _instanse = std::make_shared<T>();
    }
    static OShare& instance();

    static void shareByEmail(const std::string& aSubject, const std::string& aBody,
                             const std::optional<std::string>& aImage = std::nullopt);
    static void shareByAll(const std::string& aSubject, const std::string& aBody);
    static void shareByFacebook(const std::string& aAppId, std::shared_ptr<FacebookPost> aPost,
                                const std::string& aReadPermissions = "basic_info");
    static void shareByTwitter(const std::string& aMessage, const std::optional<std::string>& aImage = std::nullopt);
    static void clear();

    // Drops the back-end and with it any pending lock watch (tests).
    static void Reset();

protected:
    virtual void DoShareByEmail(const std::string& aSubject, const std::string& aBody,
                                const std::optional<std::string>& aImage);
    virtual void DoShareByFacebook(const std::string&, std::shared_ptr<FacebookPost>, const std::string&) {}
    virtual void DoShareByAll(const std::string&, const std::string&) {}
    virtual void DoShareByTwitter(const std::string&, const std::optional<std::string>&) {}
    virtual void DoClear() {}

private:
    // The input lock of the e-mail and share-sheet shares: 1000 ms, or when another
    // application took the screen, until 200 ms after the player is back.
    static void LockWithReturnWatch();
    static inline std::shared_ptr<OShare> _instanse;
    rt::ReturnWatch iLockWatch;
    rt::SubscriptionGroup iLockRelease;
};

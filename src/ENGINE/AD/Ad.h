#pragma once
#include <optional>
#include <vector>

#include "ENGINE/AD/IAd.h"
#include "runtime/Geometry.h"

namespace ENGINE::AD {

// The base engine ad: records each show and holds its callback until the ad ends (KillAd,
// or the subclass's own end); draws nothing itself. A repeat delay keeps it from showing
// again too soon.
class Ad : public IAd {
public:
    explicit Ad(unsigned aDelay = 0);  // the repeat delay in seconds

    std::weak_ptr<rt::Container> iApp;  // where the ad draws (the application's ad layer)
    unsigned iDelay;                    // ms
    int iLastTime = -1;                 // the millisecond clock at the last show
    bool bInit = false;
    bool iShowState = false;
    Callback iCbfnAdFinished;
    std::optional<rt::Rect> iRect;
    std::string iLanguage;

    // Never shown, or at least iDelay ms since the last show.
    bool DelayComplete() const;
    // Drops the callback, ends a show in progress without calling it, keeps the container.
    void Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage = "en") override;
    void ShowPreGameAd(Callback aCallback) override { Show(std::move(aCallback)); }
    void ShowInterLevelAd(Callback aCallback) override { Show(std::move(aCallback)); }
    void ShowEndGameAd(Callback aCallback) override { Show(std::move(aCallback)); }
    // Ends a show in progress (its callback runs); nothing otherwise.
    void KillAd() override;
    std::optional<rt::Rect> getRect() const { return iRect; }

protected:
    void Show(Callback aCallback);
    // Clears the show state, then calls the held callback once and drops it.
    virtual void AdFinished();
};

// A cyclic list of ads of one kind.
class AdsList {
public:
    explicit AdsList(std::vector<std::shared_ptr<Ad>> aAds = {}) : iAds(std::move(aAds)) {}
    std::vector<std::shared_ptr<Ad>> iAds;
    int iCurIndex = 0;

    bool Valid() const { return !iAds.empty(); }
    void Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage = "en");
    const std::shared_ptr<Ad>& CurAd() const { return iAds[static_cast<size_t>(iCurIndex)]; }
    void NextAd() { iCurIndex = (iCurIndex + 1) % static_cast<int>(iAds.size()); }
    // Moves to the next ad whose delay has passed; false, back where it started, when none has.
    bool SetAd();
};

// Ads before the game, between levels and at the end, each kind from its own list.
class AdRotator {
public:
    explicit AdRotator(std::vector<std::shared_ptr<Ad>> aPreGameAds = {},
                       std::vector<std::shared_ptr<Ad>> aInterLevelAds = {},
                       std::vector<std::shared_ptr<Ad>> aEndGameAds = {});

    AdsList iPreGameAds, iInterLevelAds, iEndGameAds;
    std::shared_ptr<Ad> iCurPreGameAd, iCurInterLevelAd, iCurEndGameAd;
    std::string iLanguage = "en";

    void Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage = "en");
    // Shows the next ready ad of the kind; without one the callback runs at once.
    void ShowPreGameAd(IAd::Callback aCallback = nullptr);
    void ShowInterLevelAd(IAd::Callback aCallback = nullptr);
    void ShowEndGameAd(IAd::Callback aCallback = nullptr);
    // Ends the ad of that kind shown last; nothing before the first show of the kind.
    void KillPreGameAd();
    void KillInterLevelAd();
    void KillEndGameAd();
    std::optional<rt::Rect> getInterLevelRect() const;

private:
    using ShowOf = void (Ad::*)(IAd::Callback);
    static void Show(AdsList& aList, std::shared_ptr<Ad>& aCurrent, ShowOf aShow, IAd::Callback aCallback);
};

}  // namespace ENGINE::AD

/*
 * Shows engine ads in turn from three cyclic lists and hands control back through a callback. A
 * rotator call finds the next ad whose repeat delay has passed, remembers it as current, starts it
 * and moves the list on; the kill call of the same kind ends that remembered ad. The ad itself
 * holds the show state and the callback, so ending it is what runs the callback.
 */
#include "ENGINE/AD/Ad.h"

#include "runtime/Runtime.h"

namespace ENGINE::AD {

Ad::Ad(unsigned aDelay) : iDelay(aDelay * 1000) {}

bool Ad::DelayComplete() const {
    return iLastTime == -1 || static_cast<uint32_t>(rt::timer_since(iLastTime)) >= iDelay;
}

void Ad::Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage) {
    // Dropped first, so that KillAd below still runs a subclass's clean-up in AdFinished but calls
    // nobody back.
    iCbfnAdFinished = nullptr;
    KillAd();
    iLanguage = aLanguage;
    iApp = aApp;
    bInit = true;
}

void Ad::Show(Callback aCallback) {
    iLastTime = rt::getTimer();
    iShowState = true;
    iCbfnAdFinished = std::move(aCallback);
}

void Ad::KillAd() {
    if (iShowState) AdFinished();
}

void Ad::AdFinished() {
    iShowState = false;
    // Taken out before the call, because the callback may start another show of this ad and store
    // a new one; clearing the member afterwards would lose that.
    if (auto cb = std::move(iCbfnAdFinished)) {
        iCbfnAdFinished = nullptr;
        cb();
    }
}

void AdsList::Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage) {
    for (auto& ad : iAds)
        if (ad) ad->Init(aApp, aLanguage);
}

// Needs a list that is not empty. With three ads and index 1 it tries 1, 2 and 0, then gives up on
// coming back to 1; null entries are passed over.
bool AdsList::SetAd() {
    int start = iCurIndex;
    while (!CurAd() || !CurAd()->DelayComplete()) {
        NextAd();
        if (iCurIndex == start) return false;
    }
    return true;
}

AdRotator::AdRotator(std::vector<std::shared_ptr<Ad>> aPreGameAds, std::vector<std::shared_ptr<Ad>> aInterLevelAds,
                     std::vector<std::shared_ptr<Ad>> aEndGameAds)
    : iPreGameAds(std::move(aPreGameAds)),
      iInterLevelAds(std::move(aInterLevelAds)),
      iEndGameAds(std::move(aEndGameAds)) {}

void AdRotator::Init(const std::shared_ptr<rt::Container>& aApp, const std::string& aLanguage) {
    iLanguage = aLanguage;
    for (AdsList* list : {&iPreGameAds, &iInterLevelAds, &iEndGameAds})
        if (list->Valid()) list->Init(aApp, aLanguage);
}

void AdRotator::Show(AdsList& aList, std::shared_ptr<Ad>& aCurrent, ShowOf aShow, IAd::Callback aCallback) {
    if (aList.Valid() && aList.SetAd()) {
        aCurrent = aList.CurAd();
        (aCurrent.get()->*aShow)(std::move(aCallback));
        aList.NextAd();
        return;
    }
    if (aCallback) aCallback();
}

void AdRotator::ShowPreGameAd(IAd::Callback aCallback) {
    Show(iPreGameAds, iCurPreGameAd, &Ad::ShowPreGameAd, std::move(aCallback));
}
void AdRotator::ShowInterLevelAd(IAd::Callback aCallback) {
    Show(iInterLevelAds, iCurInterLevelAd, &Ad::ShowInterLevelAd, std::move(aCallback));
}
void AdRotator::ShowEndGameAd(IAd::Callback aCallback) {
    Show(iEndGameAds, iCurEndGameAd, &Ad::ShowEndGameAd, std::move(aCallback));
}

void AdRotator::KillPreGameAd() {
    if (iCurPreGameAd) iCurPreGameAd->KillAd();
}
void AdRotator::KillInterLevelAd() {
    if (iCurInterLevelAd) iCurInterLevelAd->KillAd();
}
void AdRotator::KillEndGameAd() {
    if (iCurEndGameAd) iCurEndGameAd->KillAd();
}

std::optional<rt::Rect> AdRotator::getInterLevelRect() const {
    return iCurInterLevelAd ? iCurInterLevelAd->getRect() : std::nullopt;
}

}  // namespace ENGINE::AD

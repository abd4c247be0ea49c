/*
 * Builds the shared partner objects on first use and takes them down on a reset, with the ad
 * manager's pointer as the mark that the set-up is done.
 */
#include "Partner.h"

#include "ENGINE/AD/BrenmoorAd/OBrenmoorAd.h"
#include "runtime/Browser.h"
#include "runtime/Reset.h"
#include "runtime/Settings.h"

namespace {
const rt::OnReset kReset([] { Partner::Reset(); });
}

void Partner::Init() {
    if (iAdManager.iObject) return;
    iGameAppId = rt::settings::get("store_id", "kiv.com.brenmoor.tollinger2hd");
    sGameStoreUrl = "https://" + rt::settings::host("store_web_host", "play.google.com", rt::settings::Port::allowed) +
                    "/store/apps/details?id=" + rt::percent_encode(iGameAppId);
    iFacebookAppId = rt::settings::get("facebook_app_id");
    iAdManager.iObject = new AD::AdManager(iGameAppId, AD_VERSION);
    iBrenmoorAd = std::make_shared<ENGINE::AD::OBrenmoorAd>(rt::Rect{0, 0, 800, 300});
    iAdRotator.iObject = new ENGINE::AD::AdRotator({}, {iBrenmoorAd}, {});
}

void Partner::Reset() {
    // The rotator goes before the ad it was given. Setting iAdManager's pointer to null below is
    // what lets the next Init build everything again.
    delete iAdRotator.iObject;
    iAdRotator.iObject = nullptr;
    iBrenmoorAd.reset();
    delete iAdManager.iObject;
    iAdManager.iObject = nullptr;
    iGameAppId.clear();
    sGameStoreUrl.clear();
    iFacebookAppId.clear();
}

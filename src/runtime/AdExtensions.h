#pragma once

// The calls and status events of the two advertising extensions, as the game's wrappers
// and the desktop stand-ins speak them. A status event's code is the event's name, its
// level the location (Chartboost) or the ad-unit id (AdMob) it concerns.
namespace rt::ads {

namespace chartboost {
inline constexpr const char* ID = "com.chartboost.ads";
// Calls.
inline constexpr const char* IS_ANDROID = "isAndroid";                  // () -> bool
inline constexpr const char* INIT = "init";                             // (null, app id, app signature)
inline constexpr const char* CACHE_INTERSTITIAL = "cacheInterstitial";  // (location)
inline constexpr const char* CACHE_REWARDED = "cacheRewardedVideo";     // (location)
inline constexpr const char* SHOW_INTERSTITIAL = "showInterstitial";    // (location)
inline constexpr const char* SHOW_REWARDED = "showRewardedVideo";       // (location)
// Events.
inline constexpr const char* INTERSTITIAL_CACHED = "didCacheInterstitial";
inline constexpr const char* INTERSTITIAL_FAILED = "didFailToLoadInterstitial";
inline constexpr const char* INTERSTITIAL_CLOSED = "didCloseInterstitial";
inline constexpr const char* INTERSTITIAL_DISMISSED = "didDismissInterstitial";
inline constexpr const char* REWARDED_CACHED = "didCacheRewardedVideo";
inline constexpr const char* REWARDED_FAILED = "didFailToLoadRewardedVideo";
inline constexpr const char* REWARDED_CLOSED = "didCloseRewardedVideo";
inline constexpr const char* REWARDED_DISMISSED = "didDismissRewardedVideo";
}  // namespace chartboost

namespace admob {
inline constexpr const char* ID = "com.google.ads.admob";
// Calls.
inline constexpr const char* IS_SUPPORTED = "isSupported";                // () -> bool
inline constexpr const char* INIT = "init";                               // (application id)
inline constexpr const char* SET_TRACE = "setTrace";                      // (bool)
inline constexpr const char* LOAD_INTERSTITIAL = "loadInterstitial";      // (ad-unit id)
inline constexpr const char* LOAD_REWARDED = "loadRewardedVideo";         // (ad-unit id)
inline constexpr const char* INTERSTITIAL_READY = "isInterstitialReady";  // () -> bool
inline constexpr const char* REWARDED_READY = "isRewardedVideoReady";     // () -> bool
inline constexpr const char* SHOW_INTERSTITIAL = "showInterstitial";      // ()
inline constexpr const char* SHOW_REWARDED = "showRewardedVideo";         // ()
// Events.
inline constexpr const char* INTERSTITIAL_RECEIVED = "onInterstitialReceived";
inline constexpr const char* INTERSTITIAL_FAILED = "onInterstitialFailedToLoad";
inline constexpr const char* INTERSTITIAL_DISMISSED = "onInterstitialDismissed";
inline constexpr const char* VIDEO_RECEIVED = "onRewardedVideoReceived";
inline constexpr const char* VIDEO_FAILED = "onRewardedVideoFailedToLoad";
inline constexpr const char* VIDEO_CLOSED = "onRewardedVideoClosed";
inline constexpr const char* VIDEO_COMPLETED = "onRewardedVideoCompleted";
inline constexpr const char* VIDEO_REWARDED = "onRewardedVideoRewarded";
}  // namespace admob

}  // namespace rt::ads

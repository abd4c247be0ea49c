/*
 * Numbers the outcomes of starting, loading and showing an ad. Codes must not be negative, because
 * AdsWrapper::OnStatus only traces an event mapped below zero.
 */
#pragma once

namespace AD {

// Event codes that the extension wrappers report to their adapter.
struct AdStates {
    static constexpr double S3E_HTML5_ADS_INIT_FAIL = 0;
    static constexpr double S3E_HTML5_ADS_INIT_SUCCESS = 1;
    static constexpr double S3E_HTML5_ADS_AD_ISNT_AVAILABLE = 2;
    static constexpr double S3E_HTML5_ADS_AD_IS_AVAILABLE = 3;
    // Also reported when a load call throws, not just a show call.
    static constexpr double S3E_HTML5_ADS_AD_STARTING_FAIL = 4;
    static constexpr double S3E_HTML5_ADS_AD_STARTING_SUCCESS = 5;
    static constexpr double S3E_HTML5_ADS_AD_SERVING_INTERRUPTED = 6;
    static constexpr double S3E_HTML5_ADS_AD_IS_SHOWN_SUCCESSFULLY = 7;
    static constexpr double S3E_HTML5_ADS_AD_WAS_CLICKED = 8;
    static constexpr double S3E_HTML5_ADS_IDLE = 9;
};

}  // namespace AD

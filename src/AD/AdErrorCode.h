#pragma once

namespace AD {

// The codes with which a show request ends.
struct AdErrorCode {
    static constexpr double AD_ERROR_NONE = 0;                 // shown and closed or dismissed
    static constexpr double AD_ERROR_SKIP = 1;                 // a running show was killed
    static constexpr double AD_ERROR_NOT_FOUND = 2;            // no adapter, or no ad to show
    static constexpr double AD_ERROR_PLACEMENT_NOT_FOUND = 3;  // no such placement, or no channel drawn
    static constexpr double AD_ERROR_NOT_READY = 4;            // the show conditions are not met
    static constexpr double AD_ERROR_USER_CANCELED = 5;
    static constexpr double AD_ERROR_INIT_FAILED = 6;  // the network failed to start
    static constexpr double AD_ERROR_UNKNOWN = 7;      // the load failed, the adapter was busy, or no answer came
};

}  // namespace AD

#pragma once

namespace AD {

// States of a provider of the ad configuration.
struct IAdProviderState {
    static constexpr double IAD_PROVIDER_STATE_IDLE = 0;
    static constexpr double IAD_PROVIDER_STATE_INIT = 1;
    static constexpr double IAD_PROVIDER_STATE_INIT_SUCCESS = 2;
    static constexpr double IAD_PROVIDER_STATE_INIT_ERROR = 3;
    static constexpr double IAD_PROVIDER_STATE_NOT_NEDED = 4;
};

}  // namespace AD

/*
 * Names the numbers an ad channel's state can take, as doubles like the state field of IAdChannel,
 * which starts at IAD_CHANNEL_STATE_IDLE; errors in loading, showing and provider start each have
 * their own value.
 */
#pragma once

namespace AD {

struct IAdChannelState {
    static constexpr double IAD_CHANNEL_STATE_IDLE = 0;
    static constexpr double IAD_CHANNEL_STATE_LOAD = 1;
    static constexpr double IAD_CHANNEL_STATE_LOAD_WAIT_SUCCESS = 2;
    static constexpr double IAD_CHANNEL_STATE_LOAD_SUCCESS = 3;
    static constexpr double IAD_CHANNEL_STATE_LOAD_ERROR = 4;
    static constexpr double IAD_CHANNEL_STATE_SHOW = 5;
    static constexpr double IAD_CHANNEL_STATE_SHOW_SUCCESS = 6;
    static constexpr double IAD_CHANNEL_STATE_SHOW_ERROR = 7;
    static constexpr double IAD_CHANNEL_STATE_PROVIDER_INIT_ERROR = 8;
};

}  // namespace AD

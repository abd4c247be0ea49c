#pragma once

namespace AD {

// States of a placement: it waits for its show conditions, is ready to show, or is out for
// the rest of the run.
struct IAdPlacementlState {
    static constexpr double IAD_PLACEMENT_STATE_IDLE = 0;
    static constexpr double IAD_PLACEMENT_STATE_LOAD = 1;
    static constexpr double IAD_PLACEMENT_STATE_WAIT_TIME = 2;
    static constexpr double IAD_PLACEMENT_STATE_LOAD_SUCCESS = 3;
    static constexpr double IAD_PLACEMENT_STATE_LOAD_ERROR = 4;
    static constexpr double IAD_PLACEMENT_STATE_SHOW = 5;
    static constexpr double IAD_PLACEMENT_STATE_NOT_SHOW = 6;
};

}  // namespace AD

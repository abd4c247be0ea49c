#pragma once
#include <string>

#include "AD/IAdChannelState.h"
#include "runtime/Value.h"

namespace AD {

// One channel of a placement: which provider serves it, and with what weight.
struct IAdChannel {
    std::string name;       // the provider
    double id = 0;          // unique within the run
    double configProb = 0;  // the configured weight
    double curProb = 0;     // the share in percent, computed before each show
    rt::Value params;       // the configuration entry with the three keys the manager adds
    double state = IAdChannelState::IAD_CHANNEL_STATE_IDLE;
    double tm = 0;
    double loadDelay = 0;  // start_show_delay; nothing depends on it
};

}  // namespace AD

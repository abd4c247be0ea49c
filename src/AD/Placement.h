#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AD/IAdChannel.h"
#include "AD/IAdPlacementlState.h"
#include "AD/PlacementType.h"

namespace AD {

// A place where the game asks for an ad, with the conditions on when one may show.
struct Placement {
    std::string name;
    double type = PlacementType::PLACEMENT_TYPE_INTERSTITIAL;
    double state = IAdPlacementlState::IAD_PLACEMENT_STATE_WAIT_TIME;
    std::vector<std::shared_ptr<IAdChannel>> channels;
    double startSession = 0;                // first run number that may show
    double startGameplayTime = 0;           // seconds of running time over all runs
    double startGameplayTimeInSession = 0;  // seconds of running time in this run
    double showInterval = 0;                // least seconds between two shows; 0 = no limit
    double showNumsPerDay = -1;             // most shows a day; -1 = no limit
    std::string startTime, endTime;         // date-time bounds; empty = none
    double tm = 0;
};

}  // namespace AD

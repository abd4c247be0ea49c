/*
 * Translates between the configuration's placement names and the PlacementType numbers by
 * searching one table in both directions.
 */
#include "AD/PlacementTypeConverter.h"

#include <utility>

#include "AD/PlacementType.h"

namespace AD {

namespace {
// Both lookups read this table, so a new kind needs one row here. The names must match exactly,
// case included: "rewarded" gives 3, but "Rewarded" gives PLACEMENT_TYPE_UNKNOWN. That value has
// no row, which is why byType falls through to "unknown" for it.
const std::pair<const char*, double> kNames[] = {
    {"banner_top", PlacementType::PLACEMENT_TYPE_BANNER_TOP},
    {"banner_bottom", PlacementType::PLACEMENT_TYPE_BANNER_BOTTOM},
    {"interstitial", PlacementType::PLACEMENT_TYPE_INTERSTITIAL},
    {"rewarded", PlacementType::PLACEMENT_TYPE_REWARDED_VIDEO},
    {"video", PlacementType::PLACEMENT_TYPE_VIDEO},
    {"more_apps", PlacementType::PLACEMENT_TYPE_MORE_APPS},
    {"task_install", PlacementType::PLACEMENT_TYPE_TASK_INSTALL},
    {"logo_url", PlacementType::PLACEMENT_TYPE_LOGO},
    {"store_buttons", PlacementType::PLACEMENT_TYPE_STORE_BUTTON},
};
}  // namespace

double PlacementTypeConverter::byName(const std::string& name) {
    for (auto& [n, type] : kNames)
        if (name == n) return type;
    return PlacementType::PLACEMENT_TYPE_UNKNOWN;
}

std::string PlacementTypeConverter::byType(double type) {
    for (auto& [n, t] : kNames)
        if (type == t) return n;
    return "unknown";
}

}  // namespace AD

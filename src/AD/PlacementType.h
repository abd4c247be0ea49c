/*
 * Numbers the kinds of placement as doubles, the form in which Placement stores its type.
 * PlacementTypeConverter ties the values 0 to 8 to configuration names, while 100 is what it
 * returns for a name it does not know.
 */
#pragma once

namespace AD {

// Kinds of placement; only interstitials (2) and rewarded videos (3) can be shown.
struct PlacementType {
    static constexpr double PLACEMENT_TYPE_BANNER_TOP = 0;
    static constexpr double PLACEMENT_TYPE_BANNER_BOTTOM = 1;
    static constexpr double PLACEMENT_TYPE_INTERSTITIAL = 2;
    static constexpr double PLACEMENT_TYPE_REWARDED_VIDEO = 3;
    static constexpr double PLACEMENT_TYPE_VIDEO = 4;
    static constexpr double PLACEMENT_TYPE_MORE_APPS = 5;
    static constexpr double PLACEMENT_TYPE_TASK_INSTALL = 6;
    static constexpr double PLACEMENT_TYPE_LOGO = 7;
    static constexpr double PLACEMENT_TYPE_STORE_BUTTON = 8;
    static constexpr double PLACEMENT_TYPE_UNKNOWN = 100;
};

}  // namespace AD

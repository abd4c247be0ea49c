#pragma once
#include <string>

namespace AD {

// Placement types by the names the configuration gives them.
class PlacementTypeConverter {
public:
    // PLACEMENT_TYPE_UNKNOWN for any other name, the empty one included.
    static double byName(const std::string& name);
    // "unknown" for any other value.
    static std::string byType(double type);
};

}  // namespace AD

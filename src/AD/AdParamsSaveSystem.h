#pragma once
#include <map>
#include <string>

namespace AD {

// The ad counters: text keys to numbers, kept in memory and written, when flushed, as the
// property iData of the local shared object "AdConfig_" + application id.
class AdParamsSaveSystem {
public:
    explicit AdParamsSaveSystem(std::string aAppName);

    // Takes the stored map (an empty one when there is none or it cannot be read).
    void LoadCache();
    // Writes the map; true only when it reached the disk.
    bool SaveCache();
    // The value; a missing key is first set to the default.
    double getObjectData(const std::string& aName, double aDefaultVaue);
    void setObjectData(const std::string& aName, double aVaue);

    const std::map<std::string, double>& Data() const { return iData; }
    std::string ObjectName() const { return "AdConfig_" + iAppName; }

private:
    std::string iAppName;
    std::map<std::string, double> iData;
};

}  // namespace AD

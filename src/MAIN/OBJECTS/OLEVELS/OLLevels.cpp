#include "MAIN/OBJECTS/OLEVELS/OLLevels.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kBaseTime = 300;
constexpr int kMinTime = 60;

// The level of a picture, 0 to count - 1; a negative level counts from the end.
int wrap(int aLevel, int count) { return ((aLevel % count) + count) % count; }
}  // namespace

const rt::Value OLLevels::iLevelList = [] {
    rt::List entries;
    for (int i = 0; i < 10; ++i) entries.push_back(rt::Value::list({i, kBaseTime}));
    return rt::Value::list_of(std::move(entries));
}();

int OLLevels::LevelCount() { return static_cast<int>(iLevelList.size()); }

rt::Value OLLevels::_LevelList(int aLevel) { return iLevelList[wrap(aLevel, LevelCount())]; }

int OLLevels::LevelTime(int aLevel) {
    // 64-bit, so that a very high level cannot wrap the subtraction past the floor.
    int64_t cycle = std::max(aLevel, 0) / 10;
    int64_t t = _LevelList(aLevel)[1].as_int(kBaseTime) - static_cast<int64_t>(iTimeLevelDecrement) * cycle;
    return static_cast<int>(std::max<int64_t>(t, kMinTime));
}

#pragma once
#include "runtime/Value.h"

// The level list: one entry per picture, [picture index, base time in seconds].
class OLLevels {
public:
    OLLevels() = delete;

    // The number of entries: 10.
    static int LevelCount();
    // The entry of aLevel modulo 10.
    static rt::Value _LevelList(int aLevel);
    // Seconds by which the level time shrinks with each cycle of ten levels.
    static constexpr int iTimeLevelDecrement = 60;
    // Seconds of a level: its base time minus iTimeLevelDecrement per cycle, at least 60.
    static int LevelTime(int aLevel);

private:
    static const rt::Value iLevelList;
};

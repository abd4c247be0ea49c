#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "runtime/Value.h"

// The images that particles show, one list for the whole run, replaced by each build:
// rendered here once, shown by the particles without rendering. A flying number keeps the
// pixels of its image, so a new list never takes them from a number still in flight.
class CPrototypeFactory {
public:
    CPrototypeFactory() = delete;

    // After _createDigitParticleBitmaps: row v - 1 (a list) holds the number v in each
    // colour variant, OBitmap values. After _createParticleBitmaps: OBitmap values, one per
    // colour.
    static inline rt::Value aParticles = rt::Value::list();

    // The numbers 1 to aNumValues of the game font at size 60, centred on their origin, each
    // in iColorsCount flat colours (UI::cColorsParticles, cycled), at device resolution.
    static void _createDigitParticleBitmaps(int iColorsCount, int aNumValues);
    // The falling-particle art through the gel effect in the gel colours UI::iGameColor.
    static void _createParticleBitmaps(int iColorsCount);

    // A new image showing entry (aColor mod the list's length) of a prototype list (a row of
    // the numbers, or the single images), its pixels shared; null when there is none.
    static std::shared_ptr<OBitmap> Copy(const rt::Value& aList, int aColor);

    static void Reset();
};

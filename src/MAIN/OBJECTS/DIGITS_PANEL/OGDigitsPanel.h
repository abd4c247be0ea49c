#pragma once
#include <memory>
#include <vector>

#include "ENGINE/DISPLAY/OSprite.h"
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigit.h"
#include "runtime/Value.h"

class CParticleContainer;

// The numbers still to find: one cell per entry of a level's target list, in list order on
// a grid of ceil(sqrt(N)) columns within aWidth x aHeight design units. A find takes its
// cell away and the others keep their places, so the gaps show what is found.
class OGDigitsPanel : public OSprite {
public:
    int iCount = 0;
    int iColumns = 0, iRows = 0;
    int iCellWidth = 0, iCellHeight = 0;
    int iSizeFont = 0;
    // The cell of each list index; null once removed.
    std::vector<std::shared_ptr<OGDigit>> iDigits;
    // With the effect flag, a removal also flies the cell's number from this layer.
    std::shared_ptr<CParticleContainer> iParticles;

    // aNumbers: the level's [number, child name] pairs. An empty list gives no cells.
    explicit OGDigitsPanel(const rt::Value& aNumbers, bool aEffect = true, double aWidth = 170, double aHeight = 120);

    // Takes the cell of that list index out of view; a removed or unknown index is ignored.
    void RemoveDigit(int aDigitInd);
    void Free() override;
};

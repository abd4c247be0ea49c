/*
 * Lays a level's target numbers out as a grid of text cells and takes them away one by one. A
 * cell's place in iDigits stays its index in the level's list, because a removal empties the slot
 * instead of erasing it. With the effect flag, a removal also hands the number to a particle
 * layer, which is added last.
 */
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigitsPanel.h"

#include <algorithm>
#include <cmath>

#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "UI.h"

OGDigitsPanel::OGDigitsPanel(const rt::Value& aNumbers, bool aEffect, double aWidth, double aHeight) {
    mouse_children = false;
    iCount = static_cast<int>(aNumbers.size());
    if (iCount > 0) {
        // Seven numbers give 3 columns and 3 rows; in 170 x 120 the cells are 170 / 4 = 42 by 120
        // / 4 = 30 and the font size is 28.
        iColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(iCount))));
        iRows = (iCount + iColumns - 1) / iColumns;
        iCellWidth = static_cast<int>(aWidth / (iColumns + 1));
        iCellHeight = static_cast<int>(aHeight / (iRows + 1));
        iSizeFont = std::min(iCellWidth, iCellHeight) - 2;
    }
    const rt::Value& colors = UI::cColors;
    // Keeps the modulo below from dividing by zero when the colour list is empty.
    int ncolors = std::max<int>(1, static_cast<int>(colors.size()));
    for (int i = 0; i < iCount; ++i) {
        auto cell = std::make_shared<OGDigit>(aNumbers[i][0].as_int(), iSizeFont, colors[i % ncolors].as_int());
        cell->Pos((i % iColumns + 1) * iCellWidth, (i / iColumns + 1) * iCellHeight);
        add_child(cell);
        iDigits.push_back(cell);
    }
    if (aEffect) {
        iParticles = std::make_shared<CParticleContainer>();
        add_child(iParticles);
    }
}

void OGDigitsPanel::RemoveDigit(int aDigitInd) {
    if (aDigitInd < 0 || aDigitInd >= static_cast<int>(iDigits.size()) || !iDigits[aDigitInd]) return;
    // The local pointer keeps the cell alive for the particles and Free after its slot is emptied.
    auto cell = std::move(iDigits[aDigitInd]);
    iDigits[aDigitInd].reset();
    if (iParticles)
        for (int c = 0; c < 7; ++c)
            iParticles->addSimpleDigitParticle(cell->iValue, c, static_cast<int>(cell->iX), static_cast<int>(cell->iY),
                                               1);
    remove_child(cell);
    cell->Free();
}

void OGDigitsPanel::Free() {
    if (iParticles) {
        remove_child(iParticles);
        iParticles->Free();
        iParticles.reset();
    }
    while (num_children() > 0) remove_child_at(0);
    for (auto& cell : iDigits)
        if (cell) cell->Free();
    iDigits.clear();
    OSprite::Free();
}

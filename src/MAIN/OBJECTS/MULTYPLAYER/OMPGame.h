#pragma once
#include <memory>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "MAIN/OBJECTS/DIGITS_PANEL/OGDigitsPanel.h"
#include "runtime/Value.h"

// The ghost opponent's small board beside the field: a frame and a numbers panel of the
// level's targets, from which the replay takes the numbers the opponent found, 100 points
// each. Its state tells whether the opponent still plays, completed or failed.
class OMPGame : public OSprite {
public:
    static constexpr int comSelectNumber = 0;
    static constexpr int comLevelComplete = 1;
    static constexpr int comLevelFailed = 2;
    static constexpr int stStart = 0;
    static constexpr int stLevelComplite = 1;
    static constexpr int stLevelFailed = 2;

    int iState = stStart;
    int iScore = 0;
    std::shared_ptr<OBitmap> iBorder;
    std::shared_ptr<OGDigitsPanel> iDigitsPanel;

    // aNumbers: the level's [number, child name] pairs.
    explicit OMPGame(const rt::Value& aNumbers);

    int State() const { return iState; }
    void State(int aState) { iState = aState; }
    int Score() const { return iScore; }
    bool Win() const { return iState == stLevelComplite; }
    // The number count of the level's list.
    int Count() const { return iCount; }
    // Whether the cell of that list index is still on the board.
    bool Has(int aIndex) const;

    void ClickOnNumber(int aIndex, int aDelta);
    void LevelComplete() { iState = stLevelComplite; }
    void LevelFailed() { iState = stLevelFailed; }
    void Free() override;

private:
    int iCount = 0;
};

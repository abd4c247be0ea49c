#pragma once
#include "runtime/Value.h"

// The levels carried by the program: ten pictures and the demonstration's small level.
//
// A level record is a list read by position: [0] the target clip, [1] the picture, [2] the
// target list of [number, child name] pairs. The list order is the targets' identity (play
// records and the numbers panels use the index), so it is fixed.
//
// The clip and the picture are asset references, records of
//   "asset"  the asset's name ("Level_1_QV2", "picture1.jpg"),
//   "symbol" the symbol of a vector asset ("Masks"), whose children are the target shapes,
//   "path"   the file in the package directory ("levels/Level_1_QV2.svg").
class OEmbedsLevels {
public:
    OEmbedsLevels() = delete;

    static const rt::Value MasksLevel1, MasksLevel2, MasksLevel3, MasksLevel4, MasksLevel5, MasksLevel6, MasksLevel7,
        MasksLevel8, MasksLevel9, MasksLevel10;
    static const rt::Value PictureLevel1, PictureLevel2, PictureLevel3, PictureLevel4, PictureLevel5, PictureLevel6,
        PictureLevel7, PictureLevel8, PictureLevel9, PictureLevel10;
    static const rt::Value iPicturesListLevel1, iPicturesListLevel2, iPicturesListLevel3, iPicturesListLevel4,
        iPicturesListLevel5, iPicturesListLevel6, iPicturesListLevel7, iPicturesListLevel8, iPicturesListLevel9,
        iPicturesListLevel10;
    // The ten level records; record i serves every level whose number modulo 10 is i.
    static const rt::Value LEVELS;

    static const rt::Value MasksDemo, PictureDemo, iPicturesListDemo;
    static const rt::Value iDataDemo;
};

/*
 * Builds the level tables as constant values during static initialization, loading no asset. The
 * helpers clip and picture make the references, targets makes the number and name pairs, and level
 * joins the three into one record. Definitions in one source file are initialized from top to
 * bottom, so the masks, pictures and target lists must stay above LEVELS and iDataDemo, which read
 * them. For the same reason no static initializer of another source file can rely on these values
 * being ready.
 */
#include "MAIN/OBJECTS/OLEVELS/OEmbedsLevels.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace {

// The name comes without its extension, which is added only to the path.
rt::Value clip(const std::string& asset) {
    return rt::Value::record({{"asset", asset}, {"symbol", "Masks"}, {"path", "levels/" + asset + ".svg"}});
}

// Here the name already has its extension, so it serves unchanged in both fields: "picture1.jpg"
// gives the path "levels/picture1.jpg".
rt::Value picture(const std::string& file) { return rt::Value::record({{"asset", file}, {"path", "levels/" + file}}); }

// Numbers 1 to 40 in ascending order; a number hidden twice has its second shape ("n8a")
// right after its first; `four` is the child name of number 4.
rt::Value targets(std::initializer_list<int> twice, const char* four) {
    // A second shape shifts every later index by one, so an index is not simply the number minus
    // 1. With twice = {8}, index 7 is [8, "n8"], index 8 is [8, "n8a"] and number 9 is at index 9,
    // 41 entries in all.
    rt::List list;
    for (int n = 1; n <= 40; ++n) {
        std::string name = n == 4 ? std::string(four) : "n" + std::to_string(n);
        list.push_back(rt::Value::list({n, name}));
        // The order inside twice does not matter, and a value outside 1 to 40 adds nothing. The
        // second name is always made from the number, so `four` has no effect on it.
        if (std::find(twice.begin(), twice.end(), n) != twice.end())
            list.push_back(rt::Value::list({n, "n" + std::to_string(n) + "a"}));
    }
    return rt::Value::list_of(std::move(list));
}

rt::Value level(const rt::Value& masks, const rt::Value& picture, const rt::Value& list) {
    return rt::Value::list({masks, picture, list});
}

}  // namespace

const rt::Value OEmbedsLevels::MasksLevel1 = clip("Level_1_QV2");
const rt::Value OEmbedsLevels::MasksLevel2 = clip("Level_2_QV2");
const rt::Value OEmbedsLevels::MasksLevel3 = clip("Level_3_QV2");
const rt::Value OEmbedsLevels::MasksLevel4 = clip("Level_4_QV2");
const rt::Value OEmbedsLevels::MasksLevel5 = clip("Level_5_QV2");
const rt::Value OEmbedsLevels::MasksLevel6 = clip("Level_6_QV2");
const rt::Value OEmbedsLevels::MasksLevel7 = clip("Level_7_QV2");
const rt::Value OEmbedsLevels::MasksLevel8 = clip("Level_8_QV2");
const rt::Value OEmbedsLevels::MasksLevel9 = clip("Level_9_QV2");
const rt::Value OEmbedsLevels::MasksLevel10 = clip("Level_10_QV2");

const rt::Value OEmbedsLevels::PictureLevel1 = picture("picture1.jpg");
const rt::Value OEmbedsLevels::PictureLevel2 = picture("picture2.jpg");
const rt::Value OEmbedsLevels::PictureLevel3 = picture("picture3.jpg");
const rt::Value OEmbedsLevels::PictureLevel4 = picture("picture4.jpg");
const rt::Value OEmbedsLevels::PictureLevel5 = picture("picture5.jpg");
const rt::Value OEmbedsLevels::PictureLevel6 = picture("picture6.jpg");
const rt::Value OEmbedsLevels::PictureLevel7 = picture("picture7.jpg");
const rt::Value OEmbedsLevels::PictureLevel8 = picture("picture8.jpg");
const rt::Value OEmbedsLevels::PictureLevel9 = picture("picture9.jpg");
const rt::Value OEmbedsLevels::PictureLevel10 = picture("picture10.jpg");

// Number 4 is called "n4" in levels 1 to 3, "n4b" in level 4 and "n4bv" from level 5 on. Lists run
// to 40 entries plus one for each doubled number: 41 here, 42 for level 3, 40 for level 4.
const rt::Value OEmbedsLevels::iPicturesListLevel1 = targets({8}, "n4");
const rt::Value OEmbedsLevels::iPicturesListLevel2 = targets({14}, "n4");
const rt::Value OEmbedsLevels::iPicturesListLevel3 = targets({1, 5}, "n4");
const rt::Value OEmbedsLevels::iPicturesListLevel4 = targets({}, "n4b");
const rt::Value OEmbedsLevels::iPicturesListLevel5 = targets({18, 39}, "n4bv");
const rt::Value OEmbedsLevels::iPicturesListLevel6 = targets({}, "n4bv");
const rt::Value OEmbedsLevels::iPicturesListLevel7 = targets({2}, "n4bv");
const rt::Value OEmbedsLevels::iPicturesListLevel8 = targets({13, 35}, "n4bv");
const rt::Value OEmbedsLevels::iPicturesListLevel9 = targets({31}, "n4bv");
const rt::Value OEmbedsLevels::iPicturesListLevel10 = targets({}, "n4bv");

// The names count from 1 but the positions from 0: LEVELS[0] holds MasksLevel1 and LEVELS[9] holds
// MasksLevel10. Moving a row would give its level number another picture.
const rt::Value OEmbedsLevels::LEVELS = rt::Value::list({
    level(MasksLevel1, PictureLevel1, iPicturesListLevel1),
    level(MasksLevel2, PictureLevel2, iPicturesListLevel2),
    level(MasksLevel3, PictureLevel3, iPicturesListLevel3),
    level(MasksLevel4, PictureLevel4, iPicturesListLevel4),
    level(MasksLevel5, PictureLevel5, iPicturesListLevel5),
    level(MasksLevel6, PictureLevel6, iPicturesListLevel6),
    level(MasksLevel7, PictureLevel7, iPicturesListLevel7),
    level(MasksLevel8, PictureLevel8, iPicturesListLevel8),
    level(MasksLevel9, PictureLevel9, iPicturesListLevel9),
    level(MasksLevel10, PictureLevel10, iPicturesListLevel10),
});

const rt::Value OEmbedsLevels::MasksDemo = clip("Level_0");
const rt::Value OEmbedsLevels::PictureDemo = picture("intro1200.jpg");
// Written out by hand because targets always runs to 40, while the demonstration has five numbers
// and no second shapes.
const rt::Value OEmbedsLevels::iPicturesListDemo = rt::Value::list({
    rt::Value::list({1, "n1"}),
    rt::Value::list({2, "n2"}),
    rt::Value::list({3, "n3"}),
    rt::Value::list({4, "n4"}),
    rt::Value::list({5, "n5"}),
});
// Has the same three positions as an entry of LEVELS, so code that reads one can read the other.
const rt::Value OEmbedsLevels::iDataDemo = level(MasksDemo, PictureDemo, iPicturesListDemo);

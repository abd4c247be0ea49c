/*
 * Renders the particle images into aParticles and hands out copies of them. The two builds store
 * different shapes, rows of images or one flat list, and each replaces the other, so only the
 * particle kind that matches the latest build finds its image. Flying numbers pass Copy one row,
 * falling particles pass the whole list; a mismatch ends in null, which the particle reports
 * through HasImage.
 */
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"

#include <string>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "GL.h"
#include "UI.h"
#include "runtime/Reset.h"

namespace {
const rt::OnReset kReset([] { CPrototypeFactory::Reset(); });

rt::Value L(std::initializer_list<rt::Value> aItems) { return rt::Value::list(aItems); }

// A holder with the node moved so that its bounds' centre lies on the holder's origin.
std::shared_ptr<rt::Container> Centred(const rt::NodePtr& aNode) {
    auto holder = std::make_shared<rt::Container>();
    if (!aNode) return holder;
    rt::Rect b = aNode->bounds_in_parent();
    // The bounds already include the node's position, so the offset is subtracted, not assigned:
    // bounds from 10 with width 40 have their centre at 30, and x drops by 30.
    aNode->x -= b.x + b.width / 2;
    aNode->y -= b.y + b.height / 2;
    holder->add_child(aNode);
    return holder;
}
}  // namespace

std::shared_ptr<OBitmap> CPrototypeFactory::Copy(const rt::Value& aList, int aColor) {
    int n = aList.is_list() ? static_cast<int>(aList.size()) : 0;
    if (n == 0) return nullptr;
    // Adding n before the second modulo keeps negative colours in range: with n = 5, colour 7
    // gives entry 2 and -1 gives entry 4.
    auto prototype = aList[((aColor % n) + n) % n].as<OBitmap>();
    if (!prototype) return nullptr;
    auto image = std::make_shared<OBitmap>();
    image->CopyFrom(*prototype);
    return image;
}

void CPrototypeFactory::Reset() { aParticles = rt::Value::list(); }

void CPrototypeFactory::_createDigitParticleBitmaps(int iColorsCount, int aNumValues) {
    rt::Value rows = rt::Value::list();
    const rt::Value& colors = UI::cColorsParticles;
    for (int v = 1; v <= aNumValues; ++v) {
        rt::NodePtr text =
            ODisplay::SpriteText(L({rt::fn_of(&ODisplay::SpriteText), UI::OFont, 60, 0, std::to_string(v)})).as_node();
        auto centred = Centred(text);
        rt::Value row = rt::Value::list();
        for (int j = 0; j < iColorsCount; ++j) {
            // The one centred holder serves every tint of this number. The colour list must not be
            // empty, as its size is the divisor.
            rt::Value tinted = GL::MakeColorSprite(L({centred, colors[j % static_cast<int>(colors.size())]}));
            row.push(OBitmap::MakeTmp(tinted, 1));
        }
        rows.push(row);
    }
    // Assigned only when complete, so the old list stays readable during the build.
    aParticles = rows;
}

void CPrototypeFactory::_createParticleBitmaps(int iColorsCount) {
    GL::Init();
    rt::Value list = rt::Value::list();
    const rt::Value& colors = UI::iGameColor;
    for (int i = 0; i < iColorsCount; ++i) {
        auto art = Centred(ODisplay::SpriteLib(L({rt::fn_of(&ODisplay::SpriteLib), UI::FallParticle})).as_node());
        rt::Value sprite = L({rt::fn_of(&ODisplay::SpriteLib), art});
        list.push(ODisplay::OBitmapMake(L({rt::fn_of(&ODisplay::OBitmapMake), sprite, 1, "GEL",
                                           colors[i % static_cast<int>(colors.size())], "text 30", 1, 0, 0})));
    }
    aParticles = list;
}

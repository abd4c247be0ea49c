/*
 * Keeps a sprite's position in design units and derives the stage position from it with
 * OGlobal::Scale; sizes are divided by the same factor. Building and teardown both recurse: Make
 * calls the factory inside each child descriptor, and Free empties nested containers before they
 * are detached.
 */
#include "ENGINE/DISPLAY/OSprite.h"

#include "ENGINE/CORE/OGlobal.h"
#include "runtime/Trace.h"

void OSprite::prX(double aX) {
    iX = aX;
    x = aX * OGlobal::Scale;
}

void OSprite::prY(double aY) {
    iY = aY;
    y = aY * OGlobal::Scale;
}

double OSprite::prWidth() const { return width() / OGlobal::Scale; }
double OSprite::prHeight() const { return height() / OGlobal::Scale; }

// The scale is applied when a position is set: iX = 100 at Scale 1.5 stores x = 150.
void OSprite::Pos(double aX, double aY) {
    iX = aX;
    iY = aY;
    x = aX * OGlobal::Scale;
    y = aY * OGlobal::Scale;
}

void OSprite::EmptyContainer(rt::Container& aContainer) {
    while (aContainer.num_children() > 0) {
        rt::NodePtr child = aContainer.child_at(0);
        if (!child) {
            rt::trace("Remove strange Object");
            return;
        }
        // An OSprite is also a Container, so it is tested first; otherwise an overridden Free
        // would be bypassed.
        if (auto* s = dynamic_cast<OSprite*>(child.get())) {
            s->Free();
        } else if (auto* c = dynamic_cast<rt::Container*>(child.get()); c && c->num_children() > 0) {
            EmptyContainer(*c);
        }
        // Free may have moved the child; remove it only if it is still the first one.
        if (aContainer.child_at(0) == child) aContainer.remove_child_at(0);
    }
}

void OSprite::Free() { EmptyContainer(*this); }

rt::Value OSprite::Make(const rt::Value& aParams) {
    auto sprite = std::make_shared<OSprite>();
    const rt::Value& children = aParams[1];
    for (size_t i = 0; i < children.size(); ++i) {
        const rt::Value& d = children[i];
        if (auto node = d[0](d).as_node()) sprite->add_child(node);
    }
    sprite->Pos(aParams[2].as_real(), aParams[3].as_real());
    return sprite;
}

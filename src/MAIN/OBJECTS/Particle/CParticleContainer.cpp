/*
 * Creates the particles, keeps each one both in iParticles and as a child node, and steps them on
 * every frame event. A particle without an image is dropped before Add, so it never enters either
 * place. A finished particle calls removeParticle from inside its own onTimer, which means the
 * list can change while Step is running. Random draws from a generator with a fixed seed, so a new
 * layer starts from the same sequence each time.
 */
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"

#include <algorithm>

#include "MAIN/OBJECTS/Particle/CExplodeParticle.h"
#include "MAIN/OBJECTS/Particle/CSimpleDigitParticle.h"
#include "MAIN/OBJECTS/Particle/CSimpleFallParticle.h"
#include "MAIN/OBJECTS/Particle/CSimpleRunParticle.h"

namespace {
// The side of the play square in design units: flying numbers stay inside it.
constexpr double kSquare = 550;
}  // namespace

CParticleContainer::CParticleContainer() {
    mouse_enabled = false;
    mouse_children = false;
    iListeners.listen(*this, rt::EventType::EnterFrame, [this](rt::Event&) { Step(); });
}

// Both arguments are the same object seen through two bases, since CParticle itself is not a node.
// removeParticle undoes both insertions together.
void CParticleContainer::Add(const std::shared_ptr<CParticle>& aParticle, const rt::NodePtr& aNode) {
    iParticles.push_back(aParticle);
    add_child(aNode);
}

void CParticleContainer::addSimpleDigitParticle(int aDigitValue, int iColor, int iX, int iY, int iK) {
    auto p = std::make_shared<CSimpleDigitParticle>(iColor, aDigitValue, this, iK);
    if (!p->HasImage()) return;
    double hw = p->image->prWidth() / 2, hh = p->image->prHeight() / 2;
    double x = iX, y = iY;
    // The limits are half the image's size, so the whole number stays visible: an image 40 wide
    // asked for at x = 5 is centred at 20, and one at 540 goes to 530.
    if (x < hw) x = hw;
    if (x > kSquare - hw) x = kSquare - hw;
    if (y < hh) y = hh;
    if (y > kSquare - hh) y = kSquare - hh;
    p->Pos(x, y);
    Add(p, p);
}

void CParticleContainer::addSimpleParticle(int iColor, double iX, double iY) {
    auto p = std::make_shared<CSimpleFallParticle>(iColor, this, Random(-1.5, 1.5), Random(-1.5, 1.5));
    if (!p->HasImage()) return;
    p->Pos(iX, iY);
    Add(p, p);
}

void CParticleContainer::addRunParticle(int iColor, double iX, double iY, double aRadius) {
    auto p = std::make_shared<CSimpleRunParticle>(iColor, this, iX, iY, aRadius);
    if (!p->HasImage()) return;
    Add(p, p);
}

void CParticleContainer::_createExplodeParticles(int iColor, double x1, double y1, double x2, double y2) {
    auto one = [&](double x, double y, double dx, double dy) {
        auto p = std::make_shared<CExplodeParticle>(iColor, this, dx, dy, Random(0.02, 0.22));
        if (!p->HasImage()) return;
        p->Pos(x, y);
        Add(p, p);
    };
    // Both ends count: x from 0 to 8 gives columns at 0, 4 and 8. A width that is no multiple of 4
    // stops short of x2, and x2 below x1 gives none. Corners can get particles from both loops.
    for (double x = x1; x <= x2; x += 4) {
        one(x, y1, Random(-1, 1), -Random(1, 5));  // top edge: upwards
        one(x, y2, Random(-1, 1), Random(1, 5));   // bottom edge: downwards
    }
    for (double y = y1; y <= y2; y += 4) {
        one(x1, y, -Random(1, 5), Random(-1, 1));  // left edge: leftwards
        one(x2, y, Random(1, 5), Random(-1, 1));   // right edge: rightwards
    }
}

bool CParticleContainer::Contains(const CParticle* aParticle) const {
    return std::any_of(iParticles.begin(), iParticles.end(), [&](const auto& p) { return p.get() == aParticle; });
}

void CParticleContainer::removeParticle(CParticle* aParticle) {
    auto it = std::find_if(iParticles.begin(), iParticles.end(), [&](const auto& p) { return p.get() == aParticle; });
    if (it == iParticles.end()) return;
    std::shared_ptr<CParticle> keep = *it;  // alive until its own step has returned
    iParticles.erase(it);
    // The cross-cast reaches the node side of the particle; one that is no OSprite merely leaves
    // the list.
    if (auto* sprite = dynamic_cast<OSprite*>(keep.get())) {
        remove_child(sprite->ptr());
        sprite->Free();
    }
}

void CParticleContainer::Step() {
    // Every particle live at the start of the pass takes its step, whatever the pass
    // removes; one removed before its turn takes none.
    auto pass = iParticles;
    // The copied list shares ownership, so the pointer stays valid even after a removal. Particles
    // added during the pass wait for the next frame.
    for (auto& p : pass)
        if (Contains(p.get())) p->onTimer();
}

void CParticleContainer::Free() {
    iListeners.cancel();
    // The list is emptied before any particle is freed, so a removeParticle call made meanwhile
    // finds nothing and returns.
    auto particles = std::move(iParticles);
    iParticles.clear();
    for (auto& p : particles)
        if (auto* sprite = dynamic_cast<OSprite*>(p.get())) sprite->Free();
    OSprite::Free();
}

double CParticleContainer::Random(double aFrom, double aTo) {
    return std::uniform_real_distribution<double>(aFrom, aTo)(iRandom);
}

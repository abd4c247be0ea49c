#pragma once

// Whatever the particle layer steps: one step per display frame.
class CParticle {
public:
    virtual ~CParticle() = default;
    virtual void onTimer() = 0;
};

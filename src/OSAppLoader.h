#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Library.h"
#include "runtime/Node.h"
#include "runtime/SubscriptionGroup.h"

// The logo splash: once on the stage, the white logo fades in, a wipe from left to right
// replaces it by the coloured logo (no faster than 2 s and than the package loads), and
// then the coloured logo's pieces fall off the screen. It works in stage pixels, centred on
// the stage, since it runs before the design-space scale is known. When the wipe has ended
// and the package is loaded it hands over to the application (addApplication), once.
class OSAppLoader : public rt::Container {
public:
    static constexpr int ST_NORMAL = 0;
    static constexpr int ST_SHOW_WHITE = 1;
    static constexpr int ST_LOADING = 2;
    static constexpr int ST_REMOVE = 3;
    static constexpr int ST_END = 4;

    static const std::shared_ptr<rt::SymbolClass>& LWHITE();
    static const std::shared_ptr<rt::SymbolClass>& LCOLOR();
    // The shuffle's random source, uniform in [0, 1); tests replace it.
    static inline std::function<double()> sRandom;

    // Notes the clock and waits to be added to the stage.
    OSAppLoader();
    ~OSAppLoader() override;

    int State() const { return _state; }
    bool AppAdded() const { return _appAdded; }
    const std::shared_ptr<rt::Container>& White() const { return _white; }
    const std::shared_ptr<rt::Container>& Color() const { return _color; }

protected:
    // The hand-over, once: the wipe has ended and the package is loaded.
    virtual void addApplication();
    // Runs once, right after the splash's own set-up on the stage.
    virtual void AddedToStage() {}

    int _showTime = 2000;
    int _state = ST_NORMAL;
    int _startTime = 0;
    std::shared_ptr<rt::Container> _white, _color;
    std::vector<int> _params[2];
    bool _appAdded = false;

private:
    void SetUp();
    void Place();
    void OnFrame();
    void HandOver();
    // The wipe's windows onto the two logos: each shows 467 x 150 of its logo from x.
    static void Mask(rt::Container& aLogo, double aX);
    static void MakePieces(rt::Container& aLogo);
    void PrepareFall();
    // One step of the fall; whether a piece is still above the stage's bottom.
    bool FallStep();
    // The fraction of the package loaded: an installed package is whole from the start.
    static double LoadedFraction() { return 1; }

    bool iSetUp = false;
    std::vector<rt::NodePtr> iPieces[2];  // the coloured logo's pieces by group
    rt::SubscriptionGroup iWaiting;       // for the stage
    rt::SubscriptionGroup iListeners;     // per frame and resize, until the end
};

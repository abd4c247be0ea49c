#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "runtime/Geometry.h"
#include "runtime/Graphics.h"
#include "runtime/Stage.h"
#include "runtime/Value.h"

// Process-wide engine state: stage, frame rate, design-space scale and viewport, the
// save file's name, the global input lock and the render cache.
class OGlobal {
public:
    OGlobal() = delete;

    static constexpr int OS_unknown = -1;
    static constexpr int OS_iOS = 0;
    static constexpr int OS_Android = 1;
    static constexpr int OS_BlackBerry = 2;

    using Cache = std::unordered_map<std::string, rt::Value>;

    static rt::Stage* prStage();
    static void prStage(rt::Stage* aStage);

    static int FPS();
    static void FPS(int aFPS);

    // Device pixels per design unit, from the last Rescale.
    static inline double Scale = 1;
    static inline rt::Rect ViewporRect{0, 0, 800, 600};
    static inline rt::Rect StageRect{0, 0, 0, 0};

    // Fits the design space to the stage; with aSetPos the sprite (the application root)
    // moves to the viewport's corner.
    static void Rescale(rt::Node* aSprite, bool aSetPos = true);
    static double ScaleFloor(double aNum);
    static double ToGlobal(double aNum) { return aNum * Scale; }
    static double ToLocal(double aNum) { return aNum / Scale; }

    static const std::string& AppName();
    static void AppName(const std::string& aName);

    static Cache& LocalCache();
    static inline bool LocalCacheEnabled = true;
    static inline bool UseLocalCache = true;
    static void ClearLocalCache();

    static void Lock(bool showBlocker = true);
    static void Unlock();
    static bool IsLock();

    static int defineOS();

    // Back to the state of a new process (tests).
    static void Reset();

private:
    static inline std::weak_ptr<rt::Stage> sStage;
    static inline int sFPS = 60;
    static inline std::string sAppName;
    static inline std::unique_ptr<Cache> sCache;
    static inline bool sLock = false;
    static inline std::shared_ptr<rt::Shape> sCover;
};

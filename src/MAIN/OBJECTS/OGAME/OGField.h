#pragma once
#include <memory>
#include <string>

#include "ENGINE/DISPLAY/OSprite.h"
#include "runtime/Bitmap.h"
#include "runtime/Geometry.h"
#include "runtime/Runtime.h"
#include "runtime/SubscriptionGroup.h"
#include "runtime/Value.h"

class OGGame;
class OCheckBox;
class CParticleContainer;

// The square in which a level is played: the level picture, the particle layer and above
// them the level's target shapes, invisible (alpha 0) but taking taps. A tap is resolved
// 300 ms after its click: on a target it is a find (a flying number, the score, the play
// record), elsewhere a miss; a double tap toggles the zoom around its point; a release more
// than 20 device pixels from its press is a drag, which pans the zoomed picture.
//
// Its own coordinates are device pixels from the square's top-left corner. The level rules
// own it; the display tree only shows it. The picture is drawn from copies made once at the
// two sizes in use (the square's side and the zoomed side), never resampled in a frame.
class OGField : public OSprite {
public:
    // A target shape of the level: its shape, its number and its index in the target list.
    class Target : public rt::Container {
    public:
        int iNumber = 0;
        int iIndex = 0;
    };

    static constexpr int stWaitClick = 0;
    static constexpr int stClickOnObject = 1;
    static constexpr int stClickOnField = 2;
    static constexpr int stDoubleClick = 3;
    static constexpr int stOffset = 4;
    static constexpr int iDelay = 300;      // ms from a tap's click to its resolution
    static constexpr int TOUCH_SHIFT = 20;  // device pixels from its press that make a release a drag
    static constexpr int SIZE_S = 600;      // the picture's own side, in picture units
    static constexpr int SIZE_L_TUTORIAL = 1200;
    // The zoomed side by the screen's diagonal in inches: the first row whose limit the
    // diagonal does not exceed.
    struct SizeRow {
        double limit;
        int size;
    };
    static constexpr SizeRow SIZES[3] = {{5, 2400}, {8, 1800}, {2147483647, 1200}};

    // The colour of the next flying number, for every field of the run.
    static inline int IC = 0;

    int iState = stWaitClick;
    std::shared_ptr<Target> iObject;  // the target of the tap waiting for resolution
    rt::Point _mouse;                 // field pixels of the last press, release or double tap
    bool _zoom = false;
    double _scaleForParticle = 1;
    std::unique_ptr<rt::Timer> iTimer;
    rt::Value iPicturesList;
    std::string iRecordString;
    int iRecordTime = 0;
    std::shared_ptr<OCheckBox> iCheckZoom;

    int SIZE_L = 1200;
    double iLS = 2;         // SIZE_L / 600
    double iScaleKoef = 1;  // aSize / 600
    double _sizeS = 0;      // device pixels of the square
    double _sizeL = 0;      // device pixels of the zoomed picture

    std::shared_ptr<rt::Bitmap> iPicture;
    std::shared_ptr<CParticleContainer> iParticles;
    std::shared_ptr<rt::Container> iMasks;  // the target shapes

    // aLevelData: [0] the target clip, [1] the picture, [2] the target list (see
    // OEmbedsLevels); aSize the side in design units; aGame the owning rules.
    OGField(rt::Value aLevelData, double aSize, OGGame* aGame, bool aIsTutorial = false);
    ~OGField() override;
    void Init();

    // Toggles the zoom at once, centred on the last point.
    void OnZoom();
    // Pans the picture and the targets by (dx, dy) device pixels within the zoomed bounds.
    void offset(double dx, double dy);
    // The last point, given in design units.
    void setMouse(rt::Point aPoint);
    // Finds the target of that list index at once, as a resolved tap would; an index whose
    // target is gone is ignored.
    void OnClickToIndex(int aObjectIndex, const rt::Value& pk = {});
    // The square in stage pixels.
    rt::Rect getMaskRect() const;
    void reInitParticle();
    int State() const { return iState; }
    void State(int aState) { iState = aState; }
    // Where the picture stands in the field (0, 0 unless zoomed).
    rt::Point PicturePos() const { return iPicturePos; }
    // The picture as drawn unzoomed or zoomed (null when the copy could not be made).
    rt::BitmapDataPtr PictureCopy(bool aZoomed) const { return aZoomed ? iPictureL : iPictureS; }
    // The target of a list index still in the field, or null.
    std::shared_ptr<Target> TargetAt(int aIndex) const;

    // Stops the tap timer and the delayed resets, removes the handlers, the targets, the
    // clip and the particle layer (freed), then the rest; a second call does nothing.
    void Free() override;
    bool Freed() const { return iFreed; }

    // The zoomed side for a screen of resX x resY pixels at dpi dots per inch; 1200 when the
    // screen reports no dots per inch.
    static int SizeL(int aResX, int aResY, int aDpi);

private:
    rt::Value iLevelData;
    double iSize = 0;
    OGGame* iGame = nullptr;
    bool iIsTutorial = false;
    bool iFreed = false;
    bool iArmed = false;
    rt::Point iPress;
    rt::Point iPicturePos;
    rt::BitmapDataPtr iSource, iPictureS, iPictureL;
    rt::SubscriptionGroup iListeners;

    rt::Point Local(const rt::Event& aEvent) const;
    void OnPress(rt::Event& aEvent);
    void OnRelease(rt::Event& aEvent);
    void OnTargetClick(rt::Event& aEvent);
    void OnFieldClick(rt::Event& aEvent);
    void OnDoubleTap(rt::Event& aEvent);
    void OnTick();
    void Find(const std::shared_ptr<Target>& aTarget);
    void MissAtMouse();
    void ApplyZoom();
    void PlacePicture(double aX, double aY);
    void SortTargets();
    void Send(const char* aCommand, const rt::Value& aParams);
};

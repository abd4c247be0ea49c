#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/INTERFACE/OWindow.h"
#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/PictureLoader.h"
#include "runtime/Tween.h"

// The full-screen window that promotes the publisher's other games: this game's name and
// icon, a promotional picture of a weighted random game, a Play button back to the game, a
// close button, and a strip of game icons four to a page, swiped or paged with dots. It
// lays itself out in stage pixels from its own scale factor, from the symbols of
// "moregames/landscape" or "moregames/portrait". It closes only through the support system.
class OMoreGames : public OWindow {
public:
    static constexpr double iIconSize = 113;     // iIconRect (0, 0, 113, 113)
    static constexpr double iScreenWidth = 512;  // iScreenRect (0, 0, 512, 256)
    static constexpr double iScreenHeight = 256;
    static constexpr double iIconIndent = 20;
    static constexpr int iPageLength = 4;
    static constexpr double iSensitivity = 40;  // stage pixels: a tap or a swipe
    static constexpr double filterX = 10, filterY = 10;
    static constexpr double kSlideMs = 700;
    static inline const std::string ASPECT_RATIO_LANDSCAPE = "landscape";
    static inline const std::string ASPECT_RATIO_PORTRAIT = "portrait";
    static constexpr int kBackKey = 16777238;

    explicit OMoreGames(std::string aGameName);
    void Init() override;
    void Free() override;

    std::string gameName;
    std::string aspectRatio;
    double windowLocalWidth = 800, windowLocalHeight = 600;
    double windowScale = 1;
    std::shared_ptr<rt::Container> spBg, spWindow, iCancel, iPlay;
    rt::Value screenGame;
    std::vector<rt::Value> games;
    int numberOfPages = 0;
    unsigned iCurrentPage = 0;
    unsigned iconsLoaded = 0;
    double lastX = 0;
    rt::BitmapDataPtr iBmData;
    std::unique_ptr<rt::Tween> tween;

    // Shows a page of the strip; with animation the strip slides there.
    void showPage(int aNo, bool aWithAnimation = true);

    // The objects all windows share (one window exists at a time).
    struct Shared {
        std::shared_ptr<rt::Container> iImageContainer;  // the strip
        std::shared_ptr<rt::Shape> iMask;
        std::shared_ptr<rt::Container> spPages;  // the row of page dots
        std::shared_ptr<rt::PictureLoader> iconLoader, screenLoader;
        rt::Point iPoint;  // the last press on the promo picture
    };
    static Shared& shared();

    // The strip's container, and the art that the background and the panel show as one
    // bitmap each (tests look into them).
    std::shared_ptr<rt::Container> spGameList() const { return iGameList; }
    std::shared_ptr<rt::Container> backgroundArt() const { return iBgArt; }
    std::shared_ptr<rt::Container> panelArt() const { return iPanelArt; }

private:
    void build();
    void fitBorder(rt::Container& aBorder, double aW, double aH);
    void startMagic();
    void onIconDone(bool aLoaded);
    void mouseDownHandler(rt::Event& e);
    void mouseMoveHandler(rt::Event& e);
    void mouseUpHandler(rt::Event& e);
    void endDrag();
    rt::Point toList(const rt::Event& e) const;

    std::string iLibrary, iSuffix;
    std::shared_ptr<rt::Container> iBgArt, iPanelArt;
    std::shared_ptr<rt::Container> iGameList, iPages;
    std::shared_ptr<rt::Shape> iHitArea;  // the strip takes the pointer inside its mask only
    double iStripHeight = 0;              // design units
    bool iMoved = false;                  // the strip moved out of the panel (stage pixels)
    std::vector<std::shared_ptr<rt::PictureLoader>> iIconLoaders;
    unsigned iIconsFailed = 0;
    bool iFlattened = false;
    double iPressOffset = 0, iPressStageX = 0, iStripStageX = 0;
    rt::ListenerId iKeyId = 0, iStripDownId = 0, iMoveId = 0, iUpId = 0;
    rt::ListenerId iPlayDownId = 0, iPlayClickId = 0, iCancelClickId = 0, iScreenDownId = 0, iScreenUpId = 0;
};

#pragma once
#include <memory>
#include <vector>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/OIObject.h"

// The penalty texts of the picture field: each miss raises a copy of a template text from
// the point of the tap; it rises 2 design units a frame and goes after 100 frames (frames of
// 1/60 s, late ones caught up).
class OGInfo : public OIObject {
public:
    static constexpr int infTimeDec = 0;  // the template child of the time penalty
    static constexpr int stNormal = 0;    // no text
    static constexpr int stShow = 2;      // texts rising
    static constexpr int stHide = 4;      // returns at once to stNormal

    struct Text {
        std::shared_ptr<OBitmap> image;
        double time = 1;
    };
    // The template, built once from UI::OGInfo and never shown.
    std::shared_ptr<OIObject> iTemplate;
    std::vector<Text> iTexts;
    // Holds the live texts and takes no pointer, so a tap or double tap on a text reaches
    // the field beneath as one on the picture.
    std::shared_ptr<rt::Container> iTextLayer;

    OGInfo();
    void Init() override;
    void OnEnterFrame(rt::Event& aEvent) override;
    // A copy of template child aNumber (its image shared) at params[1], a point in stage
    // pixels given as a record of x and y, kept inside the 550-unit play square.
    void AddInfo(int aNumber, const rt::Value& aParams);
    void Free() override;
};

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "runtime/Filters.h"
#include "runtime/Runtime.h"

// A button drawn with one picture per state and an optional gel label. A touch shows the
// down picture at once and reports the press to the parent 500 ms later (a null event); a
// touch within the wait restarts it. Freeing the button cancels a pending report.
class SButtonBitmap : public OButton {
public:
    static constexpr int STATE_OUT = 0;
    static constexpr int STATE_OVER = 1;
    static constexpr int STATE_DOWN = 2;
    static constexpr int STATE_DISABLE = 3;
    static constexpr int kPressDelay = 500;

    double iWidth = 0;                      // design units
    double iHeight = 0;                     // design units
    std::vector<rt::NodePtr> iImages;       // out, over, down, disabled; one is shown
    std::shared_ptr<rt::Container> iLayer;  // the pictures and, on top, the label; takes no pointer
    std::shared_ptr<OBitmap> iLabel;
    int iTextSize = 0;
    std::string iTextColor;
    rt::ColorMatrixFilter iRollOverFilter;
    bool iEnabled = true;
    bool iPressPending = false;
    rt::TimerId iPressCall = 0;
    int iRecordedState = STATE_OUT;

    // Picture classes (symbol classes or pictures) for the four states; an empty text makes
    // no label; without a disabled class the disabled picture repeats the out one.
    SButtonBitmap(double aWidth, double aHeight, rt::Value aLibOut, rt::Value aLibOver, rt::Value aLibDown,
                  std::string aText, int aTextSize, std::string aTextColor, rt::Value aLibDisable = {});

    void Init() override;
    void Free() override;

    void Enable(bool aEnable);
    // A new picture of that class for one state; then shows the state of State().
    void ChangeImage(int aState, const rt::Value& aClassImage);
    void ChangeText(const std::string& aText);

    void OnRollOver(rt::Event& aEvent) override;
    void OnRollOut(rt::Event& aEvent) override;
    void OnMouseDown(rt::Event& aEvent) override;
    // The pictures follow the button's visibility; showing also shows a hidden button.
    void prVisible(bool aVisible) override;
    bool prVisible() const override { return OButton::prVisible(); }

private:
    void setState(int aState);
    rt::NodePtr MakeImage(const rt::Value& aClass) const;
    void MakeLabel();
    void CancelPress();

    rt::Value iClasses;  // the four picture classes, kept until Init
    std::string iText;
};

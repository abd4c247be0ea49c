/*
 * Draws a button as four stacked pictures with an optional label on top, over a rectangular hit
 * area. The constructor only stores the picture classes and the text; Init builds the layer from
 * them, so it has to run before a picture can be shown or swapped. The pointer handlers and Enable
 * go through setState, which records the requested state and picks the visible picture. While a
 * press waits for its timer the down picture stays, and the timer's callback then reports the
 * press and shows the state recorded last.
 */
#include "MAIN/OBJECTS/SButtonBitmap.h"

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/INTERFACE/ANIMATORS/OAnimatorManager.h"
#include "GL.h"

namespace {

using rt::Value;

// The hit area: a width x height rectangle in design units, drawn in the button's pixels.
Value HitTable(double aWidth, double aHeight) {
    const double S = OGlobal::Scale;
    Value rect = Value::list({rt::fn_of(&ODisplay::SpriteRect), aWidth * S, aHeight * S});
    return Value::list({Value::list({rt::fn_of(&OSprite::Make), Value::list({rect}), 0, 0, "iHit", 0, false})});
}

}  // namespace

SButtonBitmap::SButtonBitmap(double aWidth, double aHeight, Value aLibOut, Value aLibOver, Value aLibDown,
                             std::string aText, int aTextSize, std::string aTextColor, Value aLibDisable)
    : OButton(HitTable(aWidth, aHeight), OAnimatorManager::iNullAnimators()),
      iWidth(aWidth),
      iHeight(aHeight),
      iTextSize(aTextSize),
      iTextColor(std::move(aTextColor)),
      iClasses(Value::list({aLibOut, aLibOver, aLibDown, aLibDisable.is_null() ? aLibOut : aLibDisable})),
      iText(std::move(aText)) {
    // Red, green and blue times 1.5 plus 1.5; alpha unchanged.
    iRollOverFilter.matrix = {1.5, 0, 0, 0, 1.5, 0, 1.5, 0, 0, 1.5, 0, 0, 1.5, 0, 1.5, 0, 0, 0, 1, 0};
}

void SButtonBitmap::Init() {
    OButton::Init();
    iLayer = std::make_shared<rt::Container>();
    iLayer->mouse_enabled = false;
    iLayer->mouse_children = false;
    iLayer->tab_enabled = false;
    add_child(iLayer);
    iPressPending = false;
    iPressCall = 0;
    iImages.clear();
    // One entry per state, in the order of the STATE_ constants, because setState compares the
    // index with the state.
    for (size_t i = 0; i < 4; ++i) {
        iImages.push_back(MakeImage(iClasses[i]));
        iLayer->add_child(iImages.back());
    }
    setState(STATE_OUT);
    // Made after the pictures, so that the label is the layer's last child and lies above them.
    MakeLabel();
}

// Stretches the picture to the button's size and moves its top left corner to the layer's origin.
// With iWidth 100, a Scale of 2 and bounds from x = -25 with width 50, scale_x is 4 and x is 100,
// so the left edge lands at -25 * 4 + 100 = 0. A class that gives no node yields an empty
// container, which keeps the four indexes valid.
rt::NodePtr SButtonBitmap::MakeImage(const Value& aClass) const {
    rt::NodePtr n = ODisplay::SpriteLib(Value::list({rt::fn_of(&ODisplay::SpriteLib), aClass})).as_node();
    if (!n) return std::make_shared<rt::Container>();
    rt::Rect b = n->bounds(n.get());
    const double S = OGlobal::Scale;
    n->scale_x = b.width > 0 ? iWidth * S / b.width : 1;
    n->scale_y = b.height > 0 ? iHeight * S / b.height : 1;
    n->x = -b.x * n->scale_x;
    n->y = -b.y * n->scale_y;
    n->mouse_enabled = false;
    if (auto* c = dynamic_cast<rt::Container*>(n.get())) c->mouse_children = false;
    return n;
}

void SButtonBitmap::MakeLabel() {
    if (iText.empty() || !iLayer) return;
    Value d = Value::list({rt::fn_of(&GL::Header), iWidth, iTextSize, iTextColor, iText, 0, 0});
    iLabel = GL::Header(d).as<OBitmap>();
    if (!iLabel) return;
    // Centres by the text size, not by the measured picture: height 60 with size 20 gives 20.
    iLabel->prY(iHeight / 2 - iTextSize / 2.0);
    iLayer->add_child(iLabel);
}

// During the wait a roll-out or Enable changes only iRecordedState. STATE_DOWN leaves the label's
// filter as it is; OnMouseDown sets that itself.
void SButtonBitmap::setState(int aState) {
    iRecordedState = aState;
    if (iPressPending && aState != STATE_DOWN) return;
    for (size_t i = 0; i < iImages.size(); ++i) iImages[i]->set_visible(static_cast<int>(i) == aState);
    if (!iLabel) return;
    if (aState == STATE_OUT || aState == STATE_DISABLE)
        iLabel->filters.reset();
    else if (aState == STATE_OVER)
        iLabel->filters = {iRollOverFilter};
}

void SButtonBitmap::Enable(bool aEnable) {
    iEnabled = aEnable;
    setState(aEnable ? STATE_OUT : STATE_DISABLE);
}

void SButtonBitmap::ChangeImage(int aState, const Value& aClassImage) {
    if (aState < 0 || aState >= static_cast<int>(iImages.size()) || !iLayer) return;
    rt::NodePtr image = MakeImage(aClassImage);
    // The old index is read before the removal, so that the new picture takes the same place in
    // the stack.
    int at = iLayer->child_index(iImages[aState].get());
    iLayer->remove_child(iImages[aState]);
    iLayer->add_child_at(image, at < 0 ? 0 : static_cast<size_t>(at));
    iImages[aState] = image;
    setState(State());
    if (iLabel && iLabel->parent() == iLayer.get()) iLayer->set_child_index(iLabel, iLayer->num_children() - 1);
}

// Before Init there is no layer, so this only stores the text and Init makes the label from it.
void SButtonBitmap::ChangeText(const std::string& aText) {
    if (iLabel && iLabel->parent()) iLabel->parent()->remove_child(iLabel);
    iLabel.reset();
    iText = aText;
    MakeLabel();
}

void SButtonBitmap::OnRollOver(rt::Event& aEvent) {
    if (!iEnabled) return;
    setState(STATE_OVER);
    OButton::OnRollOver(aEvent);
}

void SButtonBitmap::OnRollOut(rt::Event& aEvent) {
    if (!iEnabled) return;
    setState(STATE_OUT);
    OButton::OnRollOut(aEvent);
}

void SButtonBitmap::OnMouseDown(rt::Event&) {
    if (!iEnabled) return;
    setState(STATE_DOWN);
    CancelPress();
    if (iLabel) iLabel->filters = {iRollOverFilter};
    iPressPending = true;
    // The timer holds only a weak pointer, so a waiting press does not keep the button alive.
    std::weak_ptr<rt::Node> self = ptr();
    iPressCall = rt::Runtime::get().set_timeout(kPressDelay, [this, self] {
        // Keeps the button alive through Press, whose receiver may drop it. If it calls Free, the
        // pictures and label are gone and the setState below changes only iRecordedState.
        auto keep = self.lock();
        if (!keep) return;
        iPressCall = 0;
        // Cleared before setState, which would otherwise keep the down picture.
        iPressPending = false;
        Press(nullptr);
        setState(iRecordedState);
    });
}

void SButtonBitmap::CancelPress() {
    if (iPressCall) rt::Runtime::get().clear_timer(iPressCall);
    iPressCall = 0;
    iPressPending = false;
}

void SButtonBitmap::prVisible(bool aVisible) {
    OButton::prVisible(aVisible);
    if (iLayer) iLayer->set_visible(aVisible);
    // The base call may leave the node itself hidden, so its raw visibility is set as well.
    if (aVisible && !visible()) rt::Container::set_visible(true);
}

void SButtonBitmap::Free() {
    // Comes first, so that no press is reported from a button already taken apart.
    CancelPress();
    iImages.clear();
    iLabel.reset();
    iLayer.reset();
    OButton::Free();
}

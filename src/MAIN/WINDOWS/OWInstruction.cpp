#include "MAIN/WINDOWS/OWInstruction.h"

#include "ENGINE/CORE/OGlobal.h"
#include "GL.h"
#include "MAIN/OBJECTS/OGAME/OGBitmapFactory.h"
#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"
#include "MAIN/WINDOWS/ScreenHost.h"
#include "UI.h"
#include "runtime/Device.h"

namespace {
using rt::Value;
Value C(std::initializer_list<Value> aItems) { return Value::list(aItems); }

// The play-book picture that the instructions screens share (none before the title-book
// pictures are built).
rt::NodePtr PlayBook() { return OGBitmapFactory::PlayBook2(); }
}  // namespace

OWInstruction::OWInstruction() : OWindow(UI::OWInstructions) {}

const Value& OWInstruction::Programs() {
    static const Value programs = Value::list({
        // Finding: numbers 1, 2 and 3.
        Value::list({C({1}), C({3, 1000}), C({2, 170, 150}), C({4, 0}), C({3, 1000}), C({2, 150, 230}), C({4, 1}),
                     C({3, 1000}), C({2, 200, 30}), C({4, 2}), C({3, 1000}), C({7})}),
        // Zooming in and out around the last move target.
        Value::list({C({1}), C({3, 1000}), C({6}), C({3, 1000}), C({6}), C({3, 1000}), C({7})}),
        // Zooming in, dragging the picture and finding number 4.
        Value::list({C({1}), C({3, 1000}), C({6}), C({3, 1000}), C({2, 5, 200}), C({2, 200, 150}), C({8, 195, -50}),
                     C({3, 1000}), C({2, 75, 250}), C({4, 3}), C({3, 1000}), C({7})}),
    });
    return programs;
}

const OWInstruction::Members& OWInstruction::ClassMembers() {
    static const Members table = [] {
        Members t(&OWindow::ClassMembers());
        t.single("iBorder", &OWInstruction::iBorder);
        t.single("iGraphics", &OWInstruction::iGraphics);
        t.single("iInfoText", &OWInstruction::iInfoText);
        t.single("iClose", &OWInstruction::iClose);
        return t;
    }();
    return table;
}

void OWInstruction::Init() {
    // 1. The play-book picture behind everything of the screen.
    if (auto book = PlayBook()) {
        add_child(book);
        if (auto* io = dynamic_cast<OIObject*>(book.get()))
            io->prY(0);
        else
            book->y = 0;
    }
    // 2. The table.
    OWindow::Init();
    // 3. The demonstration.
    iDemo = rt::Create<OWDemo>(std::make_shared<OReceiver>());
    iDemo->Pos(kDemoX, kDemoY);
    add_child(iDemo);
    // 4. The frame around it and the ornament on both sides.
    PlaceArt();
    // 5. The first program.
    iProgram = 0;
    State(stNone);
    // 6. The version line.
    Value version = C({rt::fn_of(&GL::HeaderM), 600, 15, 0x867051, "v: " + rt::Device::get().app_version, -200, 10});
    iVersion = version[0](version).as<OBitmap>();
    if (iVersion) add_child(iVersion);
}

void OWInstruction::PlaceArt() {
    if (!iBorder) return;
    iBorder->Pos(kDemoX - 10, kDemoY - 10);
    if (!iGraphics) return;
    double fw = iBorder->prWidth(), gw = iGraphics->prWidth();
    double gx = iBorder->prX() - gw, gy = iBorder->prY() + (iBorder->prHeight() - iGraphics->prHeight()) / 2;
    iGraphics->Pos(gx, gy);
    // The copy, flipped, at x + frame width + 2 x its width - 2: it extends left of its
    // position, so it stands right of the frame. Its pixels are the original's reflected
    // about the axis between the two.
    iGraphicsMirror = std::make_shared<OBitmap>();
    iGraphicsMirror->CopyFrom(*iGraphics);
    iGraphicsMirror->smoothing = iGraphics->smoothing;
    iGraphicsMirror->scale_x = -iGraphics->scale_x;
    iGraphicsMirror->scale_y = iGraphics->scale_y;
    double mx = gx + fw + 2 * gw - 2;
    iGraphicsMirror->Pos(mx, gy);
    iGraphicsMirror->x = (gx + mx) * OGlobal::Scale - iGraphics->x;
    add_child_at(iGraphicsMirror, static_cast<size_t>(child_index(iGraphics.get()) + 1));
}

void OWInstruction::State(int aState) {
    iState = aState;
    if (aState == stNone) {
        State(stPlaying);
        return;
    }
    if (aState != stPlaying) return;
    // The hint page of this program replaces the one on show.
    const Value& pages = UI::OWInstructionsInfo;
    auto page = rt::Create<OIObject>(pages[iProgram].is_list() ? pages[iProgram] : Value::list());
    page->Pos(kInfoX, kInfoY);
    page->prActive(false);
    size_t at = num_children();
    if (iInfoText) {
        int i = child_index(iInfoText.get());
        if (i >= 0) at = static_cast<size_t>(i);
        iInfoText->Free();
        remove_child(iInfoText);
    }
    iInfoText = page;
    add_child_at(page, at);
    if (iDemo) iDemo->Play(Programs()[iProgram]);
    iProgram = (iProgram + 1) % 3;
}

void OWInstruction::OnEnterFrame(rt::Event&) {
    if (iState == stPlaying && iDemo && iDemo->State() == OWDemo::stEnd) State(stPlaying);
}

void OWInstruction::RemovePlayBook() {
    auto book = PlayBook();
    if (book && book->parent() == this) remove_child(book);
}

void OWInstruction::OnPress(rt::Event*, const Value& aObject) {
    if (!iClose || aObject.as_node() != iClose) return;
    RemovePlayBook();
    ScreenHost::Ask(UI::miLastWindow);
    prVisible(false);
}

void OWInstruction::Free() {
    RemovePlayBook();
    OWindow::Free();
    if (iDemo) iDemo->Free();
    iDemo.reset();
    iInfoText.reset();
    iGraphicsMirror.reset();
    iVersion.reset();
}

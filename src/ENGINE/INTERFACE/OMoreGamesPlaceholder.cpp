/*
 * Builds a full-screen panel with two labels and a close button, placed in design units that the
 * helpers turn into pixels. Init stacks the parts from back to front and starts listening for the
 * back key on the stage. The button press and the key both end in OSupportSystem::hideMoreGames,
 * so the window never removes itself.
 */
#include "ENGINE/INTERFACE/OMoreGamesPlaceholder.h"

#include "ENGINE/CORE/OGlobal.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/INTERFACE/ELEMENTS/OButton.h"
#include "runtime/Graphics.h"
#include "runtime/Key.h"
#include "runtime/Text.h"

namespace {
// Takes design units: at Scale 2, a width of 200 is drawn 400 pixels wide.
std::shared_ptr<rt::Shape> Panel(double x, double y, double w, double h, uint32_t rgb, double alpha) {
    auto s = std::make_shared<rt::Shape>();
    double k = OGlobal::Scale;
    s->graphics.begin_fill(rgb, alpha);
    s->graphics.draw_round_rect(x * k, y * k, w * k, h * k, 24 * k);
    s->graphics.end_fill();
    return s;
}

std::shared_ptr<rt::TextField> Label(const std::string& text, double size, double x, double y) {
    auto t = std::make_shared<rt::TextField>();
    t->format.size = size * OGlobal::Scale;
    t->format.bold = true;
    t->format.color = 0xFFFFFF;
    t->set_text(text);
    t->x = x * OGlobal::Scale;
    t->y = y * OGlobal::Scale;
    return t;
}
}  // namespace

OMoreGamesPlaceholder::OMoreGamesPlaceholder(std::string aGameName)
    : OWindow(rt::Value::list()), iGameName(std::move(aGameName)) {}

void OMoreGamesPlaceholder::Init() {
    OWindow::Init();
    add_child(Panel(0, 0, 800, 600, 0x101820, 0.92));
    add_child(Label("More games", 40, 60, 60));
    add_child(Label(iGameName, 24, 60, 120));
    auto face = std::make_shared<rt::Container>();
    face->add_child(Panel(0, 0, 200, 60, 0x3C9D4E, 1));
    face->add_child(Label("Close", 26, 58, 12));
    auto close = rt::Create<OButton>(rt::Value::list());
    close->add_child(face);
    // The 200-wide face at x 300 leaves 300 on each side of the 800-wide panel.
    close->Pos(300, 480);
    add_child(close);
    iClose = close;
    iKeys.listen_stage(rt::EventType::KeyDown, [](rt::Event& e) {
        if (e.key_code != rt::Key::Back) return;
        e.prevent_default();
        OSupportSystem::hideMoreGames();
    });
}

void OMoreGamesPlaceholder::OnPress(rt::Event*, const rt::Value& aObject) {
    if (aObject.as_node() == iClose) OSupportSystem::hideMoreGames();
}

void OMoreGamesPlaceholder::Free() {
    // The listener sits on the stage, not on this window, so it has to be cancelled here or it
    // would outlive the window.
    iKeys.cancel();
    iClose.reset();
    OWindow::Free();
}

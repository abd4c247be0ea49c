/*
 * Plays the splash as a state machine that moves one step per frame. The constructor listens for
 * frames until a stage exists; SetUp then builds both logos, flattens their pieces and starts the
 * listeners for OnFrame and Place. OnFrame runs the fade, the wipe and the fall in turn: the clock
 * restarts once, when the fade ends, and _showTime holds first the wipe's length and then the time
 * the fall begins. PrepareFall must have filled _params before FallStep moves anything, and
 * _appAdded keeps the hand-over to a single call.
 */
#include "OSAppLoader.h"

#include <cmath>
#include <random>

#include "runtime/Bitmap.h"
#include "runtime/Reset.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"

namespace {

const rt::OnReset kReset([] { OSAppLoader::sRandom = nullptr; });

// What each logo shows of itself, in its own coordinates (with the window at x 0).
const rt::Rect kMask{-235, -70, 467, 150};
// The bitmap each piece is drawn into, from the piece's origin.
constexpr int kPieceSide = 200;
// The wipe's length in pixels; the coloured logo's window starts this far to the left.
constexpr double kWipe = 450;
// Puts the coloured window at x -735 to -268, left of the shown area, which begins at -235, so no
// colour appears during the fade.
constexpr double kColorStart = -500;
// Thirty steps give 0.99, so the 31st takes alpha past 1: about half a second at 60 frames a
// second.
constexpr double kFadeStep = 0.033;
constexpr int kFallFrom = 3000;    // ms after the fade-in: the pieces fall
constexpr int kHandOverAt = 1500;  // ms after the fade-in, at the earliest

double Random() {
    if (OSAppLoader::sRandom) return OSAppLoader::sRandom();
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(engine);
}

}  // namespace

const std::shared_ptr<rt::SymbolClass>& OSAppLoader::LWHITE() {
    static const auto cls = std::make_shared<rt::SymbolClass>("logo", "LWhite");
    return cls;
}

const std::shared_ptr<rt::SymbolClass>& OSAppLoader::LCOLOR() {
    static const auto cls = std::make_shared<rt::SymbolClass>("logo", "LColor");
    return cls;
}

OSAppLoader::OSAppLoader() : _startTime(rt::getTimer()) {
    iWaiting.listen(*this, rt::EventType::EnterFrame, [this](rt::Event&) {
        if (!stage()) return;
        iWaiting.cancel();
        SetUp();
    });
}

OSAppLoader::~OSAppLoader() = default;

void OSAppLoader::SetUp() {
    if (iSetUp) return;
    iSetUp = true;
    rt::Stage* s = stage();
    s->frame_rate = 60;
    _white = LWHITE()->instance();
    _color = LCOLOR()->instance();
    add_child(_white);
    add_child(_color);
    Mask(*_white, 0);
    _white->alpha = 0;
    Mask(*_color, kColorStart);
    Place();
    iListeners.listen(*s, rt::EventType::Resize, [this](rt::Event&) { Place(); });
    _state = ST_SHOW_WHITE;
    MakePieces(*_white);
    MakePieces(*_color);
    // MakePieces changes what a piece holds, not the piece itself, so these pointers stay the ones
    // on the screen.
    for (int g = 0; g < 2; ++g)
        if (auto* group = dynamic_cast<rt::Container*>(_color->child_at(g).get()))
            for (const auto& piece : group->children()) iPieces[g].push_back(piece);
    iListeners.listen(*this, rt::EventType::EnterFrame, [this](rt::Event&) { OnFrame(); });
    AddedToStage();
}

void OSAppLoader::Place() {
    rt::Stage* s = stage();
    if (!s) return;
    for (auto* logo : {_white.get(), _color.get()}) {
        if (!logo) continue;
        logo->x = s->stage_width() >> 1;
        logo->y = s->stage_height() >> 1;
    }
}

void OSAppLoader::Mask(rt::Container& aLogo, double aX) {
    aLogo.clip_rect = rt::Rect{kMask.x + aX, kMask.y, kMask.width, kMask.height};
}

void OSAppLoader::MakePieces(rt::Container& aLogo) {
    for (const auto& g : aLogo.children()) {
        auto* group = dynamic_cast<rt::Container*>(g.get());
        if (!group) continue;
        for (const auto& p : group->children()) {
            auto* piece = dynamic_cast<rt::Container*>(p.get());
            if (!piece || piece->width() == 0 || piece->height() == 0) continue;
            auto bm = std::make_shared<rt::BitmapData>(kPieceSide, kPieceSide);
            // Drawn while the children are still in the piece; they are removed next and the
            // bitmap takes their place.
            bm->draw(*piece);
            while (piece->num_children() > 0) piece->remove_child_at(piece->num_children() - 1);
            piece->add_child(std::make_shared<rt::Bitmap>(bm, true));
        }
    }
}

void OSAppLoader::OnFrame() {
    int t = rt::timer_since(_startTime);
    switch (_state) {
        case ST_SHOW_WHITE:
            if (_white->alpha < 1) {
                _white->alpha += kFadeStep;
            } else {
                _startTime = rt::getTimer();
                _state = ST_LOADING;
            }
            break;
        case ST_LOADING: {
            // After 500 of 2000 ms p is 0.25 and offset 112: white is shown from x -123 and colour
            // up to -106, so the two windows overlap by 17 pixels and leave no gap.
            double p = std::min(t / static_cast<double>(_showTime), LoadedFraction());
            double offset = std::floor(kWipe * p);
            Mask(*_white, offset);
            Mask(*_color, offset - kWipe);
            if (offset >= kWipe) {
                remove_child(_white);
                _white.reset();
                // The pieces leave the window as they fall, so the clip has to go first.
                _color->clip_rect.reset();
                PrepareFall();
                _showTime = kFallFrom;
                _state = ST_REMOVE;
            }
            break;
        }
        case ST_REMOVE:
            if (LoadedFraction() >= 1 && t >= kHandOverAt && !_appAdded) HandOver();
            if (t < _showTime) break;
            if (!FallStep()) _state = ST_END;
            break;
        case ST_END: {
            for (auto& group : iPieces)
                for (auto& piece : group)
                    if (auto* c = dynamic_cast<rt::Container*>(piece.get()))
                        while (c->num_children() > 0) c->remove_child_at(0);
            iPieces[0].clear();
            iPieces[1].clear();
            remove_child(_color);
            _color.reset();
            // Stops the calls of OnFrame, so this state runs once.
            iListeners.cancel();
            if (!_appAdded) HandOver();
            break;
        }
        default: break;
    }
}

void OSAppLoader::HandOver() {
    // Set before the call, so that nothing addApplication() sets off can hand over again.
    _appAdded = true;
    addApplication();
}

void OSAppLoader::addApplication() {}

void OSAppLoader::PrepareFall() {
    // Group 1 starts first: its delays are 0 up to its count - 1, group 0's follow them.
    for (int g = 0; g < 2; ++g) {
        int n = static_cast<int>(iPieces[g].size());
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i) order[i] = i;
        for (int pass = 0; pass < 3; ++pass)
            for (int i = 0; i < n; ++i) std::swap(order[i], order[std::min(n - 1, static_cast<int>(Random() * n))]);
        // With 3 pieces in group 0 and 4 in group 1, group 1 gets 0 to -3 and group 0 gets -4 to
        // -6.
        int base = g == 0 ? static_cast<int>(iPieces[1].size()) : 0;
        _params[g].assign(n, 0);
        for (int i = 0; i < n; ++i) _params[g][i] = -(base + order[i]);
    }
}

bool OSAppLoader::FallStep() {
    if (!_color || _color->num_children() == 0) return false;
    rt::Stage* s = stage();
    double bottom = s ? s->stage_height() : 0;
    bool falling = false;
    for (int g = 0; g < 2; ++g) {
        for (size_t i = 0; i < iPieces[g].size() && i < _params[g].size(); ++i) {
            int c = _params[g][i]++;
            auto& piece = iPieces[g][i];
            // A delay of 0 moves the piece by 2 pixels on the second step, then by 3, then by 4; a
            // delay of -4 first moves it on the sixth.
            if (c > 0) piece->y += c + 1;
            if (piece->y < bottom) falling = true;
        }
    }
    return falling;
}

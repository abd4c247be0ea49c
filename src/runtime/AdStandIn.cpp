/*
 * Imitates an advertising extension with timers and a drawn card. Requests enter through call,
 * which records them, checks that the start came first and passes them to Cache or Show. Cache
 * fills the set of loaded ads after a delay; Show takes an ad out of that set, puts the card on
 * the stage and starts the closing timer. Both the timer and the close button end in Closed, which
 * removes the card and reports the events. Events go through Send to the context that made the
 * latest call.
 */
#include "runtime/AdStandIn.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/AdExtensions.h"
#include "runtime/Device.h"
#include "runtime/Graphics.h"
#include "runtime/Stage.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"

namespace rt {

namespace {

// The game's palette: cream paper, walnut ink, frame and accent colours.
constexpr uint32_t kPaperLight = 0xF4EBD9;
constexpr uint32_t kPaperDark = 0xE8DCC4;
constexpr uint32_t kInk = 0x867051;
constexpr uint32_t kFrame = 0xAC9C82;
constexpr uint32_t kShadow = 0xBDAF93;
constexpr uint32_t kGold = 0xC9A45C;

const char* IdOf(AdStandIn::Network n) {
    return n == AdStandIn::Network::Chartboost ? ads::chartboost::ID : ads::admob::ID;
}

Graphics::LineStyle Ink(double thickness, uint32_t rgb) {
    Graphics::LineStyle s;
    s.thickness = thickness;
    s.rgb = rgb;
    s.cap = Graphics::LineCap::Round;
    s.join = Graphics::LineJoin::Round;
    return s;
}

}  // namespace

AdStandIn::AdStandIn(Network network) : network_(network) {}

AdStandIn::~AdStandIn() {
    // The timer callbacks capture this, so pending ones are cancelled here, which needs the
    // runtime to be still running.
    for (TimerId t : loads_) Runtime::get().clear_timer(t);
    if (close_timer_) Runtime::get().clear_timer(close_timer_);
    if (card_ && card_->parent()) card_->parent()->remove_child(card_);
}

std::shared_ptr<AdStandIn> AdStandIn::install(Network network) {
    auto ext = std::make_shared<AdStandIn>(network);
    ExtensionContext::register_extension(IdOf(network), [ext](const std::string&) { return ext; });
    return ext;
}

void AdStandIn::install_all() {
    install(Network::Chartboost);
    install(Network::AdMob);
}

void AdStandIn::uninstall_all() {
    ExtensionContext::unregister_extension(IdOf(Network::Chartboost));
    ExtensionContext::unregister_extension(IdOf(Network::AdMob));
}

size_t AdStandIn::count(const std::string& function) const {
    // Calls are recorded before they are checked, so those refused with an exception count too.
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.function == function; }));
}

bool AdStandIn::DeviceSupported() {
    std::string os = Device::get().os_name;
    std::transform(os.begin(), os.end(), os.begin(), [](unsigned char c) { return std::tolower(c); });
    return os.find("linux") != std::string::npos;
}

void AdStandIn::Send(const char* code, const std::string& level) {
    // The context is held weakly: once it is gone, events of a late timer are dropped.
    if (auto ctx = ctx_.lock()) ctx->post_status(code, level);
}

Value AdStandIn::call(ExtensionContext& ctx, const std::string& function, const List& args) {
    ctx_ = ctx.shared_from_this();
    std::string arg = args.empty() ? std::string() : args[0].as_text();
    bool chartboost = network_ == Network::Chartboost;
    // The start's arguments are credentials: they are neither recorded nor traced.
    calls_.push_back({function, function == (chartboost ? ads::chartboost::INIT : ads::admob::INIT) ? "" : arg});

    // Support can be asked before the start, as can AdMob's trace switch and its two ready
    // queries; loading and showing cannot.
    if (function == (chartboost ? ads::chartboost::IS_ANDROID : ads::admob::IS_SUPPORTED)) return DeviceSupported();
    if (function == (chartboost ? ads::chartboost::INIT : ads::admob::INIT)) {
        started_ = true;
        return {};
    }
    if (!chartboost && function == ads::admob::SET_TRACE) return {};
    auto require_start = [&] {
        if (!started_) throw std::runtime_error("advertising stand-in: " + function + " before init");
    };
    if (chartboost) {
        // The comma operator runs these left to right: the start check may throw before anything
        // is cached, and the empty Value is the result.
        if (function == ads::chartboost::CACHE_INTERSTITIAL)
            return require_start(), Cache(Kind::Interstitial, arg), Value();
        if (function == ads::chartboost::CACHE_REWARDED) return require_start(), Cache(Kind::Rewarded, arg), Value();
        if (function == ads::chartboost::SHOW_INTERSTITIAL)
            return require_start(), Show(Kind::Interstitial, arg), Value();
        if (function == ads::chartboost::SHOW_REWARDED) return require_start(), Show(Kind::Rewarded, arg), Value();
    } else {
        if (function == ads::admob::LOAD_INTERSTITIAL) return require_start(), Cache(Kind::Interstitial, arg), Value();
        if (function == ads::admob::LOAD_REWARDED) return require_start(), Cache(Kind::Rewarded, arg), Value();
        // Slot 0 of cached_ holds interstitials and slot 1 rewarded videos, here and in Cache and
        // Show.
        if (function == ads::admob::INTERSTITIAL_READY) return !cached_[0].empty();
        if (function == ads::admob::REWARDED_READY) return !cached_[1].empty();
        // AdMob's show names no ad, so the one ready ad is taken. The conditional makes a copy of
        // its id, which stays valid when Show erases the set's element. With nothing ready the id
        // is empty, which is never in an AdMob slot, so Show reports a failure.
        if (function == ads::admob::SHOW_INTERSTITIAL)
            return require_start(), Show(Kind::Interstitial, cached_[0].empty() ? "" : *cached_[0].begin()), Value();
        if (function == ads::admob::SHOW_REWARDED)
            return require_start(), Show(Kind::Rewarded, cached_[1].empty() ? "" : *cached_[1].begin()), Value();
    }
    // Names of the other network end here as well: setTrace sent to Chartboost throws.
    throw std::runtime_error("advertising stand-in: unknown function " + function);
}

void AdStandIn::Cache(Kind kind, const std::string& id) {
    // The callback must know its own timer id, which exists only after set_timeout returns; the
    // shared cell is filled then and read when the timer fires.
    auto timer = std::make_shared<TimerId>(0);
    *timer = Runtime::get().set_timeout(load_delay_ms, [this, kind, id, timer] {
        // A fired timer leaves the list, so the destructor clears only pending ones.
        loads_.erase(std::remove(loads_.begin(), loads_.end(), *timer), loads_.end());
        // AdMob has no ad for an empty ad-unit id.
        bool ok = fill && (network_ == Network::Chartboost || !id.empty());
        bool interstitial = kind == Kind::Interstitial;
        if (ok) {
            // Chartboost adds to the set, so locations "a" and "b" can both be ready; loading "a"
            // twice still gives one showing.
            auto& slot = cached_[interstitial ? 0 : 1];
            if (network_ == Network::AdMob) slot.clear();  // one ready ad of each kind
            slot.insert(id);
        }
        if (network_ == Network::Chartboost)
            Send(ok ? (interstitial ? ads::chartboost::INTERSTITIAL_CACHED : ads::chartboost::REWARDED_CACHED)
                    : (interstitial ? ads::chartboost::INTERSTITIAL_FAILED : ads::chartboost::REWARDED_FAILED),
                 id);
        else
            Send(ok ? (interstitial ? ads::admob::INTERSTITIAL_RECEIVED : ads::admob::VIDEO_RECEIVED)
                    : (interstitial ? ads::admob::INTERSTITIAL_FAILED : ads::admob::VIDEO_FAILED),
                 id);
    });
    loads_.push_back(*timer);
}

void AdStandIn::Show(Kind kind, const std::string& id) {
    auto& slot = cached_[kind == Kind::Interstitial ? 0 : 1];
    bool chartboost = network_ == Network::Chartboost;
    // A second show while a card is up is refused without using up its loaded ad, since the erase
    // comes after this check.
    if (card_ || !slot.count(id)) {
        // Nothing loaded for it (or a card is up already): the show fails like a load.
        trace(std::string("[AdStandIn] nothing to show") + (card_ ? " (a card is up)" : ""));
        if (chartboost)
            Send(kind == Kind::Interstitial ? ads::chartboost::INTERSTITIAL_FAILED : ads::chartboost::REWARDED_FAILED,
                 id);
        else
            Send(kind == Kind::Interstitial ? ads::admob::INTERSTITIAL_FAILED : ads::admob::VIDEO_FAILED, id);
        return;
    }
    // A loaded ad serves one show; the next needs a new cache call.
    slot.erase(id);
    showing_kind_ = kind;
    showing_id_ = id;
    card_ = std::make_shared<Container>();
    card_->name = "AdStandInCard";
    // No stage size equals -1, so the first Draw cannot take its early return.
    drawn_w_ = drawn_h_ = -1;
    Draw();
    // Redrawn when the stage changes size while it is up.
    card_->add_listener(EventType::EnterFrame, [this](Event&) { Draw(); });
    Runtime::get().stage().add_child(card_);
    close_timer_ = Runtime::get().set_timeout(show_ms, [this] {
        // Zeroed first because this timer has already fired and must not be cleared again later.
        close_timer_ = 0;
        Closed(true);
    });
}

void AdStandIn::close() {
    if (!card_) return;
    // Without this the timer of a card closed early could cut short the next one.
    if (close_timer_) Runtime::get().clear_timer(close_timer_);
    close_timer_ = 0;
    Closed(false);
}

void AdStandIn::Closed(bool played_out) {
    if (!card_) return;
    if (card_->parent()) card_->parent()->remove_child(card_);
    // Cleared before the events go out, so a show requested in answer to them is not refused
    // because of this card.
    card_.reset();
    bool interstitial = showing_kind_ == Kind::Interstitial;
    if (network_ == Network::Chartboost) {
        Send(interstitial ? ads::chartboost::INTERSTITIAL_DISMISSED : ads::chartboost::REWARDED_DISMISSED, showing_id_);
        Send(interstitial ? ads::chartboost::INTERSTITIAL_CLOSED : ads::chartboost::REWARDED_CLOSED, showing_id_);
    } else if (interstitial) {
        Send(ads::admob::INTERSTITIAL_DISMISSED, showing_id_);
    } else {
        // The reward depends on the full show time: a card left up for show_ms sends completed,
        // rewarded and closed, one closed by the button only closed.
        if (played_out) {
            Send(ads::admob::VIDEO_COMPLETED, showing_id_);
            Send(ads::admob::VIDEO_REWARDED, showing_id_);
        }
        Send(ads::admob::VIDEO_CLOSED, showing_id_);
    }
}

Rect AdStandIn::close_button() const { return close_rect_; }

void AdStandIn::Draw() {
    if (!card_) return;
    Stage& stage = Runtime::get().stage();
    // At least one pixel each way keeps the scale below above zero.
    int w = std::max(1, stage.stage_width()), h = std::max(1, stage.stage_height());
    // This runs on every frame while the card is up, so the drawing is rebuilt only after a size
    // change.
    if (w == drawn_w_ && h == drawn_h_) return;
    drawn_w_ = w;
    drawn_h_ = h;
    while (card_->num_children()) card_->remove_child_at(0);

    // The shorter side decides: 800 x 600 gives 1, 1600 x 900 gives 1.5, so the 24-unit margin
    // becomes 36 pixels.
    const double u = std::min(w, h) / 600.0;  // one design unit of the 800 x 600 space

    // Paper over the whole window, with a double ink frame and small corner ornaments.
    auto paper = std::make_shared<Shape>();
    Graphics::GradientFill g;
    g.stops = {{0, kPaperLight, 1}, {1, kPaperDark, 1}};
    g.matrix = Graphics::gradient_line(0, 0, 0, h);
    paper->graphics.begin_gradient_fill(g);
    paper->graphics.draw_rect(0, 0, w, h);
    paper->graphics.end_fill();
    const double m = 24 * u, gap = 7 * u;
    paper->graphics.line_style(Ink(3 * u, kFrame));
    paper->graphics.draw_round_rect(m, m, w - 2 * m, h - 2 * m, 18 * u);
    paper->graphics.line_style(Ink(1.5 * u, kInk));
    paper->graphics.draw_round_rect(m + gap, m + gap, w - 2 * (m + gap), h - 2 * (m + gap), 12 * u);
    paper->graphics.line_style_none();
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit picks right, the high bit bottom: corner 1 is top right, corner 2 bottom
        // left. Each gets a diamond centred on the inner frame's corner.
        double cx = corner % 2 ? w - m - gap : m + gap, cy = corner / 2 ? h - m - gap : m + gap, r = 6 * u;
        paper->graphics.begin_fill(kGold);
        paper->graphics.move_to(cx, cy - r);
        paper->graphics.line_to(cx + r, cy);
        paper->graphics.line_to(cx, cy + r);
        paper->graphics.line_to(cx - r, cy);
        paper->graphics.close_path();
        paper->graphics.end_fill();
    }
    card_->add_child(paper);

    // "Advertisement" in the display font, centred, on an ink rule.
    auto text = std::make_shared<TextField>();
    text->format.font = "Bankir-Retro";
    text->format.size = 56 * u;
    text->format.color = kInk;
    text->format.letter_spacing = 2 * u;
    text->set_text("Advertisement");
    text->x = (w - text->box_width()) / 2;
    text->y = (h - text->box_height()) / 2;
    card_->add_child(text);
    auto rule = std::make_shared<Shape>();
    // Half the rule's length, at most 180 units and never wider than the text above it.
    double ry = text->y + text->box_height() + 10 * u, half = std::min(180 * u, text->box_width() / 2);
    rule->graphics.line_style(Ink(2 * u, kShadow));
    rule->graphics.move_to(w / 2.0 - half, ry);
    rule->graphics.line_to(w / 2.0 + half, ry);
    card_->add_child(rule);

    // The close button: an ink ring with a cross, inside the frame's top-right corner.
    auto button = std::make_shared<Container>();
    button->name = "close";
    button->button_mode = true;
    auto face = std::make_shared<Shape>();
    const double r = 22 * u;
    face->graphics.line_style(Ink(2.5 * u, kInk));
    face->graphics.begin_fill(kPaperLight);
    face->graphics.draw_circle(0, 0, r);
    face->graphics.end_fill();
    face->graphics.line_style(Ink(3 * u, kInk));
    // The cross's tips lie about 0.59 r from the centre, well inside the ring.
    const double a = r * 0.42;
    face->graphics.move_to(-a, -a);
    face->graphics.line_to(a, a);
    face->graphics.move_to(a, -a);
    face->graphics.line_to(-a, a);
    button->add_child(face);
    // The button's origin is the ring's centre, so the radius is part of the offset: at 800 x 600,
    // x is 800 - 24 - 7 - 22 - 14 = 733 and y is 67.
    button->x = w - m - gap - r - 14 * u;
    button->y = m + gap + r + 14 * u;
    button->add_listener(EventType::Click, [this](Event&) { close(); });
    card_->add_child(button);
    // Turned from centre to top-left corner: at 800 x 600 this is 711, 45 with sides of 44.
    close_rect_ = {button->x - r, button->y - r, 2 * r, 2 * r};
}

}  // namespace rt

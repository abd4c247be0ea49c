// The gel renderer's settings and pixels, and the render cache: hits, misses, switches,
// function numbering, the fixed key collisions and the names that are not registered.
#include <gtest/gtest.h>

#include "ENGINE/DISPLAY/OBitmap.h"
#include "ENGINE/DISPLAY/ODisplay.h"
#include "engine/RenderFixture.h"
#include "runtime/Graphics.h"

using rt::Value;

namespace {

Value F(Value (*f)(const Value&)) { return rt::fn_of(f); }
Value L(std::initializer_list<Value> items) { return Value::list(items); }

// The gel renderer, counting its renders.
struct CountingGel : OEffectGelSimple {
    int applied = 0;
    std::shared_ptr<OBM> Apply(const Value& s, double sc, double x, double y) override {
        ++applied;
        return OEffectGelSimple::Apply(s, sc, x, y);
    }
};

struct Effects : qvtest::RenderFixture {
    std::shared_ptr<CountingGel> counting;
    void SetUp() override {
        RenderFixture::SetUp();
        counting = std::make_shared<CountingGel>();
        counting->iColors = gel->iColors;
        counting->iFilters = gel->iFilters;
        OEffects::RegisterEffect("COUNT", counting);
    }
    static Value rect(double w = 20, double h = 10) { return L({F(&ODisplay::SpriteRect), w, h}); }
    static Value desc(const Value& sprite, const char* effect, Value color, Value filter, double x = 0, double y = 0) {
        return L({F(&OEffects::Make), sprite, 1, effect, color, filter, 1, x, y});
    }
    std::shared_ptr<OBM> make(const Value& d) { return OEffects::Make(d).as<OBM>(); }
    size_t renders_cached() const {
        size_t n = 0;
        for (auto& [k, v] : OGlobal::LocalCache()) n += v.as<OBM>() != nullptr;
        return n;
    }
};

TEST_F(Effects, HueNamesGiveTheirSaturation) {
    struct Case {
        const char* name;
        double h, s;
    };
    const Case cases[] = {{"45", 45, 0.55}, {"330", 330, 0.40}, {"345", 345, 0.45}, {"0", 0, 0.50},
                          {"360", 0, 0.50}, {"120", 120, 0.50}, {"75", 75, 0.60},   {"255", 255, 0.30}};
    for (const auto& c : cases) {
        Value rec = OEffectGelSimple::ColorFromName(c.name);
        ASSERT_TRUE(rec.is_record()) << c.name;
        EXPECT_DOUBLE_EQ(rec["iCH"].as_real(), c.h) << c.name;
        EXPECT_NEAR(rec["iCS"].as_real(), c.s, 1e-12) << c.name;
        EXPECT_DOUBLE_EQ(rec["iCB"].as_real(), 1);
        EXPECT_DOUBLE_EQ(rec["iSS"].as_real(), 1);
        EXPECT_DOUBLE_EQ(rec["iSB"].as_real(), 0.3);
    }
    Value hsb = OEffectGelSimple::ColorFromName("200, 0.25,0.8");
    EXPECT_DOUBLE_EQ(hsb["iCS"].as_real(), 0.25);
    EXPECT_DOUBLE_EQ(hsb["iCB"].as_real(), 0.8);
    EXPECT_TRUE(OEffectGelSimple::ColorFromName("purple").is_absent());
    EXPECT_TRUE(OEffectGelSimple::ColorFromName("1,2").is_absent());

    ASSERT_TRUE(gel->Init("45", "text 30", 1));
    EXPECT_EQ(gel->iColor, ODisplay::HSBToRGB(45, 0.55, 1));
    EXPECT_EQ(gel->iF1G1.color, ODisplay::HSBToRGB(45, 1, 0.3));
    EXPECT_EQ(gel->iF1G0.color, ODisplay::HSBToRGB(45, 1, 0.15));
}

TEST_F(Effects, RegisteredRedWithText30) {
    OGlobal::Scale = 1;
    ASSERT_TRUE(gel->Init("red", "text 30", 1));
    EXPECT_EQ(gel->iColor, 0xFC7E7Eu);  // 252, 126, 126
    EXPECT_DOUBLE_EQ(gel->iF0S.distance, 3);
    EXPECT_DOUBLE_EQ(gel->iF0S.angle, 90);
    EXPECT_EQ(gel->iF0S.color, 0x7E3F3Fu);  // 126, 63, 63
    EXPECT_DOUBLE_EQ(gel->iF0S.alpha, 0.5);
    EXPECT_DOUBLE_EQ(gel->iF0S.blur_x, 2);
    EXPECT_EQ(gel->iF0S.quality, 2);
    EXPECT_DOUBLE_EQ(gel->iBorder, 8);
    EXPECT_DOUBLE_EQ(gel->iF1G0.blur_x, 0.8);
    EXPECT_TRUE(gel->iF1G0.inner);
    EXPECT_DOUBLE_EQ(gel->iF1G1.blur_x, 4);
    EXPECT_EQ(gel->iF1G1.quality, 3);
    // Scale and filter scale multiply the distances, the margin (rounded up) and the outer blur.
    OGlobal::Scale = 1.25;
    ASSERT_TRUE(gel->Init("red", "text 30", 1.5));
    EXPECT_DOUBLE_EQ(gel->iF0S.distance, 3 * 1.875);
    EXPECT_DOUBLE_EQ(gel->iBorder, 15);
    EXPECT_DOUBLE_EQ(gel->iF1G1.blur_x, 7.5);
    EXPECT_DOUBLE_EQ(gel->iF1G0.blur_x, 0.8);
}

TEST_F(Effects, GelRenderTintsGlowsAndShadows) {
    OGlobal::Scale = 1;
    auto obm = make(desc(rect(40, 20), "GEL", "red", "text 30", 10, 10));
    ASSERT_TRUE(obm);
    // Shape bitmap 44 x 24 plus a margin of 8 on each side.
    EXPECT_EQ(obm->iBM->width(), 60);
    EXPECT_EQ(obm->iBM->height(), 40);
    EXPECT_DOUBLE_EQ(obm->iX, -1 - 8);
    EXPECT_DOUBLE_EQ(obm->iWidth, 40);
    qvtest::Save(*obm->iBM, "gel_rect_red_text30");
    // The body is the tint (the inner glow only touches the edge).
    EXPECT_TRUE(qvtest::Near(obm->iBM->pixel(29, 19), {252, 126, 126, 255}, 2));
    // Below the shape the shadow and glow; above it only the glow, so less.
    // The body covers rows 9 to 28: three rows out on either side.
    int below = obm->iBM->pixel(29, 31).a, above = obm->iBM->pixel(29, 6).a;
    EXPECT_GT(below, above);
    EXPECT_GT(above, 0);
    // "border ns" has no shadow: above and below match.
    auto ns = make(desc(rect(40, 20), "GEL", "red", "border ns", 10, 10));
    EXPECT_NEAR(ns->iBM->pixel(29, 31).a, ns->iBM->pixel(29, 6).a, 2);
}

TEST_F(Effects, EqualDescriptorsRenderOnceAndHandOutCopies) {
    auto a = make(desc(rect(), "COUNT", "red", "border", 3, 4));
    auto b = make(desc(rect(), "COUNT", "red", "border", 3, 4));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(counting->applied, 1);
    EXPECT_NE(a->iBM.get(), b->iBM.get());
    EXPECT_EQ(a->iBM->get_pixel32(15, 12), b->iBM->get_pixel32(15, 12));
    a->iBM->fill_rect({0, 0, 100, 100}, 0xFF00FF00);  // drawing into one result...
    auto c = make(desc(rect(), "COUNT", "red", "border", 3, 4));
    EXPECT_EQ(c->iBM->get_pixel32(15, 12), b->iBM->get_pixel32(15, 12));  // ...leaves the cache as it was
    EXPECT_NE(c->iBM->get_pixel32(15, 12), a->iBM->get_pixel32(15, 12));
    EXPECT_EQ(counting->applied, 1);
    EXPECT_EQ(renders_cached(), 1u);
    // Any other item is a miss.
    make(desc(rect(), "COUNT", "green", "border", 3, 4));
    make(desc(rect(21, 10), "COUNT", "red", "border", 3, 4));
    EXPECT_EQ(counting->applied, 3);
}

TEST_F(Effects, BothSwitchesTurnTheCacheOff) {
    for (int which = 0; which < 2; ++which) {
        OGlobal::ClearLocalCache();
        counting->applied = 0;
        (which ? OGlobal::UseLocalCache : OGlobal::LocalCacheEnabled) = false;
        auto a = make(desc(rect(), "COUNT", "red", "border"));
        auto b = make(desc(rect(), "COUNT", "red", "border"));
        EXPECT_EQ(counting->applied, 2);
        EXPECT_TRUE(OGlobal::LocalCache().empty());  // not read, not written, no numbers
        (which ? OGlobal::UseLocalCache : OGlobal::LocalCacheEnabled) = true;
        make(desc(rect(), "COUNT", "red", "border"));
        make(desc(rect(), "COUNT", "red", "border"));
        EXPECT_EQ(counting->applied, 3);
    }
}

TEST_F(Effects, KeysKeepDifferentDescriptorsApart) {
    // Positions (1, 23) and (12, 3) spell the same digits: two renders, two entries.
    make(desc(rect(), "COUNT", "red", "border", 1, 23));
    make(desc(rect(), "COUNT", "red", "border", 12, 3));
    EXPECT_EQ(counting->applied, 2);
    // Texts that join to the same characters, and a text against a number.
    make(desc(rect(), "COUNT", "red", "border", 1, 2));
    make(desc(rect(), "COUNT", "red", "border", 1, 2));
    EXPECT_EQ(counting->applied, 3);
    bool ok = true;
    EXPECT_NE(OEffects::Key(L({"ab", "c"}), ok), OEffects::Key(L({"a", "bc"}), ok));
    EXPECT_NE(OEffects::Key(L({"1"}), ok), OEffects::Key(L({1}), ok));
    EXPECT_NE(OEffects::Key(L({L({1, 2}), 3}), ok), OEffects::Key(L({1, L({2, 3})}), ok));
    EXPECT_EQ(OEffects::Key(L({1, 2.0}), ok), OEffects::Key(L({1.0, 2}), ok));  // one number, one form
    EXPECT_TRUE(ok);
    // A font symbol passed as a class is keyed by its name.
    Value t1 = desc(L({F(&ODisplay::SpriteText), font, 20, 1, "Go"}), "COUNT", "red", "text 20");
    Value t2 = desc(L({F(&ODisplay::SpriteText), rt::Library::get().symbol("library", "OFont"), 20, 1, "Go"}), "COUNT",
                    "red", "text 20");
    make(t1);
    make(t2);
    EXPECT_EQ(counting->applied, 4);
}

TEST_F(Effects, SpriteInstancesAreNeverCached) {
    auto shape = [] {
        auto s = std::make_shared<rt::Shape>();
        s->graphics.begin_fill(0);
        s->graphics.draw_rect(0, 0, 10, 10);
        s->graphics.end_fill();
        return s;
    };
    auto wide = shape();
    wide->graphics.begin_fill(0);
    wide->graphics.draw_rect(0, 0, 30, 10);
    wide->graphics.end_fill();
    auto a = make(desc(L({F(&ODisplay::SpriteLib), shape()}), "COUNT", "red", "border"));
    auto b = make(desc(L({F(&ODisplay::SpriteLib), wide}), "COUNT", "red", "border"));
    EXPECT_EQ(counting->applied, 2);
    EXPECT_DOUBLE_EQ(a->iWidth, 10);
    EXPECT_DOUBLE_EQ(b->iWidth, 30);  // not the first instance's render
    EXPECT_EQ(renders_cached(), 0u);
}

TEST_F(Effects, OneInstanceRenderedTwiceWithTheCacheOn) {
    auto shape = std::make_shared<rt::Shape>();
    shape->graphics.begin_fill(0);
    shape->graphics.draw_rect(0, 0, 16, 8);
    shape->graphics.end_fill();
    Value d = desc(L({F(&ODisplay::SpriteLib), shape}), "COUNT", "red", "border");
    auto a = make(d);
    auto b = make(d);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(counting->applied, 2);
    EXPECT_EQ(renders_cached(), 0u);
    EXPECT_DOUBLE_EQ(b->iWidth, a->iWidth);
    EXPECT_EQ(shape->parent(), nullptr);
}

TEST_F(Effects, ClearingTheCacheRestartsFunctionNumbers) {
    make(desc(rect(), "COUNT", "red", "border"));
    auto& cache = OGlobal::LocalCache();
    EXPECT_EQ(cache["functionsIndex"].as_int(), 2);  // OEffects.Make, then SpriteRect
    OGlobal::ClearLocalCache();
    EXPECT_TRUE(OGlobal::LocalCache().empty());
    make(desc(L({F(&ODisplay::SpriteRoundRect), 20, 10, 4}), "COUNT", "red", "border"));
    EXPECT_EQ(OGlobal::LocalCache()["functionsIndex"].as_int(), 2);
    bool ok;
    std::string k = OEffects::Key(L({F(&OEffects::Make)}), ok);
    EXPECT_EQ(k, "[f1]");  // the first function met after clearing is 1 again
    EXPECT_EQ(OEffects::Key(L({F(&ODisplay::SpriteRect)}), ok), "[f3]");
    EXPECT_EQ(counting->applied, 2);
}

TEST_F(Effects, NamesThatAreNotRegistered) {
    OGlobal::Scale = 1;
    // Unknown effect: none, nothing stored.
    EXPECT_TRUE(OEffects::Make(desc(rect(), "NOPE", "red", "border")).is_absent());
    EXPECT_EQ(renders_cached(), 0u);
    OEffects::RegisterColor("NOPE", "x", Value::record());  // ignored, no crash
    EXPECT_FALSE(OEffects::GetEffect("NOPE"));

    // Unknown filter: a trace line, the tint alone (no margin, no glow), not cached.
    auto plain = make(desc(rect(20, 10), "COUNT", "red", "no such filter"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(traced("unknown filter -> no such filter"), 1u);
    EXPECT_EQ(plain->iBM->width(), 24);
    EXPECT_TRUE(qvtest::Near(plain->iBM->pixel(5, 5), {252, 126, 126, 255}, 2));
    EXPECT_EQ(plain->iBM->pixel(0, 0).a, 0);
    EXPECT_EQ(renders_cached(), 0u);
    make(desc(rect(20, 10), "COUNT", "red", "no such filter"));
    EXPECT_EQ(counting->applied, 2);

    // Unknown colour after a good one: a trace line, black, not the previous colour.
    auto good = make(desc(rect(20, 10), "COUNT", "green", "border"));
    EXPECT_TRUE(qvtest::Near(good->iBM->pixel(20, 15), {126, 252, 126, 255}, 2));
    auto bad = make(desc(rect(20, 10), "COUNT", "purple", "border"));
    EXPECT_EQ(traced("unknown colour -> purple"), 1u);
    EXPECT_TRUE(qvtest::Near(bad->iBM->pixel(20, 15), {0, 0, 0, 255}, 2));
    EXPECT_EQ(renders_cached(), 1u);  // only the good render
    // And a later good descriptor renders with its own settings.
    auto again = make(desc(rect(20, 10), "COUNT", "red", "border"));
    EXPECT_TRUE(qvtest::Near(again->iBM->pixel(20, 15), {252, 126, 126, 255}, 2));
}

TEST_F(Effects, GelButtonLooksLikeAButton) {
    OGlobal::Scale = 1.5;
    auto button = ODisplay::OBitmapRoundFrameText(L({F(&ODisplay::OBitmapRoundFrameText),
                                                     200,
                                                     60,
                                                     24,
                                                     5,
                                                     "GEL",
                                                     "green",
                                                     "border",
                                                     1,
                                                     "green",
                                                     "spanel ns",
                                                     1,
                                                     font,
                                                     30,
                                                     1,
                                                     "Играть",
                                                     "GEL",
                                                     "green",
                                                     "text 30",
                                                     1,
                                                     0,
                                                     0}))
                      .as<OBitmap>();
    ASSERT_TRUE(button && button->bitmap_data);
    qvtest::Save(*button->bitmap_data, "gel_button");
    EXPECT_DOUBLE_EQ(button->prWidth(), 200);
    const auto& b = *button->bitmap_data;
    // Opaque body, transparent corners beyond the glow.
    EXPECT_EQ(b.pixel(b.width() / 2, static_cast<int>(-button->y + 45)).a, 255);
    EXPECT_EQ(b.pixel(0, 0).a, 0);
}

}  // namespace

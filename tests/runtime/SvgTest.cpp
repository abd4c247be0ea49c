// The SVG loader on a fixture with nested groups and transforms, and the symbol library on
// every file under assets/.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Bitmap.h"
#include "runtime/Graphics.h"
#include "runtime/Library.h"
#include "runtime/Svg.h"
#include "runtime/SvgParse.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"
#include "support/PixelTest.h"

using qvtest::Near;

namespace {

std::shared_ptr<rt::SvgDocument> fixture() {
    return rt::SvgDocument::load_file(qvtest::SourceDir() + "/tests/runtime/fixtures/nested.svg");
}

// The cast to a reference throws std::bad_cast if the node is no container, so a wrong node type
// fails the test at once.
rt::Container& as_container(const rt::NodePtr& n) { return dynamic_cast<rt::Container&>(*n); }

TEST(Svg, NestedGroupsBecomeNamedNodesWithTheirTransforms) {
    auto doc = fixture();
    ASSERT_TRUE(doc);
    EXPECT_DOUBLE_EQ(doc->width(), 200);
    EXPECT_EQ(doc->top_level_ids(), (std::vector<std::string>{"Outer", "Paths"}));
    auto root = doc->instantiate();
    EXPECT_DOUBLE_EQ(root->scale_x, 0.5);  // viewBox 400 x 200 shown at 200 x 100
    auto outer = root->child_by_name("Outer");
    ASSERT_TRUE(outer);
    EXPECT_DOUBLE_EQ(outer->x, 20);
    auto& o = as_container(outer);
    ASSERT_TRUE(o.child_by_name("Box"));
    // Bounds are measured in the space of the node passed in. In Outer's space the box starts at
    // 0, wherever Outer itself lies.
    EXPECT_EQ(o.child_by_name("Box")->bounds(outer.get()), (rt::Rect{0, 0, 100, 60}));
    auto inner = o.child_by_name("Inner");
    ASSERT_TRUE(inner);
    EXPECT_DOUBLE_EQ(inner->x, 120);
    EXPECT_DOUBLE_EQ(inner->scale_x, 2);
    EXPECT_DOUBLE_EQ(inner->alpha, 0.5);
    // The two unnamed shapes of Inner share one Shape.
    EXPECT_EQ(as_container(inner).num_children(), 1u);
    // Inner's x of 120 plus Outer's 20 gives 140 in the root's space. The root's own scale of 0.5
    // is not applied there, and the width of 80 is 40 units at Inner's scale of 2.
    rt::Rect ib = inner->bounds(root.get());
    EXPECT_NEAR(ib.x, 140, 1e-6);
    EXPECT_NEAR(ib.width, 80, 1e-6);
    EXPECT_NEAR(ib.height, 120, 1e-6);
    // A skewed group is baked into its content.
    auto skewed = o.child_by_name("Skewed");
    // A skew does not fit into position and scale, so the node stays at 0 and its content carries
    // the whole transform. That is why the bounds still begin at 240.
    EXPECT_DOUBLE_EQ(skewed->x, 0);
    rt::Rect sb = skewed->bounds(outer.get());
    EXPECT_NEAR(sb.x, 240, 1e-6);
    // Skewing by 20 degrees widens a 40-unit square by 40 * tan(20°), about 14.56, to about 54.56.
    EXPECT_NEAR(sb.width, 40 + 40 * std::tan(20 * M_PI / 180), 0.01);
    // Hidden elements are left out; missing ids give none.
    EXPECT_FALSE(as_container(root->child_by_name("Paths")).child_by_name("Hidden"));
    EXPECT_FALSE(doc->instantiate("Nope"));
    // Each instance is a new tree.
    EXPECT_NE(doc->instantiate("Inner").get(), doc->instantiate("Inner").get());
}

TEST(Svg, FillsGradientsAndPathsDrawAsWritten) {
    auto doc = fixture();
    ASSERT_TRUE(doc);
    auto root = doc->instantiate();
    rt::BitmapData b(200, 100);
    // The root's matrix carries the 0.5 scale of the viewBox, so a design point lands on the pixel
    // at half its coordinates and the 400 x 200 drawing fills the bitmap.
    b.draw(*root, root->local_matrix());
    qvtest::Save(b, "svg_fixture");
    // Linear gradient across the box (design x 20..120 = pixels 10..60).
    rt::Rgba left = b.pixel(11, 20), right = b.pixel(59, 20);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 200);
    // This is design point (180, 60), in the middle of Inner's span of 140 to 220. Inner's alpha
    // of 0.5 turns opaque green into an alpha of about 128.
    EXPECT_TRUE(Near(b.pixel(90, 30), {0, 255, 0, 128}, 4));     // half-opaque circle
    EXPECT_TRUE(Near(b.pixel(140, 12), {255, 255, 0, 255}, 2));  // skewed square
    // Even-odd ring: filled rim, empty hole.
    EXPECT_TRUE(Near(b.pixel(13, 63), {255, 0, 255, 255}, 2));
    EXPECT_EQ(b.pixel(25, 75).a, 0);
    // Arc circle centred at design (130, 150): radial gradient's centre is red.
    rt::Rgba centre = b.pixel(65, 75);
    EXPECT_GT(centre.r, 200);
    // Design point (130, 120) lies 30 units above the circle's centre, on its rim. The tolerance
    // is wide because the thin stroke is blended with what lies next to it.
    EXPECT_TRUE(Near(b.pixel(65, 60), {0, 0, 0, 255}, 30));      // its stroke at the top
    EXPECT_TRUE(Near(b.pixel(180, 85), {0, 255, 255, 255}, 2));  // polygon
}

TEST(Svg, BadInputGivesATraceLineAndNoDocument) {
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(rt::SvgDocument::parse("<svg><g>", "", "broken"));
    EXPECT_FALSE(rt::SvgDocument::parse("<html/>", "", "html"));
    EXPECT_FALSE(rt::SvgDocument::load_file("/no/such/file.svg"));
    // A damaged path keeps what was read before the fault.
    auto d = rt::SvgDocument::parse(R"(<svg><path id="p" d="M0 0 L10 0 L10 10 L0 x10 Z"/></svg>)");
    ASSERT_TRUE(d);
    auto p = d->instantiate("p");
    EXPECT_NEAR(p->bounds(nullptr).width, 10, 1e-9);
    rt::set_trace_sink(nullptr);
    // Each of the four faulty inputs gives at least one line.
    EXPECT_GE(lines.size(), 4u);
}

TEST(Svg, NestingDeeperThanTheLimitIsRefused) {
    // The loop starts at 2 because the root and the rect count as levels too: nested(4) gives svg,
    // two groups and the rect.
    auto nested = [](int depth) {  // the root, groups and a rect in the innermost one
        std::string s = "<svg>";
        for (int i = 2; i < depth; ++i) s += "<g>";
        s += "<rect width=\"4\" height=\"4\"/>";
        for (int i = 2; i < depth; ++i) s += "</g>";
        return s + "</svg>";
    };
    std::vector<std::string> lines;
    rt::set_trace_sink([&](const std::string& l) { lines.push_back(l); });
    // A document exactly at the limit must load, draw and stay silent, so the limit itself is
    // still allowed.
    auto deepest = rt::SvgDocument::parse(nested(rt::kSvgMaxDepth), "", "deep");
    ASSERT_TRUE(deepest);
    EXPECT_NEAR(deepest->instantiate()->bounds(nullptr).width, 4, 1e-9);
    EXPECT_TRUE(lines.empty());
    // One level too many tests the edge, and 30000 shows that refusing does not itself depend on
    // the depth. Both give the same single line.
    for (int depth : {rt::kSvgMaxDepth + 1, 30000}) {
        lines.clear();
        EXPECT_FALSE(rt::SvgDocument::parse(nested(depth), "", "deeper"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "SVG: cannot parse deeper: nested deeper than 256 elements");
    }
    rt::set_trace_sink(nullptr);
}

TEST(Svg, NonFiniteNumbersAreInvalid) {
    // The sink swallows the trace lines, since only the returned values matter here.
    rt::set_trace_sink([](const std::string&) {});
    for (const char* c :
         {"rgb(nan,0,0)", "rgb(0,inf,0)", "rgb(0,0,1e999)", "rgb(nan%,0,0)", "rgb(0x10,0,0)", "rgb(1,2)"})
        EXPECT_FALSE(rt::svg::parse_color(c)) << c;
    EXPECT_EQ(rt::svg::parse_color("rgb(10, 20 ,30)"), 0x0A141Eu);
    // Percentages are scaled to 255 and rounded: 50% is 127.5 and becomes 0x80.
    EXPECT_EQ(rt::svg::parse_color("rgb(100%,0%,50%)"), 0xFF0080u);
    // Finite values out of range are clamped, 300 to 255 and -5 to 0, while non-finite ones make
    // the colour invalid.
    EXPECT_EQ(rt::svg::parse_color("rgb(300,-5,0)"), 0xFF0000u);
    // The second argument is the fallback, returned when the text gives no finite length.
    EXPECT_EQ(rt::svg::length("1e999", 7), 7);
    EXPECT_EQ(rt::svg::length("-1e400px", 7), 7);
    // A point is 4/3 of a user unit, so this would be 2e308, above the largest double of about
    // 1.8e308.
    EXPECT_EQ(rt::svg::length("1.5e308pt", 7), 7);  // finite, but not in user units
    EXPECT_EQ(rt::svg::opacity_value("nan", 0.5), 0.5);
    EXPECT_EQ(rt::svg::opacity_value("inf", 0.5), 0.5);
    EXPECT_EQ(rt::svg::opacity_value("0.25", 1), 0.25);
    // Reading stops at the first number that is not finite, so the valid 3 after it is dropped as
    // well.
    EXPECT_EQ(rt::svg::numbers("1 2e999 3"), std::vector<double>{1});
    // Finite numbers whose sums overflow: the path stops there, an arc too large to bend
    // is its chord.
    EXPECT_EQ(rt::svg::parse_path("M1e308 0 l1e308 0 L5 5").size(), 1u);
    EXPECT_EQ(rt::svg::parse_path("M1e308 0 h1e308").size(), 1u);
    rt::svg::Path arc = rt::svg::parse_path("M0 0 A30 30 0 1 0 60 1e308");
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_EQ(arc[1].kind, rt::svg::Seg::Line);
    // Each scale is finite, but their product of 1e400 is not. The whole transform then falls back
    // to the identity; the first scale is not kept.
    EXPECT_TRUE(rt::svg::is_identity(rt::svg::parse_transform("scale(1e200) scale(1e200)")));
    // Whole files with such numbers draw what is finite and never crash.
    auto d = rt::SvgDocument::parse(R"svg(<svg><g opacity="nan" transform="scale(1e999)">
        <rect width="1e999" height="10"/><rect fill="rgb(nan,0,0)" width="10" height="10"/>
        <path d="M0 0 L1e999 0 L5 5"/></g></svg>)svg");
    ASSERT_TRUE(d);
    auto root = d->instantiate();
    rt::Rect b = root->bounds(nullptr);
    EXPECT_TRUE(std::isfinite(b.width) && std::isfinite(b.height));
    rt::set_trace_sink(nullptr);
}

TEST(Svg, TextElementsBecomeFieldsOnTheirBaseline) {
    auto d = rt::SvgDocument::parse(R"(<svg><text id="t" x="10" y="30" font-family="Bankir-Retro" font-size="16"
        fill="#ff0000" letter-spacing="2" font-weight="bold">Hi
        there</text></svg>)");
    ASSERT_TRUE(d);
    auto t = std::dynamic_pointer_cast<rt::TextField>(d->instantiate("t"));
    ASSERT_TRUE(t);
    // The line break and the indentation in the source collapse to a single space.
    EXPECT_EQ(t->text(), "Hi there");
    EXPECT_EQ(t->format.font, "Bankir-Retro");
    EXPECT_DOUBLE_EQ(t->format.size, 16);
    EXPECT_EQ(t->format.color, 0xFF0000u);
    EXPECT_TRUE(t->format.bold);
    EXPECT_DOUBLE_EQ(t->format.letter_spacing, 2);
    // The gutter is 2 units wide, so text starting at 10 needs its field at 8.
    EXPECT_DOUBLE_EQ(t->x, 8);  // the gutter lies left of x
    // The y of an SVG text names its baseline, while a field's y is its top edge. The field is
    // therefore moved up by its own baseline().
    EXPECT_NEAR(t->y + t->baseline(), 30, 1e-9);
}

TEST(Library, LoadsEveryFileUnderAssets) {
    rt::Library& lib = rt::Library::get();
    // The library is one shared instance, so a test sets the root itself and does not rely on
    // another having run.
    lib.set_root(qvtest::SourceDir() + "/assets");
    std::vector<std::string> traced;
    rt::set_trace_sink([&](const std::string& l) { traced.push_back(l); });
    auto files = lib.files();
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        SCOPED_TRACE(f);
        // The length check comes first because size() - 4 is unsigned and would wrap around for a
        // shorter name.
        if (f.size() > 4 && f.substr(f.size() - 4) == ".png") {
            auto pic = lib.picture(f);
            ASSERT_TRUE(pic);
            EXPECT_GT(pic->width(), 0);
            EXPECT_EQ(lib.picture(f).get(), pic.get());  // shared
            continue;
        }
        // Documents are asked for without their extension, which is taken to be four characters
        // long, dot included.
        std::string name = f.substr(0, f.size() - 4);
        auto doc = lib.document(name);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(lib.create_document(name));
        for (const auto& id : doc->top_level_ids()) {
            auto cls = lib.symbol_class(name, id);
            ASSERT_TRUE(cls) << id;
            EXPECT_EQ(cls->qualified_name(), name + "." + id);
            auto inst = cls->instance();
            ASSERT_TRUE(inst);
            // An instance carries its symbol's id as its name, so it can be found by that name
            // once it is in a tree.
            EXPECT_EQ(inst->name, id);
        }
    }
    rt::set_trace_sink(nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(traced.empty()) << traced.front();
}

TEST(Library, FontSymbolHasATextFieldFirstWithPlaceholderGlyphs) {
    rt::Library& lib = rt::Library::get();
    lib.set_root(qvtest::SourceDir() + "/assets");
    auto sym = lib.create("library", "OFont");
    ASSERT_TRUE(sym);
    auto tf = std::dynamic_pointer_cast<rt::TextField>(sym->child_at(0));
    ASSERT_TRUE(tf);
    EXPECT_EQ(tf->format.font, "Bankir-Retro");
    // Every character of the placeholder text must have a glyph in the font the field names.
    EXPECT_TRUE(rt::Fonts::covers(tf->format.font, tf->text()));
    EXPECT_NEAR(tf->x, 0, 1e-9);
    EXPECT_NEAR(tf->y, 0, 1.0);
    rt::Rect r = sym->bounds(nullptr);
    // The casts cut off fractions, so 2 is added to keep the right and bottom edges inside the
    // bitmap.
    rt::BitmapData b(static_cast<int>(r.right()) + 2, static_cast<int>(r.bottom()) + 2);
    b.draw(*sym);
    qvtest::Save(b, "font_symbol_placeholder");
    // Every placeholder glyph inks something: no missing-glyph boxes of equal width.
    int inked_columns = 0;
    // A column counts once, at its first pixel that is more than half opaque; the break then moves
    // on to the next column.
    for (int x = 0; x < b.width(); ++x)
        for (int y = 0; y < b.height(); ++y)
            if (b.pixel(x, y).a > 128) {
                ++inked_columns;
                break;
            }
    EXPECT_GT(inked_columns, 60);
    // Missing libraries and symbols give none and a trace line.
    EXPECT_FALSE(lib.create("library", "NoSuchSymbol"));
    EXPECT_FALSE(lib.create("no-such-library", "OFont"));
    // A name that climbs out of the root with ".." gives nothing, just like an unknown one.
    EXPECT_FALSE(lib.create("../etc/passwd", "x"));
    EXPECT_TRUE(lib.symbol("library", "OFont").is_object());
}

}  // namespace

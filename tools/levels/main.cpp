// Level generator: draws a level's picture, hides its numbers in it, checks that every number
// can be found, and writes the picture (JPEG) and its target file (SVG, group "Masks").
//
//   level_gen --level N --out DIR [--figures FILE] [--overlay FILE.png]   N = 0 .. 10
//   level_gen --sheet FILE.png --in DIR [--figures DIR] [--progression check|report]
//                                                          the ten pictures side by side
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Gen.h"
#include "Rules.h"
#include "Targets.h"

namespace fs = std::filesystem;
using namespace gen;

namespace {

// The caller owns the returned surface and must destroy it. A header or pixel failure raises
// std::runtime_error, which main turns into exit code 1.
cairo_surface_t* decode_jpeg(const std::vector<unsigned char>& bytes) {
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, cs = 0;
    if (!tj || tjDecompressHeader3(tj, bytes.data(), bytes.size(), &w, &h, &sub, &cs))
        throw std::runtime_error("JPEG header unreadable");
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // Cairo requires a flush before its pixel memory is written directly, and
    // cairo_surface_mark_dirty afterwards, so that later drawing sees the decoded pixels.
    cairo_surface_flush(s);
    // Cairo chooses the row stride, so it is passed as the pitch instead of assuming w * 4. BGRX
    // is the byte order of a 32-bit RGB24 pixel on a little-endian machine.
    int rc = tjDecompress2(tj, bytes.data(), bytes.size(), cairo_image_surface_get_data(s), w,
                           cairo_image_surface_get_stride(s), h, TJPF_BGRX, TJFLAG_ACCURATEDCT);
    tjDestroy(tj);
    if (rc) throw std::runtime_error("JPEG decoding failed");
    cairo_surface_mark_dirty(s);
    return s;
}

std::vector<unsigned char> read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    // The stream buffer iterators copy raw bytes without skipping whitespace, and the empty braces
    // make the end iterator. An empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes under a temporary name in the same directory and then renames it onto the target,
// replacing an earlier file of that name.
void write_file(const fs::path& p, const void* data, size_t size) {
    fs::path tmp = p;
    tmp += ".tmp";
    {
        // The inner block ends the stream's life, so the file is flushed and closed before it is
        // renamed.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, p);
}

// Shortest text of a coordinate at two decimals: 12.50 becomes "12.5" and 3.00 becomes "3".
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    // "%.2f" puts a point into every finite number, so the trimming of zeros stops there: 100.00
    // ends as "100", not "1".
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0"; it is written as
    // plain zero.
    if (s == "-0") s = "0";
    return s;
}

// The target file: each number's hit shape (`ink` false) or the outline of its glyphs.
std::string svg_of(const LevelDef& def, const std::vector<Target>& ts, bool ink) {
    // Coordinates go out unscaled, since the viewBox is the 600-unit picture itself. The fill is
    // each target's colour, which check_targets sets, so this has to run after the checks.
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!-- " << def.asset << ": " << (ink ? "the glyphs" : "the hit shapes") << " of the hidden numbers of "
      << def.picture << ", in list order -->\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"600\" viewBox=\"0 0 600 600\">\n"
      << "  <g id=\"Masks\">\n";
    for (const Target& t : ts) {
        // Room for '#', six hex digits and the terminator. That relies on colour components within
        // 0..1: a larger one would need a third digit.
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%02x%02x%02x", static_cast<int>(std::lround(t.colour.r * 255)),
                      static_cast<int>(std::lround(t.colour.g * 255)), static_cast<int>(std::lround(t.colour.b * 255)));
        // The even-odd rule keeps the holes of digits such as 0 and 8 open whichever way their
        // contours run.
        o << "    <path id=\"" << t.name << "\" fill=\"" << fill << "\" fill-rule=\"evenodd\" d=\"";
        bool first = true;
        // Both choices are members of the same const target, so the loop walks the chosen path in
        // place.
        for (const PathOp& op : ink ? t.path : t.hit) {
            if (!first) o << ' ';
            first = false;
            switch (op.kind) {
                case PathOp::Move: o << 'M' << num(op.v[0]) << ' ' << num(op.v[1]); break;
                case PathOp::Line: o << 'L' << num(op.v[0]) << ' ' << num(op.v[1]); break;
                // A curve uses all six values: two control points, then the end point. Move and
                // Line use only the first two.
                case PathOp::Curve:
                    o << 'C' << num(op.v[0]) << ' ' << num(op.v[1]) << ' ' << num(op.v[2]) << ' ' << num(op.v[3]) << ' '
                      << num(op.v[4]) << ' ' << num(op.v[5]);
                    break;
                case PathOp::Close: o << 'Z'; break;
            }
        }
        o << "\"/>\n";
    }
    o << "  </g>\n</svg>\n";
    return o.str();
}

// Expects a square surface: the width serves for both sides. The caller destroys the copy.
cairo_surface_t* copy_of(cairo_surface_t* s) {
    int w = cairo_image_surface_get_width(s);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, w);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

// One line of labels and values that read_figures reads back by position. A change of order, a new
// field or a label with a space in it must be matched there, or the values after it are misread.
std::string figures_line(const Figures& f) {
    // snprintf cuts a longer line to fit, which would lose the last fields, so a new field may
    // need a larger buffer.
    char b[384];
    std::snprintf(
        b, sizeof b,
        "flat %.3f gap %.3f contrast %.1f %.1f height %.1f %.1f %.1f ring %.1f covered %d fonts %d flatnumbers %d "
        "visibility %.2f %.2f uniform %d open %d decoys %d beside %d label %d share %.2f %.2f",
        f.flat_share, f.min_gap, f.min_contrast, f.max_contrast, f.min_height, f.median_height, f.max_height,
        f.min_ring_std, f.covered, f.fonts, f.flat_numbers, f.median_visibility, f.max_visibility, f.uniform, f.open,
        f.decoys, f.refused.beside, f.refused.label, f.max_label.share, f.max_label.span);
    return b;
}

// Stage pixels per picture unit at the game's zoom: the field of 550 design units on the
// 1280 x 720 stage shows the 600-unit picture at twice that side.
constexpr double kZoomScale = 550.0 * 2 / 600;

// Every number cropped from the finished picture as the zoom shows it, with one digit height
// around it (what reads beside it), labelled, and beside it the same crop with its outline.
void write_zoom_sheet(const std::vector<Target>& ts, cairo_surface_t* shown, const fs::path& out) {
    constexpr int kPairs = 4, kPad = 6, kLabel = 16;
    // All cells share the size of the most demanding number. A box of 40 by 30 units with digit
    // height 30 needs max(40 + 60, 30 + 60) = 100 units, which is 184 pixels after scaling and
    // rounding up.
    double side = 0;
    for (const Target& t : ts)
        side = std::max({side, t.box.x1 - t.box.x0 + 2 * t.height, t.box.y1 - t.box.y0 + 2 * t.height});
    const int cell = static_cast<int>(std::ceil(side * kZoomScale));
    // Division rounded up: 10 numbers at four pairs a row give (10 + 3) / 4 = 3 rows.
    const int rows = static_cast<int>((ts.size() + kPairs - 1) / kPairs);
    // A pair takes two cells and three pads: one pad between its crops and two before the next
    // pair.
    const int w = kPairs * (2 * cell + 3 * kPad) + kPad, h = rows * (cell + kLabel + kPad) + kPad;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    set(cr, hex(0x202228));
    cairo_paint(cr);
    // Sheet pixels per pixel of the finished picture. With 2400 pixels for 600 units this is 1.833
    // * 600 / 2400, about 0.458, so the crop is scaled down.
    const double from = kZoomScale * kSide / cairo_image_surface_get_width(shown);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    for (size_t i = 0; i < ts.size(); ++i) {
        const Target& t = ts[i];
        double x = kPad + static_cast<double>(i % kPairs) * (2 * cell + 3 * kPad);
        double y = kPad + static_cast<double>(i / kPairs) * (cell + kLabel + kPad);
        set(cr, hex(0xE8E8E8));
        cairo_move_to(cr, x, y + 12);
        cairo_show_text(cr, (std::to_string(t.number) + "  (" + t.name + ")").c_str());
        // The first pass draws the plain crop, the second the same crop one cell to the right with
        // the outline on top.
        for (int outlined = 0; outlined < 2; ++outlined) {
            double cx = x + outlined * (cell + kPad), cy = y + kLabel;
            // Two nested saves: this one holds the clip and the shift to the number, the inner one
            // only the scale of the bitmap. The whole picture is painted each time, and the clip
            // keeps it within its cell.
            cairo_save(cr);
            cairo_rectangle(cr, cx, cy, cell, cell);
            cairo_clip(cr);
            // The number's box centre in the middle of the cell.
            cairo_translate(cr, cx + cell / 2.0 - (t.box.x0 + t.box.x1) / 2 * kZoomScale,
                            cy + cell / 2.0 - (t.box.y0 + t.box.y1) / 2 * kZoomScale);
            cairo_save(cr);
            cairo_scale(cr, from, from);
            cairo_set_source_surface(cr, shown, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            if (outlined) {
                // Back at sheet pixels with the shift still in force, the outline gets its own
                // scale because its path is in picture units, not bitmap pixels. The width 1 /
                // kZoomScale comes out as one pixel.
                cairo_scale(cr, kZoomScale, kZoomScale);
                append_path(cr, t.path);
                stroke(cr, hex(0xFF00FF), 1 / kZoomScale);
            }
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    fs::path tmp = out;
    tmp += ".tmp";
    // The status is taken before the surface goes, and the rename happens only on success, so a
    // failed write leaves an earlier sheet in place.
    bool ok = cairo_surface_write_to_png(sheet, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) throw std::runtime_error("cannot write " + out.string());
    fs::rename(tmp, out);
}

// Returns 0 once the files are written and 1 when no round kept the rules or the best picture is
// still above the level's cap. In both failing cases nothing is written to out_dir.
int make_level(int level, const fs::path& out_dir, const std::string& figures_file, const std::string& overlay) {
    auto start = std::chrono::steady_clock::now();
    LevelDef def = level_def(level);
    Difficulty diff = difficulty(level);
    int px = def.pixels;
    cairo_surface_t* scene = cairo_image_surface_create(CAIRO_FORMAT_RGB24, px, px);
    cairo_t* cr = cairo_create(scene);
    // Lets the scene be drawn in picture units: 2400 pixels over 600 units is 4 pixels per unit.
    cairo_scale(cr, px / kSide, px / kSide);
    Rng rng(def.seed);
    SceneMap map(px);
    // The map is a local of this function, so the pointer is handed over just for the drawing and
    // reset to null straight after.
    set_scene_map(&map);
    draw_scene(level, cr, rng);
    set_scene_map(nullptr);
    cairo_destroy(cr);
    map.finish();

    // The places are chosen on the scene as it looks with its material texture.
    cairo_surface_t* look = copy_of(scene);
    // Only the copy is textured. The scene itself stays bare, because each attempt paints its
    // numbers on a fresh copy and adds the texture last, with this same seed and density, so the
    // analysed background matches the painted one.
    texture_materials(look, map, def.seed, diff.texture);
    LabImage bg;
    bg.from_surface(look);
    Grey grey = grey_of(look);
    cairo_surface_destroy(look);

    // Placing, painting and checking; a picture that breaks a rule once coded as JPEG is
    // placed again from another seed.
    // A picture whose numbers read more easily than the level aims at (the median visibility,
    // and after level 2 every number under kMaxVisibility) is placed again, harder; the best
    // picture that keeps the rules is kept.
    std::vector<Target> targets, kept_targets;
    std::vector<Cover> decoys;
    std::vector<unsigned char> jpeg, kept_jpeg;
    cairo_surface_t* shown = nullptr;
    Figures fig, kept_fig;
    bool have = false;
    std::vector<std::string> errors;
    double boost = 0;
    // Each round is a full attempt. One that cannot place its numbers or breaks a rule moves on to
    // the next seed with the boost unchanged; one that keeps the rules but reads too easily raises
    // the boost.
    for (int round = 0; round < 6; ++round) {
        LevelDef attempt = def;
        // Round 0 uses the level's own seed, round 2 adds 15838. Only the placement sees the
        // changed seed: scene and texture keep def.seed, so bg, grey and map stay valid for all
        // rounds.
        attempt.seed += static_cast<uint64_t>(round) * 7919;
        attempt.boost = boost;
        std::string why;
        errors.clear();
        Refused refused;
        if (!place_targets(attempt, bg, grey, map, targets, decoys, why, refused)) {
            errors.push_back(def.asset + ": " + why);
            continue;
        }
        // Computed once per placement, since the repainting below changes a number's lightness but
        // not its outline.
        for (Target& t : targets) t.hit = hit_shape(t.path, t.box, t.height);
        // Starts again from the bare scene each time, so a second call does not paint over the
        // first. It replaces jpeg, shown, fig and errors, and check_targets updates the targets'
        // colour and short_by.
        auto paint_and_check = [&] {
            cairo_surface_t* pic = copy_of(scene);
            draw_targets(pic, targets, decoys);
            texture_materials(pic, map, def.seed, diff.texture);
            // The rules are checked on the picture as it will be shown: the decoded JPEG.
            jpeg = encode_jpeg(pic, 90);
            cairo_surface_destroy(pic);
            // The surface of the previous check is released before its pointer is overwritten.
            if (shown) cairo_surface_destroy(shown);
            shown = decode_jpeg(jpeg);
            errors.clear();
            fig = check_targets(def, targets, decoys, shown, bg, map, errors);
        };
        paint_and_check();
        // The texture and the JPEG can take a little of a number's contrast: a number left too
        // faint is painted a little stronger, and the picture checked again.
        for (int pass = 0; pass < 2 && !errors.empty(); ++pass) {
            // Stays false when the errors have nothing to do with faintness. Repainting could not
            // help then, and the round is given up.
            bool faint = false;
            for (Target& t : targets)
                if (t.short_by > 1) {
                    // Scaled by the shortfall plus a tenth: a shift of 20 with short_by 1.2
                    // becomes 20 * 1.2 * 1.1 = 26.4. The factor is positive, so a darker number
                    // stays darker, and the clamp limits the shift to 60 either way.
                    t.lightness = std::clamp(t.lightness * t.short_by * 1.1, -60.0, 60.0);
                    faint = true;
                }
            if (!faint) break;
            paint_and_check();
        }
        // Every check returns fresh figures, so the counts from placing are added after the last
        // repaint.
        fig.refused = refused;
        if (!errors.empty()) continue;
        // Only pictures without errors get here. The lowest median visibility wins, and on a tie
        // the earlier round stays.
        if (!have || fig.median_visibility < kept_fig.median_visibility) {
            have = true;
            kept_targets = targets;
            kept_jpeg = jpeg;
            kept_fig = fig;
        }
        // Measured against the level's unboosted aim, so a boost makes the placing harder without
        // moving the goal.
        bool easy = fig.median_visibility > diff.visibility || (level > 2 && fig.max_visibility > kMaxVisibility);
        // Round 4 is the last that may ask for a harder one, so round 5 runs only if round 4
        // failed. With four easy rounds before it, the boost reaches at most 2.0.
        if (!easy || round >= 4) break;
        boost += 0.5;
    }
    cairo_surface_destroy(scene);
    if (shown) cairo_surface_destroy(shown);
    if (!have) {
        // The list is cleared at the start of each round, so these are the reasons of the last
        // round alone.
        for (const auto& e : errors) std::fprintf(stderr, "level_gen: %s\n", e.c_str());
        return 1;
    }
    // Passing the rules is not enough: the loop can end with its best picture still too easy, and
    // this cap decides whether that is accepted. Level 0, the demonstration, is exempt.
    if (level > 0 && kept_fig.median_visibility > visibility_cap(level)) {
        std::fprintf(stderr, "level_gen: %s reads too easily: median visibility %.2f above %.2f\n", def.asset.c_str(),
                     kept_fig.median_visibility, visibility_cap(level));
        return 1;
    }
    targets = std::move(kept_targets);
    jpeg = std::move(kept_jpeg);
    fig = kept_fig;
    // The surface in hand came from the last round, which need not be the kept one. Decoding the
    // kept bytes again makes the zoom sheet and overlay show the picture that is written.
    shown = decode_jpeg(jpeg);

    fs::create_directories(out_dir);
    std::string svg = svg_of(def, targets, false);
    write_file(out_dir / (def.asset + ".svg"), svg.data(), svg.size());
    write_file(out_dir / def.picture, jpeg.data(), jpeg.size());
    std::string line = figures_line(fig);
    if (!figures_file.empty()) {
        fs::create_directories(fs::path(figures_file).parent_path());
        std::string text = line + "\n";
        write_file(figures_file, text.data(), text.size());
        // The glyphs themselves, beside the figures, for the tests of the hit shapes.
        std::string ink = svg_of(def, targets, true);
        write_file(fs::path(figures_file).parent_path() / (def.asset + "_ink.svg"), ink.data(), ink.size());
        fs::path zoom = figures_file;
        // Dropping the extension first turns level_3.txt into level_3_zoom.png.
        zoom.replace_extension();
        zoom += "_zoom.png";
        write_zoom_sheet(targets, shown, zoom);
    }

    if (!overlay.empty()) {
        int side = 1200;
        cairo_surface_t* o = cairo_image_surface_create(CAIRO_FORMAT_RGB24, side, side);
        cairo_t* oc = cairo_create(o);
        // Two scales in turn: this one fits the bitmap, 1200 / 2400 = 0.5. The matrix is then
        // reset, because the outlines are in picture units and need 1200 / 600 = 2 pixels per
        // unit.
        cairo_scale(oc, static_cast<double>(side) / px, static_cast<double>(side) / px);
        cairo_set_source_surface(oc, shown, 0, 0);
        cairo_paint(oc);
        cairo_identity_matrix(oc);
        cairo_scale(oc, side / kSide, side / kSide);
        for (const Target& t : targets) {
            append_path(oc, t.path);
            stroke(oc, hex(0xFF00FF), 0.6);
            append_path(oc, t.hit);
            stroke(oc, hex(0x00E0FF), 0.4);
        }
        cairo_destroy(oc);
        cairo_surface_write_to_png(o, overlay.c_str());
        cairo_surface_destroy(o);
    }
    cairo_surface_destroy(shown);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("level_gen: %s (%s, %s): %zu numbers, %s, %.0f ms\n", def.asset.c_str(), def.picture.c_str(),
                scene_name(level), targets.size(), line.c_str(), ms);
    return 0;
}

// The figures a level's check wrote.
bool read_figures(const fs::path& dir, int level, Figures& f) {
    // False without a directory, with a missing file, or when a value does not parse. In the last
    // case f may be partly filled, so callers must go by the result.
    if (dir.empty()) return false;
    // The sheet finds the figures only under this name, so --figures has to name level_N.txt when
    // a level is made.
    std::ifstream in(dir / ("level_" + std::to_string(level) + ".txt"));
    std::string k;
    double skip;
    // k swallows each label without comparing it, and skip drops the ring, fonts and flatnumbers
    // values, which the sheet does not use.
    return static_cast<bool>(in >> k >> f.flat_share >> k >> f.min_gap >> k >> f.min_contrast >> f.max_contrast >> k >>
                             f.min_height >> f.median_height >> f.max_height >> k >> skip >> k >> f.covered >> k >>
                             skip >> k >> skip >> k >> f.median_visibility >> f.max_visibility >> k >> f.uniform >> k >>
                             f.open >> k >> f.decoys >> k >> f.refused.beside >> k >> f.refused.label >> k >>
                             f.max_label.share >> f.max_label.span);
}

// The figures as the sheet's legend shows them.
std::vector<std::string> legend_of(const Figures* figures) {
    // A null pointer stands for a level whose figures could not be read; the sheet is still drawn
    // with this placeholder.
    if (!figures) return {"(no figures)"};
    const Figures& f = *figures;
    char a[128], b[128], c[128];
    std::snprintf(a, sizeof a, "visibility %.2f (max %.2f)  %d uniform, %d open", f.median_visibility, f.max_visibility,
                  f.uniform, f.open);
    std::snprintf(b, sizeof b, "contrast %.0f-%.0f  height %.0f/%.0f/%.0f  gap %.2f h", f.min_contrast, f.max_contrast,
                  f.min_height, f.median_height, f.max_height, f.min_gap);
    // The share is stored as a fraction: 0.125 is shown as 12.5 %.
    std::snprintf(c, sizeof c, "%d covered, %d decoys  flat %.1f %%  refused %d beside, %d label", f.covered, f.decoys,
                  f.flat_share * 100, f.refused.beside, f.refused.label);
    return {a, b, c};
}

int make_sheet(const fs::path& in_dir, const std::string& out, const fs::path& figures, bool check) {
    // The sheet comes to 5 * 372 + 12 = 1872 by 2 * 444 + 12 = 900 pixels. The label strip below
    // each picture has to hold the title and the legend lines.
    const int cell = 360, pad = 12, label = 72, cols = 5, rows = 2;
    int w = cols * (cell + pad) + pad, h = rows * (cell + pad + label) + pad;
    std::vector<Figures> figs(10);
    std::vector<bool> have(10);
    for (int i = 0; i < 10; ++i)
        have[static_cast<size_t>(i)] = read_figures(figures, i + 1, figs[static_cast<size_t>(i)]);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    set(cr, hex(0x202228));
    cairo_paint(cr);
    for (int i = 0; i < 10; ++i) {
        LevelDef def = level_def(i + 1);
        // A missing or unreadable picture throws, so a sheet is never written with a gap in it.
        cairo_surface_t* pic = decode_jpeg(read_file(in_dir / def.picture));
        // Row by row from the left: level 7 has i = 6, so column 1 of row 1, at x = 12 + 372 = 384
        // and y = 12 + 444 = 456.
        double x = pad + (i % cols) * (cell + pad), y = pad + (i / cols) * (cell + pad + label);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Taken from each picture's own width, so levels may differ in pixel size.
        double s = static_cast<double>(cell) / cairo_image_surface_get_width(pic);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, pic, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        set(cr, hex(0xE8E8E8));
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 14);
        cairo_move_to(cr, x, y + cell + 16);
        cairo_show_text(cr, (def.picture + "  " + scene_name(i + 1)).c_str());
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11.5);
        set(cr, hex(0xB8BCC4));
        // The title sits at 16 below the picture and the three legend lines at 32, 46 and 60,
        // inside the 72-pixel strip.
        double ly = y + cell + 32;
        for (const std::string& l : legend_of(have[static_cast<size_t>(i)] ? &figs[static_cast<size_t>(i)] : nullptr)) {
            cairo_move_to(cr, x, ly);
            cairo_show_text(cr, l.c_str());
            ly += 14;
        }
    }
    cairo_destroy(cr);
    // The sheet is saved before the progression is judged, so it is there to look at even when the
    // check fails.
    fs::path tmp = out + ".tmp";
    bool ok = cairo_surface_write_to_png(sheet, tmp.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) throw std::runtime_error("cannot write " + out);
    fs::rename(tmp, out);
    // Difficulty rises over the ten levels: the build fails when it does not (`report`: only
    // said, for a set drawn by another compiler, see CMakeLists.txt).
    if (figures.empty()) return 0;
    // The medians come from the text files and so carry two decimals; the progression is judged on
    // those rounded values.
    std::vector<double> medians;
    for (size_t i = 0; i < figs.size(); ++i) {
        // Missing figures fail the run even with `report`, since the progression cannot be judged
        // without all ten medians.
        if (!have[i]) {
            std::fprintf(stderr, "level_gen: no figures of level %zu\n", i + 1);
            return 1;
        }
        medians.push_back(figs[i].median_visibility);
    }
    std::vector<std::string> errors = progression_errors(medians);
    for (const auto& e : errors) std::fprintf(stderr, "level_gen: %s\n", e.c_str());
    // Broken goals are printed in both modes, but give exit code 1 only with `check`.
    return errors.empty() || !check ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // -1 means no level was given, since 0 is the demonstration.
        int level = -1;
        std::string out, in, sheet, overlay, figures, progression = "check";
        // Options come in pairs of name and value, so the index moves by two and the bound makes
        // sure that argv[i + 1] exists.
        for (int i = 1; i + 1 < argc; i += 2) {
            std::string k = argv[i], v = argv[i + 1];
            if (k == "--level")
                level = std::stoi(v);
            else if (k == "--out")
                out = v;
            else if (k == "--in")
                in = v;
            else if (k == "--sheet")
                sheet = v;
            else if (k == "--overlay")
                overlay = v;
            else if (k == "--figures")
                figures = v;
            else if (k == "--progression" && (v == "check" || v == "report"))
                progression = v;
            else
                throw std::runtime_error("unknown option " + k);
        }
        // The sheet is tried first: when the options for both modes are given, no level is made.
        if (!sheet.empty() && !in.empty()) return make_sheet(in, sheet, figures, progression == "check");
        if (level >= 0 && !out.empty()) return make_level(level, out, figures, overlay);
        std::fprintf(stderr,
                     "usage: level_gen --level N --out DIR [--figures FILE] [--overlay PNG]"
                     " | --sheet PNG --in DIR [--figures DIR] [--progression check|report]\n");
        // Exit code 2 marks a wrong call, apart from the 1 of a failed run.
        return 2;
    } catch (const std::exception& e) {
        // Also catches what std::stoi throws when --level is not a number.
        std::fprintf(stderr, "level_gen: %s\n", e.what());
        return 1;
    }
}

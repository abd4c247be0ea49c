#include "runtime/Text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "runtime/Trace.h"
#include "runtime/Utf8.h"

namespace rt {

// ---- font registry

namespace {

struct Face {
    std::string file;
    cairo_font_face_t* face = nullptr;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;  // scaled to font units
    double upem = 1000;
};

struct Entry {
    Face regular, bold;  // bold.face null: bold text draws in the regular face
    Face cyrillic;       // face null: Cyrillic draws in the face above
};

struct Registry {
    FT_Library ft = nullptr;
    std::map<std::string, Entry> fonts;
    std::set<std::string> warned, warned_bold;
    bool defaults = false;
    Registry() { FT_Init_FreeType(&ft); }
};

Registry& reg() {
    static Registry* r = new Registry();  // lives for the process: faces are shared by fields
    return *r;
}

const cairo_user_data_key_t kFtKey{};

// Loads a face for drawing (cairo) and shaping (HarfBuzz on the same FreeType face, with
// HarfBuzz's own unhinted metrics). Null when the file is unreadable.
Face load_face(const std::string& file) {
    Face f;
    f.file = file;
    FT_Face ft = nullptr;
    if (file.empty() || FT_New_Face(reg().ft, file.c_str(), 0, &ft) != 0) return f;
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    cairo_font_face_set_user_data(cf, &kFtKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    hb_face_t* hf = hb_ft_face_create_referenced(ft);
    f.upem = std::max(1u, hb_face_get_upem(hf));
    f.hb = hb_font_create(hf);
    hb_face_destroy(hf);
    hb_font_set_scale(f.hb, static_cast<int>(f.upem), static_cast<int>(f.upem));
    f.face = cf;
    f.ft = ft;
    return f;
}

// The file of an installed family at a weight, or empty when the family is not installed.
std::string find_family(const std::string& family, bool bold) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    std::string out;
    if (m) {
        FcChar8* fam = nullptr;
        FcChar8* file = nullptr;
        // fontconfig always answers something: accept it only when it is the family asked for.
        for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
            if (strcasecmp(reinterpret_cast<const char*>(fam), family.c_str()) == 0) {
                if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
                    out = reinterpret_cast<const char*>(file);
                break;
            }
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(pat);
    return out;
}

const Entry* lookup(const std::string& name) {
    auto& r = reg();
    auto it = r.fonts.find(name);
    if (it != r.fonts.end() && it->second.regular.face) return &it->second;
    if (r.warned.insert(name).second) trace("Fonts: no font registered as \"" + name + "\", using the default font");
    it = r.fonts.find(Fonts::kDefault);
    if (it != r.fonts.end() && it->second.regular.face) return &it->second;
    for (auto& [n, e] : r.fonts)
        if (e.regular.face) return &e;
    return nullptr;
}

void ensure_defaults();

// The face that draws `name`'s Cyrillic runs, null when it has none of its own.
const Face* pick_cyrillic(const std::string& name) {
    ensure_defaults();
    const Entry* e = lookup(name);
    return e && e->cyrillic.face ? &e->cyrillic : nullptr;
}

// The face that draws `name` in bold or regular (the default font for an unknown name).
const Face* pick(const std::string& name, bool bold) {
    ensure_defaults();
    const Entry* e = lookup(name);
    if (!e) return nullptr;
    if (!bold) return &e->regular;
    if (e->bold.face) return &e->bold;
    if (reg().warned_bold.insert(name).second)
        trace("Fonts: \"" + name + "\" has no bold face; bold text draws in its regular face");
    return &e->regular;
}

}  // namespace

bool Fonts::register_file(const std::string& name, const std::string& regular, const std::string& bold) {
    Face r = load_face(regular);
    if (!r.face) {
        trace("Fonts: cannot read font file " + regular + " for \"" + name + "\"");
        return false;
    }
    Face b;
    if (!bold.empty()) {
        b = load_face(bold);
        if (!b.face) trace("Fonts: cannot read font file " + bold + " for bold \"" + name + "\"");
    }
    auto& e = reg().fonts[name];
    // Replaced faces stay alive: fields may still hold them.
    e.regular = r;
    e.bold = b;
    return true;
}

bool Fonts::register_cyrillic_file(const std::string& name, const std::string& file) {
    auto it = reg().fonts.find(name);
    if (it == reg().fonts.end() || !it->second.regular.face) return false;
    Face f = load_face(file);
    if (!f.face) {
        trace("Fonts: cannot read font file " + file + " for the Cyrillic of \"" + name + "\"");
        return false;
    }
    it->second.cyrillic = f;
    return true;
}

bool Fonts::register_family(const std::string& name, const std::string& family, bool regular_is_bold) {
    std::string reg_file = find_family(family, regular_is_bold);
    if (reg_file.empty()) return false;
    std::string bold_file = regular_is_bold ? "" : find_family(family, true);
    if (bold_file == reg_file) bold_file.clear();  // the family has no bold cut
    return register_file(name, reg_file, bold_file);
}

namespace {

// The default names, registered on first use.
void ensure_defaults() {
    auto& r = reg();
    if (r.defaults) return;
    r.defaults = true;
    FcInit();
    const std::string sans_name = Fonts::kDefault;
    bool sans = Fonts::register_family(sans_name, "DejaVu Sans");
    if (!sans) {
        // Any installed sans-serif face keeps text readable.
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
                sans = Fonts::register_file(sans_name, reinterpret_cast<const char*>(file));
            FcPatternDestroy(m);
        }
        FcPatternDestroy(pat);
        if (!sans) trace("Fonts: no font installed; texts stay empty");
    }
    if (sans) r.fonts["_sans"] = r.fonts[sans_name];
    // The game's display font: a rounded face with accented Latin; its Cyrillic, which has
    // handwritten forms, gives way to a rounded humanist face that reads as print.
    if (!Fonts::register_family("Bankir-Retro", "Comfortaa", true)) {
        trace("Fonts: Comfortaa is not installed; \"Bankir-Retro\" draws in the default font");
        if (sans) r.fonts["Bankir-Retro"] = r.fonts[sans_name];
    }
    std::string cyrillic = find_family("Cantarell", false);
    if (cyrillic.empty() || !Fonts::register_cyrillic_file("Bankir-Retro", cyrillic))
        trace("Fonts: Cantarell is not installed; the Cyrillic of \"Bankir-Retro\" draws in its own face");
}

}  // namespace

bool Fonts::registered(const std::string& name) {
    ensure_defaults();
    auto it = reg().fonts.find(name);
    return it != reg().fonts.end() && it->second.regular.face;
}

std::string Fonts::file_of(const std::string& name, bool bold) {
    ensure_defaults();
    auto& r = reg();
    auto it = r.fonts.find(name);
    const Entry* e = (it != r.fonts.end() && it->second.regular.face) ? &it->second : nullptr;
    if (!e) {
        it = r.fonts.find(kDefault);
        e = it != r.fonts.end() ? &it->second : nullptr;
    }
    if (!e) return {};
    return bold && e->bold.face ? e->bold.file : e->regular.file;
}

cairo_font_face_t* Fonts::face(const std::string& name, bool bold) {
    const Face* f = pick(name, bold);
    return f ? f->face : nullptr;
}

bool Fonts::covers(const std::string& name, const std::string& utf8) {
    ensure_defaults();
    const Entry* e = lookup(name);
    if (!e || !e->regular.ft) return false;
    for (char32_t cp : utf8::decode(utf8)) {
        if (cp == '\n' || cp == '\r') continue;
        FT_Face ft = e->cyrillic.ft && hb_unicode_script(hb_unicode_funcs_get_default(), cp) == HB_SCRIPT_CYRILLIC
                         ? e->cyrillic.ft
                         : e->regular.ft;
        if (FT_Get_Char_Index(ft, cp) == 0) return false;
    }
    return true;
}

// ---- layout

namespace {

cairo_font_options_t* font_options() {
    static cairo_font_options_t* o = [] {
        cairo_font_options_t* fo = cairo_font_options_create();
        // Unhinted metrics: advances scale linearly, so a text measures the same at any scale.
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_SLIGHT);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        return fo;
    }();
    return o;
}

// A scaled font at `size` user units for measuring; cached per (face, size).
cairo_scaled_font_t* scaled(cairo_font_face_t* face, double size) {
    static std::map<std::pair<cairo_font_face_t*, double>, cairo_scaled_font_t*> cache;
    auto key = std::make_pair(face, size);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    cairo_matrix_t fm, ctm;
    cairo_matrix_init_scale(&fm, size, size);
    cairo_matrix_init_identity(&ctm);
    cairo_scaled_font_t* sf = cairo_scaled_font_create(face, &fm, &ctm, font_options());
    if (cache.size() > 512) {
        for (auto& [k, v] : cache) cairo_scaled_font_destroy(v);
        cache.clear();
    }
    cache.emplace(key, sf);
    return sf;
}

// One shaped stretch of a line, its pen starting at 0.
struct Run {
    std::vector<double> x, advance;   // per code point
    std::vector<bool> cluster_start;  // the code point begins a cluster
    struct Glyph {
        uint32_t index;
        double x, y;
        cairo_font_face_t* face;
    };
    std::vector<Glyph> glyphs;
};

// The script a code point asks for; common and inherited ones (blanks, digits,
// punctuation, marks) go with their neighbours.
hb_script_t script_of(char32_t cp) {
    hb_script_t s = hb_unicode_script(hb_unicode_funcs_get_default(), cp);
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN ? HB_SCRIPT_INVALID : s;
}

// Shapes cps[b, e) at `size` pixels: kerning always, the font's ligatures only without
// letter spacing (spaced text keeps one glyph per letter, so each letter can also be drawn
// on its own at its box). The stretch is split into runs of one script each, shaped with the
// whole stretch as context. The languages drawn here all read left to right.
Run shape(const Face& face, const Face* cyrillic, double size, double spacing, const std::vector<char32_t>& cps,
          size_t b, size_t e) {
    Run r;
    size_t n = e - b;
    r.x.assign(n, 0);
    r.advance.assign(n, 0);
    r.cluster_start.assign(n, false);
    static const hb_feature_t kNoLigatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('d', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('h', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    const unsigned n_features = spacing != 0 ? std::size(kNoLigatures) : 0;
    hb_buffer_t* buf = hb_buffer_create();
    double pen = 0;
    for (size_t rb = b; rb < e;) {
        // The run: up to the next code point of another script.
        hb_script_t script = HB_SCRIPT_INVALID;
        size_t re = rb;
        for (; re < e; ++re) {
            hb_script_t s = script_of(cps[re]);
            if (s == HB_SCRIPT_INVALID) continue;
            if (script == HB_SCRIPT_INVALID)
                script = s;
            else if (s != script)
                break;
        }
        hb_buffer_clear_contents(buf);
        hb_buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(cps.data() + b), static_cast<int>(n),
                            static_cast<unsigned>(rb - b), static_cast<int>(re - rb));
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, script == HB_SCRIPT_INVALID ? HB_SCRIPT_LATIN : script);
        const Face& f = cyrillic && script == HB_SCRIPT_CYRILLIC ? *cyrillic : face;
        const double k = size / f.upem;
        hb_shape(f.hb, buf, kNoLigatures, n_features);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        // Clusters come in text order: each takes the glyphs that share its first code point.
        for (unsigned g = 0; g < count;) {
            size_t c0 = info[g].cluster;
            double start = pen;
            for (; g < count && info[g].cluster == c0; ++g) {
                r.glyphs.push_back({info[g].codepoint, pen + pos[g].x_offset * k, -pos[g].y_offset * k, f.face});
                pen += pos[g].x_advance * k;
            }
            size_t c1 = g < count ? info[g].cluster : re - b;
            c1 = std::clamp(c1, c0 + 1, re - b);  // clusters rise in a left-to-right run
            double share = (pen - start) / static_cast<double>(c1 - c0);
            for (size_t i = c0; i < c1; ++i) {
                r.x[i] = start + share * static_cast<double>(i - c0);
                r.advance[i] = share;
            }
            r.cluster_start[c0] = true;
            pen += spacing;
        }
        rb = re;
    }
    hb_buffer_destroy(buf);
    return r;
}

}  // namespace

const TextField::Layout& TextField::layout() const {
    double wrap_width = std::max(0.0, field_width - 2 * kGutter);
    Layout& L = layout_;
    if (L.valid && L.text == text_ && L.format == format && L.wrap == word_wrap && L.wrap_width == wrap_width) return L;
    L = Layout{};
    L.text = text_;
    L.format = format;
    L.wrap = word_wrap;
    L.wrap_width = wrap_width;
    L.valid = true;
    L.lines.push_back({});
    double size = std::max(0.0, format.size);
    const Face* face = pick(format.font, format.bold);
    const Face* cyrillic = pick_cyrillic(format.font);
    std::vector<char32_t> cps = utf8::decode(text_);
    if (!face || size <= 0) {
        for (size_t i = 0; i < cps.size(); ++i) L.chars.push_back({0, 0, 0, cps[i] == '\n' || cps[i] == '\r'});
        return L;
    }
    L.face = face->face;
    cairo_scaled_font_t* sf = scaled(face->face, size);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(sf, &fe);
    L.ascent = fe.ascent;
    L.line_height = fe.ascent + fe.descent;
    double spacing = format.letter_spacing;

    int line = 0;
    // Appends cps[b, e) as one line, shaped on its own.
    auto emit = [&](size_t b, size_t e) {
        Run r = shape(*face, cyrillic, size, spacing, cps, b, e);
        for (size_t i = 0; i < e - b; ++i) L.chars.push_back({r.x[i], r.advance[i], line, false});
        for (const Run::Glyph& g : r.glyphs) L.glyphs.push_back({g.index, g.x, g.y, line, g.face});
        return e > b ? r.x.back() + r.advance.back() + spacing : 0.0;
    };
    for (size_t b = 0; b <= cps.size();) {
        size_t e = b;
        while (e < cps.size() && cps[e] != '\r' && cps[e] != '\n') ++e;
        double pen = 0;
        if (word_wrap && e > b) {
            // Break before a character that would cross the width: after the last blank of the
            // line, else before the character (never inside a cluster); each line is then
            // shaped on its own.
            Run r = shape(*face, cyrillic, size, spacing, cps, b, e);
            size_t start = b;
            for (size_t i = b; i < e; ++i) {
                size_t j = i - b;
                if (i == start || !r.cluster_start[j] || cps[i] == ' ') continue;
                size_t end = j + 1;
                while (end < e - b && !r.cluster_start[end]) ++end;
                if (r.x[end - 1] + r.advance[end - 1] - r.x[start - b] <= wrap_width) continue;
                size_t brk = i;
                for (size_t k = i; k-- > start;) {
                    if (cps[k] == ' ') {
                        brk = k + 1;
                        break;
                    }
                }
                while (brk < i && !r.cluster_start[brk - b]) ++brk;
                if (brk <= start) brk = i;
                emit(start, brk);
                ++line;
                L.lines.push_back({});
                start = brk;
            }
            pen = emit(start, e);
        } else {
            pen = emit(b, e);
        }
        if (e == cps.size()) break;
        // The break, and "\r\n" as one.
        L.chars.push_back({pen, 0, line, true});
        if (cps[e] == '\r' && e + 1 < cps.size() && cps[e + 1] == '\n') {
            ++e;
            L.chars.push_back({pen, 0, line, true});
        }
        ++line;
        L.lines.push_back({});
        b = e + 1;
    }
    // Line widths: the last character's right edge (spacing only between characters);
    // trailing blanks of a wrapped line do not count.
    for (size_t i = 0; i < L.chars.size(); ++i) {
        const Char& c = L.chars[i];
        if (c.breaks || (cps[i] == ' ' && word_wrap)) continue;
        Line& ln = L.lines[static_cast<size_t>(c.line)];
        ln.width = std::max(ln.width, c.x + c.advance);
    }
    for (auto& ln : L.lines) L.width = std::max(L.width, ln.width);
    L.height = L.line_height * static_cast<double>(L.lines.size());
    double block = auto_size && !word_wrap ? L.width : wrap_width;
    for (auto& ln : L.lines)
        ln.offset = format.align == TextAlign::Center  ? (block - ln.width) / 2
                    : format.align == TextAlign::Right ? block - ln.width
                                                       : 0;
    return L;
}

double TextField::text_width() const { return layout().width; }
double TextField::text_height() const { return layout().height; }
double TextField::baseline() const { return kGutter + layout().ascent; }
int TextField::num_lines() const { return static_cast<int>(layout().lines.size()); }

double TextField::box_width() const {
    if (!auto_size || word_wrap) return field_width;
    return text_width() + 2 * kGutter;
}

double TextField::box_height() const { return auto_size ? text_height() + 2 * kGutter : field_height; }

std::optional<Rect> TextField::char_boundaries(size_t index) const {
    const Layout& L = layout();
    if (index >= L.chars.size() || L.chars[index].breaks) return std::nullopt;
    const Char& c = L.chars[index];
    const Line& ln = L.lines[static_cast<size_t>(c.line)];
    return Rect{kGutter + ln.offset + c.x, kGutter + L.line_height * c.line, c.advance, L.line_height};
}

Rect TextField::content_bounds(const Matrix& m) const { return m.apply(Rect{0, 0, box_width(), box_height()}); }

uint64_t TextField::content_stamp() const {
    return stamp_({text_, format, auto_size, word_wrap, field_width, field_height, h_scroll_});
}

Rect TextField::ink_bounds(const Matrix& m) const {
    if (!auto_size) return content_bounds(m);
    double sx = std::max(0.0, format.size) / 2, sy = std::max(0.0, format.size) / 4;
    return m.apply(Rect{-sx, -sy, box_width() + 2 * sx, box_height() + 2 * sy});
}

void TextField::render_content(const RenderState& rs) const {
    const Layout& L = layout();
    if (!L.face || L.glyphs.empty() || format.size <= 0) return;
    cairo_t* cr = rs.cr;
    cairo_save(cr);
    if (!auto_size) {
        // A fixed box cuts off what lies outside it.
        cairo_rectangle(cr, 0, 0, field_width, field_height);
        cairo_clip(cr);
    }
    cairo_set_font_size(cr, format.size);
    cairo_set_font_options(cr, font_options());
    uint32_t c = format.color;
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, rs.alpha);
    // Each stretch of glyphs of one face in one call.
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(L.glyphs.size());
    for (size_t i = 0; i < L.glyphs.size();) {
        cairo_font_face_t* face = L.glyphs[i].face;
        glyphs.clear();
        for (; i < L.glyphs.size() && L.glyphs[i].face == face; ++i) {
            const Glyph& g = L.glyphs[i];
            const Line& ln = L.lines[static_cast<size_t>(g.line)];
            glyphs.push_back(
                {g.index, kGutter + ln.offset + g.x - h_scroll_, kGutter + L.line_height * g.line + L.ascent + g.y});
        }
        cairo_set_font_face(cr, face);
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    }
    cairo_restore(cr);
}

}  // namespace rt

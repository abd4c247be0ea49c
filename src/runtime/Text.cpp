#include "runtime/Text.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <strings.h>

#include "runtime/Trace.h"
#include "runtime/Utf8.h"

namespace rt {

// ---- font registry

namespace {

struct Face {
    std::string file;
    cairo_font_face_t* face = nullptr;
    FT_Face ft = nullptr;
};

struct Entry {
    Face regular, bold;
};

struct Registry {
    FT_Library ft = nullptr;
    std::map<std::string, Entry> fonts;
    std::set<std::string> warned;
    bool defaults = false;
    Registry() { FT_Init_FreeType(&ft); }
};

Registry& reg() {
    static Registry* r = new Registry();  // lives for the process: faces are shared by fields
    return *r;
}

const cairo_user_data_key_t kFtKey{};

// Loads a face; synthetic bold when `embolden`. Null when the file is unreadable.
Face load_face(const std::string& file, bool embolden) {
    Face f;
    f.file = file;
    FT_Face ft = nullptr;
    if (file.empty() || FT_New_Face(reg().ft, file.c_str(), 0, &ft) != 0) return f;
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    cairo_font_face_set_user_data(cf, &kFtKey, ft, [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    if (embolden) cairo_ft_font_face_set_synthesize(cf, CAIRO_FT_SYNTHESIZE_BOLD);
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
                if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) out = reinterpret_cast<const char*>(file);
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

}  // namespace

bool Fonts::register_file(const std::string& name, const std::string& regular, const std::string& bold) {
    Face r = load_face(regular, false);
    if (!r.face) {
        trace("Fonts: cannot read font file " + regular + " for \"" + name + "\"");
        return false;
    }
    Face b = bold.empty() ? load_face(regular, true) : load_face(bold, false);
    if (!b.face) b = load_face(regular, true);
    auto& e = reg().fonts[name];
    // Replaced faces stay alive: fields may still hold them.
    e.regular = r;
    e.bold = b;
    return true;
}

bool Fonts::register_family(const std::string& name, const std::string& family, bool regular_is_bold) {
    std::string reg_file = find_family(family, regular_is_bold);
    if (reg_file.empty()) return false;
    std::string bold_file = find_family(family, true);
    if (bold_file == reg_file && !regular_is_bold) bold_file.clear();  // no bold cut: synthesise it
    return register_file(name, reg_file, bold_file);
}

void Fonts::ensure_defaults() {
    auto& r = reg();
    if (r.defaults) return;
    r.defaults = true;
    FcInit();
    bool sans = register_family(kDefault, "DejaVu Sans");
    if (!sans) {
        // Any installed sans-serif face keeps text readable.
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* m = FcFontMatch(nullptr, pat, &res)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
                sans = register_file(kDefault, reinterpret_cast<const char*>(file));
            FcPatternDestroy(m);
        }
        FcPatternDestroy(pat);
        if (!sans) trace("Fonts: no font installed; texts stay empty");
    }
    if (sans) {
        auto& d = r.fonts[kDefault];
        r.fonts["_sans"] = d;
    }
    // The game's display font: a rounded face with accented Latin and Cyrillic.
    if (!register_family("Bankir-Retro", "Comfortaa", true)) {
        trace("Fonts: Comfortaa is not installed; \"Bankir-Retro\" draws in the default font");
        if (sans) r.fonts["Bankir-Retro"] = r.fonts[kDefault];
    }
}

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
    return bold ? e->bold.file : e->regular.file;
}

cairo_font_face_t* Fonts::face(const std::string& name, bool bold) {
    ensure_defaults();
    const Entry* e = lookup(name);
    if (!e) return nullptr;
    return bold && e->bold.face ? e->bold.face : e->regular.face;
}

bool Fonts::covers(const std::string& name, const std::string& utf8) {
    ensure_defaults();
    const Entry* e = lookup(name);
    if (!e || !e->regular.ft) return false;
    for (char32_t cp : utf8::decode(utf8))
        if (cp != '\n' && cp != '\r' && FT_Get_Char_Index(e->regular.ft, cp) == 0) return false;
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

}  // namespace

const TextField::Layout& TextField::layout() const {
    double wrap_width = std::max(0.0, field_width - 2 * kGutter);
    Layout& L = layout_;
    if (L.valid && L.text == text_ && L.format == format && L.wrap == word_wrap && L.wrap_width == wrap_width)
        return L;
    L = Layout{};
    L.text = text_;
    L.format = format;
    L.wrap = word_wrap;
    L.wrap_width = wrap_width;
    L.valid = true;
    L.lines.push_back({});
    double size = std::max(0.0, format.size);
    cairo_font_face_t* face = Fonts::face(format.font, format.bold);
    std::vector<char32_t> cps = utf8::decode(text_);
    if (!face || size <= 0) {
        for (size_t i = 0; i < cps.size(); ++i) L.chars.push_back({0, 0, 0, 0, cps[i] == '\n' || cps[i] == '\r'});
        return L;
    }
    cairo_scaled_font_t* sf = scaled(face, size);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(sf, &fe);
    L.ascent = fe.ascent;
    L.line_height = fe.ascent + fe.descent;
    double spacing = format.letter_spacing;

    // Glyph and advance of each code point.
    int line = 0;
    double pen = 0;
    size_t line_start = 0;  // index of the line's first char
    for (size_t i = 0; i < cps.size(); ++i) {
        char32_t cp = cps[i];
        if (cp == '\r' || cp == '\n') {
            L.chars.push_back({0, pen, 0, line, true});
            if (cp == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') {
                ++i;
                L.chars.push_back({0, pen, 0, line, true});
            }
            ++line;
            L.lines.push_back({});
            pen = 0;
            line_start = L.chars.size();
            continue;
        }
        std::string u = utf8::encode(cp);
        cairo_glyph_t* glyphs = nullptr;
        int n = 0;
        uint32_t index = 0;
        double adv = 0;
        if (cairo_scaled_font_text_to_glyphs(sf, 0, 0, u.c_str(), static_cast<int>(u.size()), &glyphs, &n, nullptr,
                                             nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
            n > 0) {
            index = static_cast<uint32_t>(glyphs[0].index);
            cairo_text_extents_t te;
            cairo_scaled_font_glyph_extents(sf, glyphs, 1, &te);
            adv = te.x_advance;
        }
        cairo_glyph_free(glyphs);
        double x = pen;
        if (word_wrap && pen > 0 && x + adv > wrap_width && cp != ' ') {
            // Break after the last blank of the line, else before this character.
            size_t brk = L.chars.size();
            for (size_t k = L.chars.size(); k-- > line_start;) {
                if (cps[k] == ' ') {
                    brk = k + 1;
                    break;
                }
            }
            if (brk <= line_start) brk = L.chars.size();
            ++line;
            L.lines.push_back({});
            double shift = brk < L.chars.size() ? L.chars[brk].x : pen;
            for (size_t k = brk; k < L.chars.size(); ++k) {
                L.chars[k].x -= shift;
                L.chars[k].line = line;
            }
            pen -= shift;
            x = pen;
            line_start = brk;
        }
        L.chars.push_back({index, x, adv, line, false});
        pen = x + adv + spacing;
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
        ln.offset = format.align == TextAlign::Center ? (block - ln.width) / 2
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

void TextField::render_content(const RenderState& rs) const {
    const Layout& L = layout();
    cairo_font_face_t* face = Fonts::face(format.font, format.bold);
    if (!face || L.chars.empty() || format.size <= 0) return;
    cairo_t* cr = rs.cr;
    cairo_save(cr);
    if (!auto_size) {
        // A fixed box cuts off what lies outside it.
        cairo_rectangle(cr, 0, 0, field_width, field_height);
        cairo_clip(cr);
    }
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, format.size);
    cairo_set_font_options(cr, font_options());
    uint32_t c = format.color;
    cairo_set_source_rgba(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0, rs.alpha);
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(L.chars.size());
    for (auto& ch : L.chars) {
        if (ch.breaks) continue;
        const Line& ln = L.lines[static_cast<size_t>(ch.line)];
        glyphs.push_back({ch.glyph, kGutter + ln.offset + ch.x - h_scroll_, kGutter + L.line_height * ch.line + L.ascent});
    }
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_restore(cr);
}

}  // namespace rt

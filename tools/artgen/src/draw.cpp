/*
 * Supplies the drawing basics: colour arithmetic, repeatable random numbers, shapes, gradients,
 * lettering and PNG output, on top of cairo and libpng. The functions ending in Path only add an
 * outline to the current path, as does roundedRect; the caller sets a source and fills or strokes
 * it. In contrast, panel, sparkle and text paint at once and restore the cairo state they changed.
 * A finished surface goes to writePng, which converts cairo's pixels to the form PNG stores.
 */
#include "draw.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace artgen {

// Takes 0xRRGGBB and gives channels from 0 to 1: 0x7a2050 becomes about 0.478, 0.125 and 0.314.
Rgb hex(uint32_t rgb) { return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0}; }

// t = 0 gives a and t = 1 gives b. It is not clamped, so a t outside that range can leave the
// valid colour range.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// The hue is in degrees and may be any finite number: the double fmod brings -30 to 330, which is
// sector 5 with f = 0.5. At full s and v that gives (1, 0, 0.5).
Rgb hsv(double h, double s, double v) {
    h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
    int i = static_cast<int>(h);
    double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The same key gives the same number on every run, which keeps drawings seeded by name repeatable.
// Reading bytes as unsigned keeps non-ASCII keys independent of the platform's char type.
uint64_t hashKey(std::string_view key) {
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (unsigned char ch : key) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

Rng::Rng(uint64_t seed) : state_(seed ^ 0x9e3779b97f4a7c15ull) {}
Rng::Rng(std::string_view key) : Rng(hashKey(key)) {}

// The state moves by a fixed odd step, so it passes through all 64-bit values before repeating;
// the lines below only scramble the copy that is returned.
uint64_t Rng::next() { // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result can be
// 0 but never 1.
double Rng::uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
double Rng::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// For n of 0 or less the result is 0 and no number is drawn, so the sequence does not advance.
int Rng::below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap: a box of 10 x 4 with r
    // = 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the cairo context into an error state that stops all later
    // drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the scaling but keeps the path, so a later stroke has an even width all
    // round.
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, starting with a tip straight up when rot is 0. Five points
        // give ten corners, 36 degrees apart.
        double a = rot - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? r1 : r2;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// The lower tip lies 0.45 s below cy and the notch 0.3 s above it; the two curves mirror each
// other.
void heartPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 0.9, cy - s * 0.1, cx - s * 0.45, cy - s * 0.75, cx, cy - s * 0.3);
    cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.75, cx + s * 0.9, cy - s * 0.1, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void setVGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be released at once.
    cairo_pattern_destroy(p);
}

void setRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double ai, double ao) {
    // Past r the outer colour goes on, since cairo gradients extend their last stop.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, ai);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, ao);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, Rgb border, double bw) {
    cairo_save(cr);
    // drop shadow
    roundedRect(cr, x + 1, y + 2, w - 1, h - 1, r);
    cairo_set_source_rgba(cr, 0.25, 0.05, 0.2, 0.25);
    cairo_fill(cr);
    // The stroke straddles the outline, so an inset of half its width keeps the border inside the
    // panel.
    roundedRect(cr, x + bw / 2, y + bw / 2, w - bw - 1, h - bw - 2, r);
    setVGradient(cr, y, y + h, lighten(base, 0.35), darken(base, 0.08));
    cairo_fill_preserve(cr);
    setColor(cr, border);
    cairo_set_line_width(cr, bw);
    cairo_stroke(cr);
    // gloss on the upper half
    roundedRect(cr, x + bw + 1.5, y + bw + 1, w - 2 * bw - 4, (h - 2 * bw) * 0.45, std::max(1.0, r - 2));
    setVGradient(cr, y, y + h * 0.5, {1, 1, 1}, {1, 1, 1}, 0.0);
    // The gloss fades from 0.55 to 0.05, which needs a separate alpha at each end; setVGradient
    // takes one for both.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_fill(cr);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit close to the centre, which pulls each side inwards and leaves four
    // thin rays.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, c, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

static const char* family(int lang) {
    switch (lang) {
    case 0: return "Noto Sans CJK KR";
    case 2: return "Noto Sans CJK JP";
    default: return "DejaVu Sans";
    }
}

void text(cairo_t* cr, std::string_view utf8, int lang, double size, double x, double y, Rgb fill, double maxWidth,
          Rgb* outline, double outlineWidth, bool bold) {
    std::string s(utf8);
    cairo_save(cr);
    cairo_select_font_face(cr, family(lang), CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_text_extents_t ext;
    // Shrinks by 8 percent a time until the text and its outline fit. A text 120 wide at size 9
    // with a limit of 90 takes four steps, to about 86 at size 6.4. Below size 4 it stops and may
    // stay too wide; a maxWidth of 0 or less means no limit.
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, s.c_str(), &ext);
        if (maxWidth <= 0 || ext.width + 2 * outlineWidth <= maxWidth || size < 4) break;
        size *= 0.92;
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double bx = x - ext.width / 2 - ext.x_bearing;
    // Centres by the font's ascent and descent, not by the letters present, so labels at the same
    // y share a baseline.
    double by = y + (fe.ascent - fe.descent) / 2 - (lang == 1 ? 0 : size * 0.04);
    cairo_move_to(cr, bx, by);
    cairo_text_path(cr, s.c_str());
    if (outline && outlineWidth > 0) {
        setColor(cr, *outline);
        // Half of the stroke falls inside the letters and is covered by the fill that follows;
        // doubling the width leaves outlineWidth visible outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
    // Cairo may still hold drawing back; it must reach the memory before the pixels are read
    // directly.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // On an error libpng jumps back to this test with a value other than 0, so later failures also
    // end in this clean-up.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 2);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = src[x];
            unsigned a = p >> 24;
            unsigned char* d = &row[static_cast<size_t>(x) * 4];
            // Cairo stores colours multiplied by alpha and PNG wants them plain, so each is
            // divided back, rounded to the nearest: 64 at alpha 128 gives (16320 + 64) / 128 =
            // 128. Alpha 0 is handled apart to avoid dividing by zero.
            if (a == 0) {
                d[0] = d[1] = d[2] = d[3] = 0;
            } else {
                unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                d[0] = static_cast<unsigned char>(std::min(255u, (r * 255 + a / 2) / a));
                d[1] = static_cast<unsigned char>(std::min(255u, (g * 255 + a / 2) / a));
                d[2] = static_cast<unsigned char>(std::min(255u, (b * 255 + a / 2) / a));
                d[3] = static_cast<unsigned char>(a);
            }
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may only reach the disk on closing, so a failure here counts as a failed
    // write.
    return std::fclose(f) == 0;
}

} // namespace artgen

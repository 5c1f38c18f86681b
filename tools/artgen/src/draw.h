// Drawing vocabulary shared by every kind of image: colours, a seeded random source,
// shapes, lettering and the PNG writer.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t); // towards white
Rgb darken(Rgb c, double t);  // towards black
Rgb hsv(double h, double s, double v);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

// Fixed-seed generator: the same seed gives the same art on every run.
class Rng {
public:
    explicit Rng(uint64_t seed);
    explicit Rng(std::string_view key);
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi);
    int below(int n); // [0, n)
private:
    uint64_t state_;
};

uint64_t hashKey(std::string_view key);

// Paths (current transform applies).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void starPath(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double rot = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// A vertical linear gradient between two colours as the source.
void setVGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void setRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double ai = 1.0, double ao = 1.0);

// A soft glossy panel, the house look of buttons and windows.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, Rgb border,
           double borderWidth = 2.0);
// Little four-point sparkles.
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha = 1.0);

// Lettering. lang: 0 Korean, 1 English, 2 Japanese. The size shrinks until the text fits
// maxWidth (0: no limit). (x, y) is the centre of the text line.
void text(cairo_t* cr, std::string_view utf8, int lang, double size, double x, double y, Rgb fill, double maxWidth = 0,
          Rgb* outline = nullptr, double outlineWidth = 0, bool bold = true);

// Writes a cairo ARGB32 surface as an 8-bit RGBA PNG with straight alpha, fast compression.
bool writePng(cairo_surface_t* surface, const std::string& path);

} // namespace artgen

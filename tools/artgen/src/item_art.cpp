/*
 * Draws wearable items and makeup pictures as cairo paths. Items share one figure space in which x
 * = 130 is the mirror line and y grows upwards from the feet, with small tables giving the body's
 * edges at each height. drawItem derives a Style from the item's family, part and index and passes
 * it to the function for that part, which lays down paths and mostly lets dress fill them. The
 * look rests on the order of random draws and on the index modulo table sizes, so inserting a draw
 * or resizing a table changes existing items. itemCanvas and itemFocus choose boxes for the same
 * parts, while the makeup functions use a small frame with y growing downwards.
 */
#include "art.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// One table row: at height y the edge lies at x. The height comes first because it is the value
// that gets looked up.
struct Yx {
    double y, x;
};

// Linear interpolation between the two rows around y, held at the end values outside the table.
// The table must not be empty. In kTorso, y = 600 falls between {606, 44} and {586, 39}: f = 14 /
// 20 = 0.7, which gives 39 + 5 * 0.7 = 42.5.
double interp(const std::vector<Yx>& t, double y) { // table sorted by y descending
    if (y >= t.front().y) return t.front().x;
    for (size_t i = 1; i < t.size(); ++i)
        if (y >= t[i].y) {
            // Reaching row i means that y is below row i - 1 and not below row i, so the divisor
            // is above zero.
            double f = (y - t[i].y) / (t[i - 1].y - t[i].y);
            return t[i].x + (t[i - 1].x - t[i].x) * f;
        }
    return t.back().x;
}

// Half widths of the torso and the right leg's edges, as the body image draws them.
const std::vector<Yx> kTorso = {{650, 10}, {642, 32}, {636, 46}, {628, 49}, {606, 44}, {586, 39},
                                {556, 33}, {522, 26}, {492, 30}, {462, 39}, {440, 43}, {418, 38}};
// The leg and arm tables hold x positions on the right side, while kTorso holds distances from x =
// 130. At y = 442 the outer leg edge is x = 172, which is 42 from the middle. The left side comes
// from mirroring with 130 + side * (x - 130).
const std::vector<Yx> kLegOut = {{442, 172}, {400, 173}, {340, 169}, {290, 162}, {250, 158}, {210, 160},
                                 {160, 158}, {100, 151}, {62, 148},  {44, 151},  {22, 156},  {7, 152}};
const std::vector<Yx> kLegIn = {{402, 131}, {360, 134}, {300, 137}, {250, 139}, {170, 137},
                                {112, 138}, {62, 137},  {44, 136},  {20, 137},  {6, 142}};
// The arm tables end at y = 406, so a lookup below that keeps the last values, 200 and 188. The
// inner edge starts lower than the outer one, at 596, and holds 170 above that.
const std::vector<Yx> kArmOut = {{634, 176}, {612, 186}, {570, 190}, {505, 193}, {450, 196}, {406, 200}};
const std::vector<Yx> kArmIn = {{596, 170}, {552, 176}, {505, 180}, {452, 184}, {406, 188}};

// Emits a closed polygon turning counter-clockwise (y up), so pieces drawn as one path add up
// instead of cancelling where they overlap.
void poly(cairo_t* cr, std::vector<Pt> pts) {
    // Twice the signed area by the shoelace sum. The triangle (0,0), (1,0), (0,1) gives +1 and
    // stays as it is; its mirror image gives -1 and is reversed. With cairo's default winding
    // rule, overlapping pieces that turn the same way fill as one shape. The list needs at least
    // one point, since pts[0] is read below.
    double area = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(pts.begin(), pts.end());
    // Starts another piece without clearing the path, so that several calls can build one shape. A
    // caller that wants a fresh shape has to empty the path first.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    cairo_close_path(cr);
}

// A distance from x = 130, not a position: add it to 130 for the right edge and subtract it for
// the left. Above 650 it stays at 10 and below 418 at 38.
double torso(double y) { return interp(kTorso, y); }

// Everything that sets one item apart from another of the same part. The drawing functions mostly
// take it by value, so they can change the pattern or base of their copy for one piece without
// touching the rest of the item.
struct Style {
    Rgb base, accent, trim;
    int pattern; // 0 plain, 1 stripes, 2 dots, 3 plaid, 4 sequins, 5 floral, 6 denim, 7 lace, 8 studs, 9 camo
    // Holds the item's index unreduced. Each drawing function takes it modulo the number of its
    // own variants, so it must not be negative.
    int shape;   // slot-specific variant
    int shape2;
    // Stands just after the draws made in styleFor. Users copy it before drawing from it, so it
    // keeps this position.
    Rng rng;
};

// The seed is a text such as "ball/dress/3", so an item's look does not depend on which other
// items are drawn or in what order. The index must not be negative, because the pattern tables
// below are indexed by its remainder.
Style styleFor(const ItemRef& it) {
    Rng r(it.family + "/" + it.part + "/" + std::to_string(it.index));
    Style s{{}, {}, {}, 0, 0, 0, r};
    // Each call takes one value from s.rng, not from r, which was copied into the style. The base
    // is picked before the accent, and swapping the two would change the colours of existing
    // items.
    auto pick = [&](std::initializer_list<uint32_t> l) {
        auto v = std::vector<uint32_t>(l);
        return hex(v[static_cast<size_t>(s.rng.below(static_cast<int>(v.size())))]);
    };
    int i = it.index;
    if (it.family == "masquerade") {
        s.base = pick({0x7a1030, 0x1d2a6b, 0x0f6b4a, 0x2a1a33, 0x5a1a7a, 0xa01650, 0x123a5a, 0x6b0f1a});
        s.accent = pick({0xe2b84a, 0xf0d27a, 0xc0c0d0, 0xe8a0c0});
        s.trim = hex(0xf0cc60);
        // The modulus has to equal the length of the list. Index 9 gives 9 % 8 = 1 and so pattern
        // 4, sequins.
        s.pattern = std::vector<int>{0, 4, 2, 5, 7, 1, 4, 0}[static_cast<size_t>(i % 8)];
    } else if (it.family == "ball") {
        s.base = pick({0xf6a6c1, 0xc9b2f0, 0xa9d4f5, 0xf7e0b5, 0xb8ecd4, 0xf9c0a8, 0xffd6e8, 0xe0e8ff});
        s.accent = pick({0xffffff, 0xf6d36b, 0xffb3d1, 0xd9c2ff});
        s.trim = hex(0xfff4c0);
        s.pattern = std::vector<int>{4, 0, 5, 7, 2, 4, 0, 1, 5, 4, 7}[static_cast<size_t>(i % 11)];
    } else if (it.family == "jeans") {
        s.base = pick({0x3b5b8c, 0x5a7fb5, 0x8fb1d9, 0x2a3f66, 0x6d8fc0, 0x1f2d4a});
        s.accent = pick({0xffffff, 0xd94a4a, 0xe8c070, 0xf2f2f2, 0xf5a0b8});
        s.trim = hex(0xd9a441);
        s.pattern = 6;
        // These parts replace the denim look with a wider palette so that they contrast with the
        // trousers. The two picks above have already been drawn, so shape2 comes from the fifth
        // draw here and from the third for other jeans parts.
        if (it.part == "upclo" || it.part == "bag" || it.part == "shoes") {
            s.base = pick({0xffffff, 0xf5a0b8, 0xd94a4a, 0xf2e6c8, 0x8fb1d9, 0x333a44, 0xffd166});
            s.accent = pick({0x3b5b8c, 0xffffff, 0xd94a4a});
            s.pattern = std::vector<int>{0, 1, 2, 3, 0, 5, 1, 0}[static_cast<size_t>(i % 8)];
        }
    } else if (it.family == "hip") {
        s.base = pick({0xffcc00, 0xff6f3c, 0x7ed957, 0xe63946, 0x222222, 0x8e44ad, 0x1fa2ff, 0xffffff});
        s.accent = pick({0x222222, 0xffffff, 0xffcc00, 0x1fa2ff, 0xe63946});
        s.trim = s.accent;
        s.pattern = std::vector<int>{0, 1, 9, 2, 0, 3, 1, 9, 0, 2}[static_cast<size_t>(i % 10)];
    } else if (it.family == "punk") {
        s.base = pick({0x1a1a1a, 0x2b2b2b, 0x8b0000, 0x4b0f5c, 0x1a1a1a, 0x3a1020});
        s.accent = pick({0xe4002b, 0xc0c0c0, 0xff2fa0, 0x9b30ff, 0x39ff14});
        s.trim = hex(0xc8c8c8);
        s.pattern = std::vector<int>{8, 3, 0, 1, 8, 3, 0, 2}[static_cast<size_t>(i % 8)];
    } else { // wedding
        // A family name that matched none of the tests above is styled here as well.
        s.base = pick({0xffffff, 0xfffaf0, 0xfdf0f0, 0xf8f4ff, 0xfff4e6, 0xfafafa});
        s.accent = pick({0xf4c2d0, 0xe8d9b0, 0xd6e6f5, 0xffffff});
        s.trim = hex(0xe8d9b0);
        s.pattern = std::vector<int>{7, 0, 4, 5, 7, 2, 0}[static_cast<size_t>(i % 7)];
    }
    s.shape = i;
    // The last draw, after all colour picks. It gives 0 to 3, and metal uses it to choose between
    // silver and gold.
    s.shape2 = s.rng.below(4);
    return s;
}

// Fills the current path with the style's colour and pattern and outlines it.
void dress(cairo_t* cr, const Style& s, double yTop, double yBottom, bool outline = true) {
    // Expects the garment as the current path and yTop as the larger y. The outer save keeps
    // colours and line settings from leaking to the caller, and the inner one confines the clip to
    // the pattern and shading.
    cairo_save(cr);
    setVGradient(cr, yTop, yBottom, lighten(s.base, 0.18), darken(s.base, 0.12));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The clip holds the garment's shape from here on. The path is emptied because the first
    // pattern stroke or fill would otherwise take in the garment's own outline.
    cairo_new_path(cr);
    // A copy, so two pieces dressed with the same style and the same heights get the same scatter,
    // and the style itself can stay const.
    Rng r = s.rng;
    Rgb a = s.accent;
    // Far wider than the body, so that regular patterns also cover trains and wide hems. The clip
    // removes whatever falls outside the garment.
    double x0 = -200, x1 = 560;
    switch (s.pattern) {
    case 1:
        setColor(cr, a, 0.55);
        cairo_set_line_width(cr, 4);
        for (double y = yBottom - 20; y < yTop + 20; y += 13) {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1, y);
        }
        cairo_stroke(cr);
        break;
    case 2:
        setColor(cr, a, 0.75);
        // Each second row shifts by 6, half the spacing, which staggers the dots. With yBottom =
        // 452, the row at 464 has (464 - 452) / 12 = 1 and starts at x = -194 instead of -200.
        for (double y = yBottom; y < yTop + 10; y += 12)
            for (double x = x0 + (static_cast<int>((y - yBottom) / 12) % 2) * 6; x < x1; x += 12) {
                cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        break;
    case 3:
        setColor(cr, a, 0.35);
        cairo_set_line_width(cr, 5);
        for (double y = yBottom; y < yTop + 20; y += 18) {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1, y);
        }
        for (double x = x0; x < x1; x += 18) {
            cairo_move_to(cr, x, yBottom - 10);
            cairo_line_to(cr, x, yTop + 10);
        }
        // Both directions of the plaid go into one path and one stroke, so crossings keep the
        // alpha of 0.35. Two separate strokes would make them darker.
        cairo_stroke(cr);
        setColor(cr, {1, 1, 1}, 0.25);
        cairo_set_line_width(cr, 1);
        // The thin white lines start 9 higher, half of the 18-point spacing, and so run midway
        // between the wide bands.
        for (double y = yBottom + 9; y < yTop + 20; y += 18) {
            cairo_move_to(cr, x0, y);
            cairo_line_to(cr, x1, y);
        }
        cairo_stroke(cr);
        break;
    case 4:
        // The count is fixed and the points spread over x from 0 to 320 whatever the garment's
        // width. The clip drops those beside it, and a tall piece comes out sparser than a short
        // one.
        for (int k = 0; k < 500; ++k) {
            double x = r.range(0, 320), y = r.range(yBottom, yTop);
            setColor(cr, lighten(a, r.range(0, 0.6)), r.range(0.4, 0.9));
            cairo_arc(cr, x, y, r.range(0.6, 1.6), 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case 5:
        for (int k = 0; k < 90; ++k) {
            double x = r.range(-20, 320), y = r.range(yBottom, yTop);
            Rgb f = r.below(2) ? a : lighten(s.base, 0.5);
            // Five petals of radius 2 sit 2.6 from the middle, 72 degrees apart. Neighbouring
            // centres are about 3.1 apart, less than two radii, so the petals overlap into one
            // bloom.
            for (int p = 0; p < 5; ++p) {
                double ang = p * 2 * M_PI / 5;
                setColor(cr, f, 0.8);
                cairo_arc(cr, x + 2.6 * std::cos(ang), y + 2.6 * std::sin(ang), 2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            cairo_set_source_rgba(cr, 1, 0.9, 0.4, 0.9);
            cairo_arc(cr, x, y, 1.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case 6: // denim weave and fading
        setColor(cr, {1, 1, 1}, 0.08);
        cairo_set_line_width(cr, 0.7);
        // The span from x0 to x1 is also 760, so the lines rise at 45 degrees. At x = 130 a line
        // is already 330 above its start, which is why d begins far below zero: otherwise the
        // lower part of the cloth would have no weave.
        for (double d = -700; d < 700; d += 3) {
            cairo_move_to(cr, x0, yBottom + d);
            cairo_line_to(cr, x1, yBottom + d + 760);
        }
        cairo_stroke(cr);
        break;
    case 7: // lace scallops
        setColor(cr, a, 0.55);
        cairo_set_line_width(cr, 0.9);
        for (double y = yBottom; y < yTop + 10; y += 10)
            for (double x = x0; x < x1; x += 10) {
                // The half-step shift follows the absolute height, not the row number: y = 452
                // gives 45 % 2 = 1 and a shift of 5, y = 462 gives none. Each arc is stroked at
                // once because cairo_arc would otherwise draw a line from the end of the previous
                // one.
                cairo_arc(cr, x + (static_cast<int>(y) / 10 % 2) * 5, y, 3.5, 0, M_PI);
                cairo_stroke(cr);
            }
        break;
    case 8:
        for (double y = yBottom + 6; y < yTop; y += 22)
            for (double x = x0; x < x1; x += 22) {
                setColor(cr, {0.85, 0.85, 0.88});
                starPath(cr, x + (static_cast<int>(y) / 22 % 2) * 11, y, 2.6, 1.2, 4);
                cairo_fill(cr);
            }
        break;
    case 9:
        for (int k = 0; k < 60; ++k) {
            // Dark and light blotches alternate, so each shade gets 30 of the 60. At alpha 0.55
            // overlapping ones blend into further tones.
            setColor(cr, k % 2 ? darken(s.base, 0.3) : lighten(a, 0.2), 0.55);
            ellipsePath(cr, r.range(-20, 320), r.range(yBottom, yTop), r.range(6, 14), r.range(4, 9));
            cairo_fill(cr);
        }
        break;
    default: break;
    }
    // soft shading towards the sides
    cairo_pattern_t* g = cairo_pattern_create_linear(60, 0, 200, 0);
    // The light stop at 0.45 falls at x = 60 + 140 * 0.45 = 123, close to the body's middle.
    // Outside 60 to 200 the gradient keeps its end colour, so wide skirts stay evenly shaded at
    // the sides.
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.14);
    cairo_pattern_add_color_stop_rgba(g, 0.45, 1, 1, 1, 0.08);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.14);
    cairo_set_source(cr, g);
    // The context holds its own reference after cairo_set_source, so this one can be released
    // before painting.
    cairo_pattern_destroy(g);
    // Paints the whole clip area and not the path, so the shading lies over the pattern and stops
    // at the garment's edge.
    cairo_paint(cr);
    cairo_restore(cr);
    if (outline) {
        setColor(cr, darken(s.base, 0.45), 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

// Sleeve of the right (side = 1) or left (-1) arm from the shoulder down to yEnd.
void sleevePath(cairo_t* cr, int side, double yEnd, double ease) {
    std::vector<Pt> pts;
    // Mirrors a right-side position about x = 130. With side = -1, 200 becomes 60.
    auto X = [&](double x) { return 130 + side * (x - 130); };
    pts.push_back({X(160), 640});
    // Takes the table rows above the cut and then adds a point interpolated exactly at yEnd, so a
    // sleeve may end between rows. For yEnd = 585 the outer edge is 190 - 4 * 15 / 42, about
    // 188.6, before ease is added.
    for (auto& p : kArmOut)
        if (p.y > yEnd) pts.push_back({X(p.x + ease), p.y});
    pts.push_back({X(interp(kArmOut, yEnd) + ease), yEnd});
    pts.push_back({X(interp(kArmIn, yEnd) - ease), yEnd});
    // Walks the inner edge back upwards, in reverse table order, so that the outline runs once
    // round the arm without crossing itself.
    for (auto it = kArmIn.rbegin(); it != kArmIn.rend(); ++it)
        if (it->y > yEnd) pts.push_back({X(it->x - ease), it->y});
    pts.push_back({X(160), 590});
    poly(cr, pts);
}

// Torso-following piece from the neckline down to the hem.
void bodicePath(cairo_t* cr, double neckY, int neck, double hemY, double ease, double flareAtHem = 0,
                double shoulderInset = 0) {
    // Collects the right edge from the top down; the left edge is the same list mirrored as 260 -
    // x. neck chooses the upper edge: 0 round, 1 v, 2 halter, 3 straight.
    std::vector<Pt> right;
    double top = neck == 3 ? 598 : 640; // strapless tops start under the arms
    for (double y = top; y > hemY; y -= 8) {
        // Runs from 0 at the top towards 1 at the hem. Squaring it below keeps the flare near the
        // hem: halfway down, a quarter of it is applied. The max avoids a division by zero when
        // the hem reaches the top.
        double f = (top - y) / std::max(1.0, top - hemY);
        double dx = torso(y) + ease + flareAtHem * f * f;
        // Caps the width at the shoulders, where ease would push it out over the arms. At y = 632
        // the torso is 47.5, and with ease 3 the 50.5 is cut to 46.
        if (y > 628) dx = std::min(dx, 46.0 - shoulderInset);
        right.push_back({130 + dx, y});
    }
    // The loop steps by 8 and stops above hemY, so the exact hem point is added here with the full
    // flare.
    right.push_back({130 + torso(hemY) + ease + flareAtHem, hemY});
    cairo_new_sub_path(cr);
    cairo_move_to(cr, right[0].x, right[0].y);
    for (auto& p : right) cairo_line_to(cr, p.x, p.y);
    cairo_curve_to(cr, 150, hemY - 3, 110, hemY - 3, 260 - right.back().x, hemY);
    for (auto it = right.rbegin(); it != right.rend(); ++it) cairo_line_to(cr, 260 - it->x, it->y);
    double sx = right[0].x;
    switch (neck) {
    case 0: // round
        cairo_line_to(cr, 260 - sx + 6, top);
        // Both control points lie at neckY, so the curve goes three quarters of the way there.
        // With top 640 and neckY 628 the lowest point is 0.25 * 640 + 0.75 * 628 = 631. The v
        // neck, in contrast, reaches neckY exactly.
        cairo_curve_to(cr, 118, neckY, 142, neckY, sx - 6, top);
        break;
    case 1: // v
        cairo_line_to(cr, 260 - sx + 8, top);
        cairo_line_to(cr, 130, neckY);
        cairo_line_to(cr, sx - 8, top);
        break;
    case 2: // halter: straps meet behind the neck
        cairo_line_to(cr, 108, 600);
        cairo_line_to(cr, 123, 652);
        cairo_line_to(cr, 137, 652);
        cairo_line_to(cr, 152, 600);
        break;
    default: // straight (strapless / sweetheart)
        // Two shallow humps that meet 4 below the top at the middle. neckY has no effect on this
        // shape.
        cairo_curve_to(cr, 106, top + 6, 124, top + 6, 130, top - 4);
        cairo_curve_to(cr, 136, top + 6, 154, top + 6, sx, top);
        break;
    }
    cairo_close_path(cr);
}

// Outlines the skirt clockwise: waist, right side, scalloped hem from right to left, left side.
// trainRight moves the right end of the hem outwards and leaves the left side alone. It adds to
// the current path instead of clearing it, so callers start with an empty one.
void skirtPath(cairo_t* cr, double waistY, double hemY, double halfTop, double halfHem, double wave,
               double trainRight = 0) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 130 - halfTop, waistY);
    cairo_line_to(cr, 130 + halfTop, waistY);
    cairo_curve_to(cr, 130 + halfTop + 8, waistY - (waistY - hemY) * 0.35, 130 + halfHem - 6,
                   hemY + (waistY - hemY) * 0.3, 130 + halfHem + trainRight, hemY);
    int n = 9;
    for (int i = 1; i <= n; ++i) {
        // Splits the whole hem, train included, into nine equal scallops. At i = 9 this gives 130
        // - halfHem, just where the left side begins. With halfHem 80 and a train of 60 each
        // scallop is 220 / 9, about 24.4, wide.
        double x = 130 + halfHem + trainRight - i * (2 * halfHem + trainRight) / n;
        double xm = x + (2 * halfHem + trainRight) / n / 2;
        // With both control points at hemY - wave, a scallop hangs three quarters of wave below
        // the hem. The ball gown's hem 6 and wave 8 put its lowest points at 6 - 6 = 0.
        cairo_curve_to(cr, xm, hemY - wave, xm, hemY - wave, x, hemY);
    }
    cairo_curve_to(cr, 130 - halfHem + 6, hemY + (waistY - hemY) * 0.3, 130 - halfTop - 8,
                   waistY - (waistY - hemY) * 0.35, 130 - halfTop, waistY);
    cairo_close_path(cr);
}

// Seven lines fan out from the waist. They are drawn without a clip, so their ends must stay
// inside the skirt: the outermost stops at 3 / 3.8 of halfHem, about 77 for 98, and 6 above the
// hem.
void folds(cairo_t* cr, const Style& s, double waistY, double hemY, double halfHem) {
    setColor(cr, darken(s.base, 0.3), 0.35);
    cairo_set_line_width(cr, 1.1);
    for (int k = -3; k <= 3; ++k) {
        cairo_move_to(cr, 130 + k * 5, waistY - 10);
        cairo_curve_to(cr, 130 + k * 8, waistY - (waistY - hemY) * 0.4, 130 + k * halfHem / 4.5, hemY + 30,
                       130 + k * halfHem / 3.8, hemY + 6);
    }
    cairo_stroke(cr);
}

// The highlight is offset to the left and, as y grows upwards, towards the top. The path must be
// empty on entry, because cairo_arc joins a current point to the circle with a line and the fill
// would include it.
void gem(cairo_t* cr, double x, double y, double r, Rgb c) {
    setRadial(cr, x - r * 0.3, y + r * 0.3, r * 1.3, lighten(c, 0.7), darken(c, 0.2));
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_arc(cr, x - r * 0.35, y + r * 0.35, r * 0.3, 0, 2 * M_PI);
    cairo_fill(cr);
}

Rgb metal(const Style& s) {
    // shape2 runs from 0 to 3, so 0 and 3 give silver and 1 and 2 give gold.
    if (s.shape2 % 3 == 0) return hex(0xc8ccd4);
    return hex(0xe2b84a);
}

// Hem, neckline and sleeve come from tables of different lengths, so the same combination returns
// only after 42 indices. Sleeves are filled before the bodice, which then covers their shoulder
// seams.
void drawTop(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    double hem = std::vector<double>{452, 470, 440, 520, 460, 430}[static_cast<size_t>(v % 6)];
    int neck = std::vector<int>{0, 1, 0, 3, 2, 1, 0}[static_cast<size_t>(v % 7)];
    double sleeve = std::vector<double>{585, 640, 410, 570, 640, 500, 585}[static_cast<size_t>((v / 2) % 7)];
    // Halter and strapless tops drop the sleeve from the table. Index 4 has neckline 2 and would
    // get 410, but becomes 640, which the test for sleeve < 630 reads as no sleeve.
    if (neck == 3 || neck == 2) sleeve = 640;
    double ease = family == "hip" ? 7 : 3;
    if (family == "hip") hem -= 15;
    if (sleeve < 630)
        for (int side : {1, -1}) {
            sleevePath(cr, side, sleeve, ease);
            dress(cr, s, 640, sleeve);
        }
    bodicePath(cr, neck == 1 ? 600 : 628, neck, hem, ease, family == "hip" ? 6 : 2);
    dress(cr, s, 640, hem);
    // a print on the chest
    if (family == "hip" && v % 3 == 0) {
        setColor(cr, s.accent);
        starPath(cr, 130, 560, 16, 7, 5);
        cairo_fill(cr);
    } else if (family == "punk" && v % 3 == 1) { // a skull-less lightning bolt
        setColor(cr, s.accent);
        cairo_move_to(cr, 136, 590);
        cairo_line_to(cr, 122, 556);
        cairo_line_to(cr, 132, 556);
        cairo_line_to(cr, 124, 526);
        cairo_line_to(cr, 140, 566);
        cairo_line_to(cr, 130, 566);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (family == "jeans" && v % 4 == 2) {
        setColor(cr, s.accent, 0.9);
        heartPath(cr, 130, 565, 22);
        cairo_fill(cr);
    }
}

void drawOuter(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    double hem = std::vector<double>{440, 470, 420, 455, 430}[static_cast<size_t>(v % 5)];
    // Out of four consecutive indices one is sleeveless, with 640 as the marker, one ends at 470
    // below the elbow rows and two reach the wrist at 408.
    double sleeve = (v % 4 == 3) ? 640 : (v % 4 == 2 ? 470 : 408);
    double ease = family == "hip" ? 9 : 5;
    if (sleeve < 630)
        for (int side : {1, -1}) {
            sleevePath(cr, side, sleeve, ease);
            dress(cr, s, 640, sleeve);
            // cuff
            setColor(cr, darken(s.base, 0.2));
            // Uses the same lookup and ease as sleevePath, so the cuff is exactly as wide as the
            // sleeve's end. On the left side the outer edge has the smaller x, hence the min and
            // fabs for the rectangle.
            double xo = 130 + side * (interp(kArmOut, sleeve) + ease - 130);
            double xi = 130 + side * (interp(kArmIn, sleeve) - ease - 130);
            cairo_rectangle(cr, std::min(xo, xi), sleeve, std::fabs(xo - xi), 8);
            cairo_fill(cr);
        }
    // two open front panels
    for (int side : {1, -1}) {
        // Takes a distance from the middle, unlike the X in sleevePath, which takes a position on
        // the right side.
        auto X = [&](double dx) { return 130 + side * dx; };
        cairo_new_path(cr);
        cairo_move_to(cr, X(10), 652);
        for (double y = 640; y > hem; y -= 8) cairo_line_to(cr, X(std::min(torso(y) + ease, 50.0 + ease)), y);
        cairo_line_to(cr, X(torso(hem) + ease + 3), hem);
        // The panels stop short of the middle so that the clothes beneath show: 14 on each side
        // leaves a gap of 28, while the punk jacket's 4 leaves 8.
        cairo_line_to(cr, X(family == "punk" ? 4 : 14), hem);
        cairo_line_to(cr, X(family == "punk" ? 4 : 14), 560);
        cairo_line_to(cr, X(18), 610);
        cairo_close_path(cr);
        dress(cr, s, 650, hem);
        // lapel
        cairo_new_path(cr);
        cairo_move_to(cr, X(10), 652);
        cairo_line_to(cr, X(26), 640);
        cairo_line_to(cr, X(22), 612);
        cairo_line_to(cr, X(14), 565);
        cairo_line_to(cr, X(18), 610);
        cairo_close_path(cr);
        setColor(cr, family == "hip" ? s.accent : darken(s.base, 0.18));
        cairo_fill(cr);
        // pocket
        setColor(cr, darken(s.base, 0.35), 0.8);
        cairo_set_line_width(cr, 1);
        // A rectangle needs its left corner. On the left side X(42) = 88 is smaller than X(22) =
        // 108, so the corner changes ends.
        cairo_rectangle(cr, std::min(X(22), X(42)), hem + 18, 20, 16);
        cairo_stroke(cr);
    }
    if (family == "punk") { // studs on the shoulders
        for (int side : {1, -1})
            for (int k = 0; k < 5; ++k) {
                setColor(cr, {0.85, 0.85, 0.9});
                starPath(cr, 130 + side * (30 + k * 4), 640 - k * 2, 2.8, 1.2, 4);
                cairo_fill(cr);
            }
    }
    if (family == "jeans") { // contrast stitching
        setColor(cr, s.trim, 0.9);
        cairo_set_line_width(cr, 0.8);
        double dash[] = {2, 2};
        cairo_set_dash(cr, dash, 2, 0);
        for (int side : {1, -1}) {
            cairo_move_to(cr, 130 + side * 16, 590);
            cairo_line_to(cr, 130 + side * 44, 590);
        }
        cairo_stroke(cr);
        // Dashing stays set on the context until it is changed, so it is turned off before
        // anything else is stroked.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Follows the outer edge down and the inner edge back up, and adds the leg to the current path.
// flare grows with the square of the distance from yTop and counts half on the inner side. With
// yTop 458, yBottom 58 and flare 10, the outer edge moves out by 2.5 at y = 258 and by 10 at the
// hem.
void legPath(cairo_t* cr, int side, double yTop, double yBottom, double ease, double flare = 0) {
    auto X = [&](double x) { return 130 + side * (x - 130); };
    std::vector<Pt> pts;
    for (double y = yTop; y > yBottom; y -= 10) {
        double f = (yTop - y) / std::max(1.0, yTop - yBottom);
        pts.push_back({X(interp(kLegOut, y) + ease + flare * f * f), y});
    }
    pts.push_back({X(interp(kLegOut, yBottom) + ease + flare), yBottom});
    pts.push_back({X(interp(kLegIn, yBottom) - ease - flare * 0.5), yBottom});
    // The inner edge stops at 402, the top of kLegIn, where the legs meet. Above that poly closes
    // the outline with a straight line, and drawBottom covers the area with its hip block.
    for (double y = yBottom + 10; y < std::min(yTop, 402.0); y += 10) {
        double f = (yTop - y) / std::max(1.0, yTop - yBottom);
        pts.push_back({X(interp(kLegIn, y) - ease - flare * 0.5 * f * f), y});
    }
    poly(cr, pts);
}

void drawBottom(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    double waist = 478;
    int kind = v % 5; // 0 long, 1 shorts, 2 skirt, 3 capri, 4 flared / baggy
    // A third of the punk items become skirts whatever their v % 5 says.
    if (family == "punk" && v % 3 == 0) kind = 2;
    if (kind == 2) {
        // Ordinary skirts have v = 2, 7, 12, so v itself moves in steps of 5. Dividing by 5 first
        // gives 0, 1, 2 and thus the hems 360, 330 and 280 in turn.
        double hem = std::vector<double>{360, 330, 280}[static_cast<size_t>((v / 5) % 3)];
        skirtPath(cr, waist, hem, torso(waist) + 3, 62, family == "punk" ? 6 : 2);
        dress(cr, s, waist, hem);
        if (family == "punk") { // safety-pin chain
            setColor(cr, {0.8, 0.8, 0.85});
            cairo_set_line_width(cr, 1.2);
            cairo_move_to(cr, 100, 460);
            cairo_curve_to(cr, 115, 430, 140, 430, 162, 455);
            cairo_stroke(cr);
        }
        return;
    }
    // Shorts end at 372, capri trousers at 190 and the long and flared kinds at 58.
    double bottom = kind == 1 ? 372 : (kind == 3 ? 190 : 58);
    double flare = kind == 4 ? (family == "hip" ? 14 : 10) : 0;
    double ease = family == "hip" ? 8 : 2.5;
    cairo_new_path(cr);
    for (int side : {1, -1}) legPath(cr, side, waist - 20, bottom, ease, flare);
    // hip block
    double hip = interp(kLegOut, 442) - 130 + ease;
    // Bridges the two legs, which start at waist - 20 = 458 and are open towards the middle. With
    // ease 2.5 the block is 44.5 wide on each side at y = 436 and narrows to the crotch at 396. It
    // shares one path with the legs, so dress fills all three pieces without seams.
    poly(cr, {{130 - torso(waist) - ease, waist},
              {130 + torso(waist) + ease, waist},
              {130 + hip, 436},
              {131, 396},
              {129, 396},
              {130 - hip, 436}});
    dress(cr, s, waist, bottom);
    // waistband, fly and pockets
    setColor(cr, darken(s.base, 0.2));
    cairo_rectangle(cr, 130 - torso(waist) - ease, waist - 8, 2 * (torso(waist) + ease), 8);
    cairo_fill(cr);
    setColor(cr, family == "jeans" ? s.trim : darken(s.base, 0.4), 0.9);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, 133, waist - 8);
    cairo_curve_to(cr, 134, 440, 134, 430, 130, 420);
    for (int side : {1, -1}) {
        cairo_move_to(cr, 130 + side * 18, waist - 8);
        cairo_curve_to(cr, 130 + side * 24, 458, 130 + side * 32, 456, 130 + side * 38, 460);
    }
    cairo_stroke(cr);
    // The rips lie between y = 262 and 247, so they are left out where the cloth ends higher.
    // Index 1 is a pair of shorts ending at 372 and gets none; index 4 is flared, reaches 58 and
    // gets them.
    if (family == "jeans" && v % 3 == 1) { // ripped knees
        for (int side : {1, -1})
            if (bottom < 250) {
                cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                for (int k = 0; k < 4; ++k) {
                    cairo_move_to(cr, 130 + side * 18, 262 - k * 5);
                    cairo_line_to(cr, 130 + side * 30, 262 - k * 5);
                }
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
    }
    if (family == "punk") { // chain hanging from the belt
        setColor(cr, {0.82, 0.82, 0.86});
        cairo_set_line_width(cr, 1.4);
        cairo_move_to(cr, 100, waist - 8);
        cairo_curve_to(cr, 104, 430, 125, 430, 132, waist - 8);
        cairo_stroke(cr);
    }
}

// Layers go from back to front: sleeves, skirt, folds, overskirt, bodice, sash. Each covers the
// raw edge of the one before, so the order matters.
void drawDress(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    int neck = std::vector<int>{3, 1, 2, 3, 0, 3, 1}[static_cast<size_t>(v % 7)];
    double waist = 520;
    double halfHem, hem, wave;
    double train = 0;
    if (family == "ball") {
        halfHem = 98 + (v % 3) * 5;
        hem = 6;
        wave = 8;
    } else if (family == "wedding") {
        halfHem = 80 + (v % 4) * 8;
        hem = 4;
        wave = 5;
        // Out of three consecutive wedding dresses one has a long train, one a short train and one
        // none. The extra width goes to the right side of the hem.
        train = (v % 3 == 0) ? 60 : (v % 3 == 1 ? 30 : 0);
    } else { // masquerade: slimmer, some mermaid cuts
        halfHem = 60 + (v % 4) * 12;
        // Index 4, 9, 14 and so on end at 150, well above the floor; the others reach almost to
        // the ground.
        hem = (v % 5 == 4) ? 150 : 6;
        wave = 4;
    }
    if (neck == 0 && family != "ball")
        for (int side : {1, -1}) {
            sleevePath(cr, side, family == "wedding" ? 420 : 590, 2);
            dress(cr, s, 640, 590);
        }
    // The skirt starts at 526 and the bodice below ends at 516, so they overlap by 10 and no gap
    // shows at the waist.
    skirtPath(cr, waist + 6, hem, torso(waist) + 2, halfHem, wave, train);
    dress(cr, s, waist, hem);
    folds(cr, s, waist, hem, halfHem);
    if (family == "ball" || family == "wedding") { // layered overskirt
        // A plain, lighter copy of the style. s keeps its colour and pattern, as the bodice is
        // still to be drawn with it.
        Style o = s;
        o.base = lighten(s.base, 0.35);
        o.pattern = 0;
        // The overskirt's hem lies at 360, 320 or 280 depending on v % 3, with 0.8 of the skirt's
        // hem width, so the main skirt shows below it.
        skirtPath(cr, waist + 6, waist - 160 - (v % 3) * 40, torso(waist) + 2, halfHem * 0.8, 10);
        cairo_save(cr);
        // Drawn opaque into a group and then painted once at 0.55. Gradient, shading and cloth
        // become sheer together, without the layers inside dress showing through each other.
        cairo_push_group(cr);
        dress(cr, o, waist, waist - 200);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.55);
        cairo_restore(cr);
    }
    bodicePath(cr, neck == 1 ? 596 : 630, neck, waist - 4, 1.5);
    dress(cr, s, 640, waist);
    // sash / belt with a jewel
    setColor(cr, s.trim);
    cairo_rectangle(cr, 130 - torso(waist) - 2, waist - 4, 2 * torso(waist) + 4, 8);
    cairo_fill(cr);
    gem(cr, 130, waist, 4, s.accent);
    if (family == "masquerade") { // gold filigree along the neckline
        setColor(cr, s.trim, 0.9);
        cairo_set_line_width(cr, 1.4);
        for (double x = 100; x <= 160; x += 6) {
            cairo_arc(cr, x, 592, 2.5, M_PI, 2 * M_PI);
            cairo_stroke(cr);
        }
    }
}

void drawSocks(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    double top = std::vector<double>{300, 110, 380, 260, 440}[static_cast<size_t>(v % 5)];
    // In the hip family the longest variant, 440, is shortened to 300. A height of 380 stays as it
    // is.
    if (family == "hip" && top > 380) top = 300;
    cairo_new_path(cr);
    for (int side : {1, -1}) {
        legPath(cr, side, top, 6, 1.0);
    }
    if (family == "punk" && v % 2 == 0) { // fishnet
        cairo_save(cr);
        // Uses up the leg path as the clip, so the net that follows is cut to both legs at once.
        cairo_clip(cr);
        setColor(cr, {0.08, 0.08, 0.08}, 0.9);
        cairo_set_line_width(cr, 0.9);
        // Each pass adds two lines across a width of 180 with a rise and a fall of 180, so they
        // cross at right angles, both at 45 degrees. They are stroked together, which keeps the
        // knots no darker than the threads.
        for (double d = -500; d < 500; d += 7) {
            cairo_move_to(cr, 40, d);
            cairo_line_to(cr, 220, d + 180);
            cairo_move_to(cr, 40, d + 180);
            cairo_line_to(cr, 220, d);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    } else {
        Style t = s;
        if (family == "hip") t.pattern = (v % 3 == 0) ? 1 : 0;
        if (family == "punk") t.pattern = 1;
        dress(cr, t, top, 6);
        // band at the top
        for (int side : {1, -1}) {
            // The 1 added and subtracted here is the ease passed to legPath above. If one changes,
            // the other has to follow, or the band no longer matches the sock's width.
            double xo = 130 + side * (interp(kLegOut, top) + 1 - 130);
            double xi = 130 + side * (interp(kLegIn, top) - 1 - 130);
            setColor(cr, s.accent);
            cairo_rectangle(cr, std::min(xo, xi), top - 8, std::fabs(xo - xi), 8);
            cairo_fill(cr);
        }
    }
}

// Front view of one foot, from eight points joined by smoothPath. top has to be above 44, the
// height of the next point down, or the outline folds over itself; the callers' values run from 48
// to 230. grow widens the shoe, with 0.6 of it applied at the sole.
void footPath(cairo_t* cr, int side, double grow, double top) {
    auto X = [&](double x) { return 130 + side * (x - 130); };
    std::vector<Pt> pts = {{X(interp(kLegOut, top) + grow), top},
                           {X(150 + grow), 44},
                           {X(157 + grow), 22},
                           {X(153 + grow * 0.6), 4},
                           {X(141 - grow * 0.6), 3},
                           {X(135 - grow), 20},
                           {X(135 - grow), 44},
                           {X(interp(kLegIn, top) - grow), top}};
    smoothPath(cr, pts);
}

// 0 pumps, 1 sneakers, 2 boots, 3 ankle boots, 4 sandals
int shoeKind(const std::string& family, int shape) {
    // drawShoes and drawShoeSide both ask this function, so the worn pair and the side view show
    // the same kind of shoe. Families not named here get pumps, with a sandal at each fourth
    // index.
    if (family == "hip") return shape % 3 == 2 ? 3 : 1;
    if (family == "punk") return shape % 2 == 0 ? 2 : 3;
    if (family == "jeans") return std::vector<int>{1, 4, 0, 3, 1, 0, 2}[static_cast<size_t>(shape % 7)];
    return shape % 4 == 3 ? 4 : 0;
}

void drawShoes(cairo_t* cr, Style s, const std::string& family) {
    int kind = shoeKind(family, s.shape);
    for (int side : {1, -1}) {
        // Height of the opening by kind: 230 for boots, 110 for ankle boots, 66 for sneakers and
        // 48 for the rest.
        double top = kind == 2 ? 230 : (kind == 3 ? 110 : (kind == 1 ? 66 : 48));
        double grow = kind == 1 ? 5 : (kind >= 2 && kind <= 3 ? 3.5 : 1.5);
        cairo_new_path(cr);
        if (kind == 4) { // straps only
            cairo_set_line_width(cr, 3);
            setColor(cr, s.base);
            auto X = [&](double x) { return 130 + side * (x - 130); };
            cairo_move_to(cr, X(136), 40);
            cairo_line_to(cr, X(156), 30);
            cairo_move_to(cr, X(136), 18);
            cairo_line_to(cr, X(155), 14);
            cairo_move_to(cr, X(137), 52);
            cairo_line_to(cr, X(150), 52);
            cairo_stroke(cr);
            setColor(cr, darken(s.base, 0.3));
            cairo_rectangle(cr, std::min(X(136), X(154)), 1, 18, 3);
            cairo_fill(cr);
            // Sandals leave bare skin between the straps, so there is no closed shape to fill and
            // the steps below are skipped.
            continue;
        }
        footPath(cr, side, grow, top);
        Style t = s;
        // Sneakers are always plain, which keeps the laces and the white sole readable.
        if (kind == 1) t.pattern = 0;
        dress(cr, t, top, 0);
        auto X = [&](double x) { return 130 + side * (x - 130); };
        if (kind == 0) { // open vamp shows the instep
            setColor(cr, lighten(s.base, 0.4), 0.6);
            ellipsePath(cr, X(145), 40, 6, 4);
            cairo_fill(cr);
            gem(cr, X(146), 30, 2.2, s.accent);
        } else if (kind == 1) { // sole and laces
            setColor(cr, {1, 1, 1});
            cairo_rectangle(cr, std::min(X(130), X(162)), 0, 32, 6);
            cairo_fill(cr);
            setColor(cr, s.accent);
            cairo_set_line_width(cr, 1.4);
            for (int k = 0; k < 4; ++k) {
                cairo_move_to(cr, X(140), 58 - k * 8);
                cairo_line_to(cr, X(152), 54 - k * 8);
            }
            cairo_stroke(cr);
        } else { // boots: buckles or laces, a thick sole
            setColor(cr, darken(s.base, 0.5));
            cairo_rectangle(cr, std::min(X(131), X(161)), 0, 30, 7);
            cairo_fill(cr);
            setColor(cr, family == "punk" ? hex(0xc8c8c8) : s.accent);
            // Buckles go down the shaft in steps of 26 and stop above y = 40. A boot with top 230
            // gets seven, from 212 to 56, and an ankle boot with top 110 gets two, at 92 and 66.
            for (double y = top - 18; y > 40; y -= 26) {
                cairo_rectangle(cr, std::min(X(136), X(160)), y, 24, 3.5);
                cairo_fill(cr);
            }
        }
    }
}

// One shoe seen from the side, toe to the right, in a frame of 100 x 80 with y up and the
// ground at 0: a worn pair seen from the front reads as two blobs in a thumbnail.
void drawShoeSide(cairo_t* cr, Style s, const std::string& family) {
    const int kind = shoeKind(family, s.shape);
    // Ankle boots are always flat, and tall boots have a heel except in the punk family. The flag
    // decides the sole here and, further down, the lower edge of the boot.
    const bool heel = kind == 0 || kind == 4 || (kind == 2 && family != "punk");
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const Rgb sole = kind == 1 ? Rgb{1, 1, 1} : darken(s.base, 0.5);
    if (heel) {
        // arched sole from the heel seat down to the ball of the foot, and the heel itself
        cairo_new_path(cr);
        // The outer curve runs down from the heel seat to the toe and the second comes back 4 to 5
        // units lower, which leaves a thin arched strip. The uppers repeat the line of the upper
        // curve, so they sit on the sole.
        cairo_move_to(cr, 8, 36);
        cairo_curve_to(cr, 40, 34, 52, 6, 76, 4);
        cairo_line_to(cr, 96, 4);
        cairo_line_to(cr, 96, 0);
        cairo_line_to(cr, 74, 0);
        cairo_curve_to(cr, 50, 2, 38, 30, 8, 31);
        cairo_close_path(cr);
        setColor(cr, sole);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 9, 32);
        cairo_line_to(cr, 17, 32);
        cairo_line_to(cr, 15, 0);
        cairo_line_to(cr, 12, 0);
        cairo_close_path(cr);
        setColor(cr, darken(s.base, 0.35));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    switch (kind) {
    case 0: // pump: low sides, open instep
        cairo_move_to(cr, 6, 36);
        cairo_curve_to(cr, 6, 48, 20, 50, 26, 44);
        cairo_curve_to(cr, 40, 34, 58, 22, 70, 20);
        cairo_curve_to(cr, 86, 18, 98, 12, 96, 5);
        cairo_curve_to(cr, 80, 4, 52, 8, 40, 30);
        cairo_curve_to(cr, 30, 34, 18, 36, 6, 36);
        cairo_close_path(cr);
        dress(cr, s, 50, 4);
        gem(cr, 64, 22, 3.2, s.accent);
        break;
    case 4: // sandal: straps over the arch and the toes
        cairo_set_line_width(cr, 4);
        setColor(cr, s.base);
        cairo_move_to(cr, 8, 40);
        cairo_curve_to(cr, 14, 52, 24, 50, 28, 38);
        cairo_move_to(cr, 44, 24);
        cairo_line_to(cr, 54, 34);
        cairo_move_to(cr, 80, 7);
        cairo_curve_to(cr, 84, 16, 92, 14, 95, 7);
        cairo_stroke(cr);
        break;
    case 1: // sneaker: a flat shoe with a thick white sole and laces
        roundedRect(cr, 4, 0, 94, 10, 4);
        setColor(cr, sole);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, 6, 9);
        cairo_curve_to(cr, 2, 30, 10, 44, 26, 44);
        cairo_curve_to(cr, 40, 44, 50, 34, 66, 30);
        cairo_curve_to(cr, 86, 26, 98, 20, 97, 9);
        cairo_close_path(cr);
        {
            // The braces around this block limit the copy's lifetime to it. Without them the jump
            // to the default label would pass over an initialised variable, which C++ does not
            // allow.
            Style t = s;
            t.pattern = 0;
            dress(cr, t, 44, 9);
        }
        setColor(cr, s.accent);
        cairo_set_line_width(cr, 2);
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, 36 + k * 7, 38 - k * 2);
            cairo_line_to(cr, 42 + k * 7, 32 - k * 2);
        }
        cairo_stroke(cr);
        break;
    default: { // boots: a shaft up the leg, buckles, a thick sole unless heeled
        // The shaft ends at 78 for tall boots, just inside the frame's height of 80, and at 50 for
        // ankle boots.
        const double top = kind == 2 ? 78 : 50;
        if (!heel) {
            roundedRect(cr, 4, 0, 94, 9, 3);
            setColor(cr, sole);
            cairo_fill(cr);
            cairo_new_path(cr);
        }
        // Height of the back of the upper: 34 meets the raised heel seat, and 8 sinks 1 into the
        // flat sole of height 9, so no gap opens between them.
        const double base = heel ? 34 : 8;
        cairo_move_to(cr, 8, top);
        cairo_line_to(cr, 8, base);
        if (heel)
            cairo_curve_to(cr, 40, 32, 52, 6, 76, 4);
        else
            cairo_line_to(cr, 76, 8);
        cairo_line_to(cr, 96, heel ? 4 : 8);
        cairo_curve_to(cr, 98, 20, 80, 26, 42, 32);
        cairo_line_to(cr, 40, top);
        cairo_close_path(cr);
        dress(cr, s, top, 4);
        setColor(cr, family == "punk" ? hex(0xc8c8c8) : s.accent);
        // Straps in steps of 16, kept clear of the foot. A tall heeled boot gets two, at 66 and
        // 50. The flat punk one has base 8 and gets four, at 66, 50, 34 and 18.
        for (double y = top - 12; y > base + 6; y -= 16) {
            cairo_rectangle(cr, 8, y, 32, 4);
            cairo_fill(cr);
        }
        break;
    }
    }
}

void drawHat(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    // The punk list holds just kinds 1, 3 and 4 and the other list kinds 0, 1, 2 and 5, so top
    // hats and berets appear only in punk. Each modulus has to match its list's length.
    int kind = family == "punk" ? std::vector<int>{3, 1, 4, 3, 1, 4, 3}[static_cast<size_t>(v % 7)]
                                : std::vector<int>{0, 1, 2, 0, 5, 1, 2, 0, 5, 1, 2}[static_cast<size_t>(v % 11)];
    Style t = s;
    // The pattern chosen by styleFor is dropped: beanies are striped, and the rest are plain apart
    // from the bucket hat, which sets camo in its own case.
    t.pattern = kind == 1 ? 1 : 0;
    switch (kind) {
    case 0: // cap with a curved brim
    case 2: // snapback with a flat brim
        cairo_new_path(cr);
        cairo_move_to(cr, 94, 738);
        cairo_curve_to(cr, 94, 790, 166, 790, 166, 738);
        cairo_close_path(cr);
        dress(cr, t, 785, 736);
        cairo_new_path(cr);
        if (kind == 0) {
            ellipsePath(cr, 126, 737, 38, 6);
        } else {
            cairo_rectangle(cr, 84, 733, 76, 7);
        }
        setColor(cr, s.accent);
        cairo_fill(cr);
        setColor(cr, s.accent);
        cairo_arc(cr, 130, 784, 3, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case 1: // beanie
        cairo_new_path(cr);
        cairo_move_to(cr, 96, 740);
        cairo_curve_to(cr, 92, 800, 168, 800, 164, 740);
        cairo_close_path(cr);
        dress(cr, t, 790, 740);
        setColor(cr, darken(s.base, 0.15));
        roundedRect(cr, 94, 734, 72, 12, 4);
        cairo_fill(cr);
        // The beanie's curve has its control points at 800 and so tops out at 0.25 * 740 + 0.75 *
        // 800 = 785. A pompom of radius 7 around 792 rests exactly on that point.
        if (family == "hip") {
            setColor(cr, s.accent);
            cairo_arc(cr, 130, 792, 7, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case 3: // top hat
        cairo_new_path(cr);
        cairo_rectangle(cr, 104, 742, 52, 52);
        dress(cr, t, 794, 742);
        setColor(cr, s.accent);
        cairo_rectangle(cr, 104, 744, 52, 7);
        cairo_fill(cr);
        setColor(cr, darken(s.base, 0.2));
        // The brim is drawn after the crown and its band and covers the lower edge of the
        // cylinder.
        ellipsePath(cr, 130, 741, 40, 5);
        cairo_fill(cr);
        break;
    case 4: // studded beret
        cairo_new_path(cr);
        ellipsePath(cr, 136, 760, 40, 17);
        dress(cr, t, 777, 743);
        for (int k = 0; k < 7; ++k) {
            setColor(cr, {0.85, 0.85, 0.9});
            starPath(cr, 104 + k * 10, 750, 2.6, 1.2, 4);
            cairo_fill(cr);
        }
        break;
    default: // bucket hat
        cairo_new_path(cr);
        cairo_move_to(cr, 88, 734);
        cairo_line_to(cr, 172, 734);
        cairo_line_to(cr, 160, 748);
        cairo_curve_to(cr, 158, 786, 102, 786, 100, 748);
        cairo_close_path(cr);
        t.pattern = 9;
        dress(cr, t, 786, 734);
        break;
    }
}

void drawMask(cairo_t* cr, Style s) {
    cairo_save(cr);
    // The mask is built in a group of its own so that the eye holes can be erased from it.
    // Clearing directly on cr would also erase whatever had been drawn beneath the mask.
    cairo_push_group(cr);
    int v = s.shape;
    cairo_new_path(cr);
    cairo_move_to(cr, 98, 722);
    cairo_curve_to(cr, 110, 732, 124, 728, 130, 722);
    cairo_curve_to(cr, 136, 728, 150, 732, 162, 722);
    cairo_curve_to(cr, 164, 708, 156, 700, 146, 702);
    cairo_curve_to(cr, 138, 704, 134, 708, 130, 704);
    cairo_curve_to(cr, 126, 708, 122, 704, 114, 702);
    cairo_curve_to(cr, 104, 700, 96, 708, 98, 722);
    cairo_close_path(cr);
    dress(cr, s, 732, 700);
    // feathers on one side
    int side = v % 2 ? 1 : -1;
    // Three to five feathers of length 34, turned by 0.28 radians each. The first leans outwards
    // at 0.5, and a fifth would stand at 1.62, almost upright.
    for (int k = 0; k < 3 + v % 3; ++k) {
        double a = 0.5 + k * 0.28;
        double bx = 130 + side * 30, by = 724;
        double tx = bx + side * std::cos(a) * 34, ty = by + std::sin(a) * 34;
        cairo_new_path(cr);
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx + side * 10, by + 18, tx - side * 4, ty, tx, ty);
        cairo_curve_to(cr, tx - side * 12, ty - 4, bx + side * 2, by + 6, bx, by);
        setColor(cr, k % 2 ? s.accent : lighten(s.base, 0.3));
        cairo_fill(cr);
    }
    setColor(cr, s.trim);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 98, 722);
    cairo_curve_to(cr, 110, 732, 124, 728, 130, 722);
    cairo_curve_to(cr, 136, 728, 150, 732, 162, 722);
    cairo_stroke(cr);
    gem(cr, 130, 724, 2.8, s.accent);
    // eye holes
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Comes after trim, feathers and gem, so that nothing is painted back into the holes. The
    // operator does not have to be reset, since popping the group restores the state saved when it
    // was pushed.
    ellipsePath(cr, 116, 713.5, 9, 4.8);
    ellipsePath(cr, 144, 713.5, 9, 4.8);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawCrown(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    Rgb m = family == "wedding" ? hex(0xdfe3ea) : metal(s);
    double base = family == "wedding" ? 750 : 742;
    // Gives 3, 5 or 7 peaks. An odd number puts one peak in the middle, which the gem loop at the
    // end relies on for its accent colour.
    int peaks = 3 + (v % 3) * 2;
    double h = 10 + (v % 4) * 3;
    cairo_new_path(cr);
    cairo_move_to(cr, 102, base);
    for (int k = 0; k <= peaks * 2; ++k) {
        double f = static_cast<double>(k) / (peaks * 2);
        double x = 102 + 56 * f;
        double arc = std::sin(f * M_PI) * 6;
        // Odd steps are tips and even ones are valleys 2 above the arc. With 3 peaks, h = 10 and
        // base 742, the middle tip is at 742 + 6 + 10 = 758 and the first at 742 + 3 + 8 = 753.
        double y = base + arc + ((k % 2) ? h * (0.6 + 0.4 * std::sin(f * M_PI)) : 2);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, 158, base - 3);
    cairo_curve_to(cr, 140, base + 2, 120, base + 2, 102, base - 3);
    cairo_close_path(cr);
    setVGradient(cr, base + h + 6, base, lighten(m, 0.4), darken(m, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, darken(m, 0.4));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    for (int k = 0; k < peaks; ++k) {
        // The same fractions as the odd steps above, so one gem sits under each tip. With 3 peaks
        // they are 1/6, 3/6 and 5/6.
        double f = (2 * k + 1.0) / (peaks * 2);
        gem(cr, 102 + 56 * f, base + std::sin(f * M_PI) * 6 + 4, 2.2,
            k == peaks / 2 ? s.accent : lighten(s.accent, 0.3));
    }
}

void drawGlasses(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    int kind = v % 5; // round, cat-eye, aviator, square, star/heart
    Rgb frame = family == "punk" ? hex(0x111111) : s.base;
    Rgb lens = family == "hip" ? s.accent : hex(0x222233);
    for (int side : {-1, 1}) {
        double cx = 130 + side * 15, cy = 713;
        cairo_new_path(cr);
        switch (kind) {
        case 0: ellipsePath(cr, cx, cy, 10, 9); break;
        case 1:
            // The offsets are multiplied by side so that the raised corners point outwards on both
            // lenses. The other lens shapes are symmetrical and need no mirroring.
            cairo_move_to(cr, cx - 11 * side, cy + 5);
            cairo_curve_to(cr, cx, cy + 8, cx + 10 * side, cy + 9, cx + 13 * side, cy + 7);
            cairo_curve_to(cr, cx + 10 * side, cy - 8, cx - 8 * side, cy - 8, cx - 11 * side, cy + 5);
            cairo_close_path(cr);
            break;
        case 2:
            cairo_move_to(cr, cx - 11, cy + 6);
            cairo_line_to(cr, cx + 11, cy + 6);
            cairo_curve_to(cr, cx + 12, cy - 10, cx - 12, cy - 10, cx - 11, cy + 6);
            cairo_close_path(cr);
            break;
        case 3: roundedRect(cr, cx - 11, cy - 7, 22, 14, 3); break;
        // This kind takes indices 4, 9, 14 and so on, which alternate between even and odd. The
        // test on v % 2 therefore gives stars and hearts in turn.
        default:
            if (v % 2)
                heartPath(cr, cx, cy, 22);
            else
                starPath(cr, cx, cy, 12, 6, 5);
            break;
        }
        // The path is kept, so the frame is stroked along the very edge of the lens.
        setColor(cr, lens, 0.78);
        cairo_fill_preserve(cr);
        setColor(cr, frame);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_move_to(cr, cx - 5, cy + 4);
        cairo_line_to(cr, cx - 1, cy + 5);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    setColor(cr, frame);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 124, 716);
    cairo_curve_to(cr, 127, 719, 133, 719, 136, 716);
    cairo_move_to(cr, 105, 716);
    cairo_line_to(cr, 99, 714);
    cairo_move_to(cr, 155, 716);
    cairo_line_to(cr, 161, 714);
    cairo_stroke(cr);
}

void drawEarrings(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    int kind = v % 5; // stud, hoop, drop, chandelier, pearl
    Rgb m = family == "punk" ? hex(0xc8c8cc) : metal(s);
    for (int side : {-1, 1}) {
        // The earlobe's position, 30.5 from the middle. All kinds hang from this point, so moving
        // the ears means changing it and the earring box in itemFocus.
        double x = 130 + side * 30.5, y = 699;
        switch (kind) {
        case 0: gem(cr, x, y, 3, s.accent); break;
        case 1:
            setColor(cr, m);
            cairo_set_line_width(cr, 1.8);
            // The centre drops by as much as the radius grows, which keeps the ring's top at the
            // lobe. For v = 1 the radius is 11 and the centre 688, so the top is at 699.
            cairo_arc(cr, x, y - 9 - (v % 3) * 2, 9 + (v % 3) * 2, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        case 2:
            setColor(cr, m);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y - 10);
            cairo_stroke(cr);
            setColor(cr, s.accent);
            cairo_move_to(cr, x, y - 8);
            cairo_curve_to(cr, x + 5, y - 16, x + 3, y - 22, x, y - 22);
            cairo_curve_to(cr, x - 3, y - 22, x - 5, y - 16, x, y - 8);
            cairo_fill(cr);
            break;
        case 3:
            for (int k = 0; k < 3; ++k) {
                setColor(cr, m);
                cairo_set_line_width(cr, 0.8);
                cairo_move_to(cr, x, y);
                // The middle strand is 4 longer than the outer two. The gem on the next lines is
                // centred 1 below the end of its strand and covers it.
                cairo_line_to(cr, x + (k - 1) * 5, y - 14 - k % 2 * 4);
                cairo_stroke(cr);
                gem(cr, x + (k - 1) * 5, y - 15 - k % 2 * 4, 2, k == 1 ? s.accent : lighten(s.accent, 0.4));
            }
            gem(cr, x, y, 2.4, m);
            break;
        default:
            cairo_set_source_rgb(cr, 0.98, 0.96, 0.93);
            cairo_arc(cr, x, y - 6, 4, 0, 2 * M_PI);
            cairo_fill(cr);
            setColor(cr, {0.8, 0.78, 0.75});
            cairo_set_line_width(cr, 0.5);
            cairo_arc(cr, x, y - 6, 4, 0, 2 * M_PI);
            cairo_stroke(cr);
            break;
        }
    }
}

// Punk leather: the band takes a dark shade of the item's colour; studs, spikes or rings
// tell the items of a run apart.
Rgb leather(const Style& s) { return s.shape % 4 == 0 ? hex(0x1a1a1a) : darken(s.base, 0.45); }

// Decorates a band from x0 to x1. kind and n come from different remainders of the shape, 3 and 2,
// which gives six different bands before they repeat.
void punkStuds(cairo_t* cr, const Style& s, double x0, double x1, double y, double r) {
    const int kind = s.shape % 3, n = 3 + s.shape % 2;
    const Rgb steel{0.85, 0.85, 0.9};
    for (int k = 0; k < n; ++k) {
        // Centres each stud in one of n equal slots, so the margins at the ends are half a gap. On
        // the choker from 119 to 141, three studs fall at about 122.7, 130 and 137.3.
        const double x = x0 + (k + 0.5) * (x1 - x0) / n;
        if (kind == 0) {
            setColor(cr, steel);
            starPath(cr, x, y, r, r * 0.45, 4);
            cairo_fill(cr);
        } else if (kind == 1) { // cone spikes
            setColor(cr, steel);
            cairo_move_to(cr, x - r * 0.8, y - r * 0.6);
            cairo_line_to(cr, x + r * 0.8, y - r * 0.6);
            cairo_line_to(cr, x, y + r * 1.1);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else { // rings
            setColor(cr, s.accent);
            cairo_set_line_width(cr, r * 0.45);
            cairo_arc(cr, x, y, r * 0.7, 0, 2 * M_PI);
            cairo_stroke(cr);
        }
    }
}

// dropY is the height of the lowest point of the chain or the pearl string. Chokers ignore it, as
// they lie at a fixed height round the neck.
void drawNecklace(cairo_t* cr, Style s, const std::string& family, double dropY) {
    int v = s.shape;
    Rgb m = family == "punk" ? hex(0xc8c8cc) : metal(s);
    if (family == "punk" && v % 3 == 0) { // studded choker
        setColor(cr, leather(s));
        cairo_rectangle(cr, 119, 654, 22, 7);
        cairo_fill(cr);
        Style t = s;
        // Each choker has a shape divisible by 3, so punkStuds would pick stars for all of them.
        // Dividing turns 0, 3, 6 into 0, 1, 2 and gives stars, spikes and rings.
        t.shape = v / 3; // chokers of one run differ from each other too
        punkStuds(cr, t, 119, 141, 657.5, 2.2);
        return;
    }
    double topY = 650;
    double bottom = dropY;
    if (v % 4 == 1) { // pearl string
        // 21 pearls along half a sine wave from 650 down to dropY and up again. Their spacing is
        // even in x and not along the curve, so they lie further apart on the steep parts.
        for (int k = 0; k <= 20; ++k) {
            double f = k / 20.0;
            double x = 112 + 36 * f;
            double y = topY - std::sin(f * M_PI) * (topY - bottom);
            cairo_set_source_rgb(cr, 0.98, 0.96, 0.93);
            cairo_arc(cr, x, y, 2.7, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        return;
    }
    // bold enough to read on a model shown at a third of its size
    setColor(cr, m);
    cairo_set_line_width(cr, 2.0);
    // control points set so the lowest point of the chain is `bottom`, where the pendant hangs
    const double c = (bottom - 0.25 * topY) / 0.75;
    // The middle of this curve is at a quarter of topY plus three quarters of c. For a drop of
    // 612, c is (612 - 162.5) / 0.75, about 599.3, and the middle comes out at 612 again.
    cairo_move_to(cr, 114, topY);
    cairo_curve_to(cr, 116, c, 144, c, 146, topY);
    cairo_stroke(cr);
    double py = bottom + 1.5;
    // Remainder 1 returned earlier as the pearl string, so the default stands for remainder 3.
    switch (v % 4) {
    case 0: gem(cr, 130, py - 4, 6.5, s.accent); break;
    case 2:
        setColor(cr, s.accent);
        heartPath(cr, 130, py - 6, 16);
        cairo_fill(cr);
        break;
    default:
        setColor(cr, s.accent);
        starPath(cr, 130, py - 7, 8.5, 3.6, 5);
        cairo_fill(cr);
        break;
    }
}

void drawBracelets(cairo_t* cr, Style s, const std::string& family, bool both) {
    const bool punk = family == "punk";
    Rgb m = punk ? leather(s) : metal(s);
    // The left wrist, with the smaller x, is always included. The right one is added when both is
    // set.
    for (int side : both ? std::vector<int>{-1, 1} : std::vector<int>{-1}) {
        auto X = [&](double x) { return 130 + side * (x - 130); };
        double y = 410;
        double xo = X(interp(kArmOut, y) + 1.5), xi = X(interp(kArmIn, y) - 1.5);
        double x0 = std::min(xo, xi), w = std::fabs(xo - xi);
        // The band reaches 1.5 beyond the arm on each side and is 7 or 10 high, depending on
        // whether the shape is odd. The studs below move up by 1.5 in the higher band, which keeps
        // them on its middle line.
        roundedRect(cr, x0, y - 3, w, 7 + (s.shape % 2) * 3, 2);
        setColor(cr, m);
        cairo_fill(cr);
        if (punk)
            punkStuds(cr, s, x0 + 0.5, x0 + w - 0.5, y + 0.5 + (s.shape % 2) * 1.5, 2);
        else
            gem(cr, x0 + w / 2, y + 1, 2.2, s.accent);
    }
}

// Six petals, then the centre on top of them. Petal centres are 0.55 r out and petals have radius
// 0.5 r, so the bloom reaches slightly past r, to 1.05 r.
void flower(cairo_t* cr, double x, double y, double r, Rgb c) {
    for (int p = 0; p < 6; ++p) {
        double a = p * M_PI / 3;
        setColor(cr, lighten(c, 0.2));
        cairo_arc(cr, x + r * 0.55 * std::cos(a), y + r * 0.55 * std::sin(a), r * 0.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    setRadial(cr, x, y, r * 0.6, darken(c, 0.15), c);
    cairo_arc(cr, x, y, r * 0.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

void drawCorsage(cairo_t* cr, Style s) {
    for (int side : {-1}) {
        // The left wrist: 130 - 64 = 66, close to the middle of the arm at that height.
        double x = 130 + side * 64, y = 410;
        setColor(cr, hex(0xffffff));
        cairo_rectangle(cr, x - 7, y - 3, 14, 5);
        cairo_fill(cr);
        for (int k = 0; k < 3; ++k)
            flower(cr, x - 6 + k * 6, y + 3 + (k % 2) * 4, 5, k == 1 ? s.accent : hex(0xfff6f0));
        setColor(cr, hex(0x6aa86a));
        ellipsePath(cr, x + 9, y + 2, 4, 2);
        cairo_fill(cr);
    }
}

void drawBouquet(cairo_t* cr, Style s) {
    double cx = 122, cy = 420;
    static const uint32_t flowers[] = {0xffffff, 0xf7c6d4, 0xfbe3a4, 0xe5c8f5, 0xff9eb5, 0xfff0e0};
    // stems and ribbon
    setColor(cr, hex(0x5f9a5a));
    cairo_set_line_width(cr, 2);
    // Stems come first, then the ribbon and its two tails, so the ribbon appears to tie them. The
    // blooms drawn last cover the upper ends.
    for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, cx + k * 3, cy - 10);
        cairo_line_to(cr, cx + k * 2, cy - 58);
    }
    cairo_stroke(cr);
    setColor(cr, s.accent);
    cairo_rectangle(cr, cx - 8, cy - 36, 16, 8);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy - 32);
    cairo_line_to(cr, cx - 14, cy - 72);
    cairo_line_to(cr, cx - 8, cy - 72);
    cairo_close_path(cr);
    cairo_move_to(cr, cx, cy - 32);
    cairo_line_to(cr, cx + 12, cy - 70);
    cairo_line_to(cr, cx + 6, cy - 72);
    cairo_close_path(cr);
    cairo_fill(cr);
    // leaves, then blooms
    Rng r = s.rng;
    // Eight leaves on an ellipse with radii 26 and 22, outside the bloom centres, which stay
    // within 20. Their tips show round the edge of the bunch.
    for (int k = 0; k < 8; ++k) {
        double a = k * M_PI / 4;
        setColor(cr, hex(0x74b36c));
        ellipsePath(cr, cx + 26 * std::cos(a), cy + 22 * std::sin(a), 8, 4);
        cairo_fill(cr);
    }
    int n = 12 + s.shape % 6;
    for (int k = 0; k < n; ++k) {
        // The distance is drawn evenly from 0 to 20 and not by area, so blooms crowd towards the
        // middle and fill the bunch there.
        double a = r.range(0, 2 * M_PI), d = r.range(0, 20);
        Rgb c = hex(flowers[(k + s.shape) % 6]);
        // Each fourth bloom, beginning with the first, repeats the ribbon's colour. The others
        // step through the fixed list from a start that depends on the item.
        if (k % 4 == 0) c = s.accent;
        flower(cr, cx + d * std::cos(a), cy + d * std::sin(a) * 0.9, r.range(6, 9), c);
    }
}

void drawGloves(cairo_t* cr, Style s) {
    double top = std::vector<double>{540, 470, 600, 420}[static_cast<size_t>(s.shape % 4)];
    for (int side : {1, -1}) {
        auto X = [&](double x) { return 130 + side * (x - 130); };
        std::vector<Pt> pts;
        // The reverse of the sleeve: this keeps the rows below the upper edge. The edge itself is
        // interpolated and inserted in front, as the outline has to begin at the top. For 540 the
        // outer point is about 191.4 + 1.5 = 192.9.
        for (auto& p : kArmOut)
            if (p.y < top) pts.push_back({X(p.x + 1.5), p.y});
        pts.insert(pts.begin(), {X(interp(kArmOut, top) + 1.5), top});
        // The hand in fixed points below the last arm rows. They run from the outer side round the
        // fingertips to the inner side, so the inner arm edge can continue upwards from there.
        for (Pt p : std::vector<Pt>{{203, 392}, {206, 374}, {202, 355}, {194, 353}, {189, 366}, {189, 392}})
            pts.push_back({X(p.x), p.y});
        for (auto it = kArmIn.rbegin(); it != kArmIn.rend(); ++it)
            if (it->y < top) pts.push_back({X(it->x - 1.5), it->y});
        pts.push_back({X(interp(kArmIn, top) - 1.5), top});
        cairo_new_path(cr);
        poly(cr, pts);
        Style t = s;
        t.pattern = s.shape % 2 ? 7 : 0;
        dress(cr, t, top, 350);
    }
}

void drawBag(cairo_t* cr, Style s, const std::string& family) {
    int v = s.shape;
    int kind = v % 4;         // handbag, clutch, tote, bucket
    double hx = 62, hy = 372; // the left hand
    Style t = s;
    // A plain jeans bag is turned into denim. Bags that were given another pattern keep it.
    if (family == "jeans" && t.pattern == 0) t.pattern = 6;
    // A clutch is held in the hand, so it has no handle and is centred near the hand instead of
    // hanging below it.
    if (kind == 1) {
        cairo_new_path(cr);
        roundedRect(cr, hx - 22, hy - 10, 40, 24, 4);
        dress(cr, t, hy + 14, hy - 10);
        gem(cr, hx - 2, hy + 2, 3, s.accent);
        return;
    }
    double bw = kind == 2 ? 58 : 46, bh = kind == 2 ? 52 : 40;
    double top = hy - 26;
    setColor(cr, darken(s.base, 0.35));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, hx - 14, top);
    // The handle ends at the bag's upper edge, 346, and peaks at 0.25 * 346 + 0.75 * 392 = 380.5,
    // a little above the hand at 372, so the bag seems to hang from it.
    cairo_curve_to(cr, hx - 14, hy + 20, hx + 14, hy + 20, hx + 14, top);
    cairo_stroke(cr);
    cairo_new_path(cr);
    if (kind == 3) {
        cairo_move_to(cr, hx - bw / 2, top);
        cairo_line_to(cr, hx + bw / 2, top);
        cairo_curve_to(cr, hx + bw / 2 + 4, top - bh, hx - bw / 2 - 4, top - bh, hx - bw / 2, top);
        cairo_close_path(cr);
    } else {
        roundedRect(cr, hx - bw / 2, top - bh, bw, bh, 6);
    }
    dress(cr, t, top, top - bh);
    setColor(cr, family == "punk" ? hex(0xc8c8cc) : s.trim);
    cairo_rectangle(cr, hx - 5, top - 12, 10, 7);
    cairo_fill(cr);
}

// A veil consists of two separate pictures, one in front of the figure and one behind it, and
// front tells which of them to draw. They share the item's style, so their colours agree.
void drawVeil(cairo_t* cr, Style s, bool front) {
    int v = s.shape;
    cairo_save(cr);
    if (front) {
        // sheer short veil over the head and shoulders, with a comb at the top
        double bottom = std::vector<double>{560, 480, 420, 620}[static_cast<size_t>(v % 4)];
        cairo_new_path(cr);
        cairo_move_to(cr, 130, 772);
        cairo_curve_to(cr, 84, 770, 70, 700, 62, bottom + 20);
        cairo_curve_to(cr, 90, bottom - 6, 170, bottom - 6, 198, bottom + 20);
        cairo_curve_to(cr, 190, 700, 176, 770, 130, 772);
        cairo_close_path(cr);
        // The front piece has an alpha of 0.28, so that the face stays visible through it. The
        // rear piece uses 0.72, as it has just the background behind it to show.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_fill_preserve(cr);
        setColor(cr, s.accent, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        for (int k = 0; k < 5; ++k) flower(cr, 112 + k * 9, 766 + (k % 2) * 3, 4, k % 2 ? s.accent : hex(0xffffff));
    } else {
        // long veil falling behind the figure and trailing to the left
        double sweep = 90 + (v % 3) * 60;
        // Indexed by the same remainder as sweep, so each trailing width has its own hem height:
        // 90 goes with 90, 150 with 200 and 210 with 140.
        double bottom = std::vector<double>{90, 200, 140}[static_cast<size_t>(v % 3)];
        cairo_new_path(cr);
        cairo_move_to(cr, 130, 770);
        cairo_curve_to(cr, 60, 760, 30, 600, 40 - sweep * 0.3, 400);
        cairo_curve_to(cr, 30 - sweep * 0.6, 300, 20 - sweep, bottom + 40, 10 - sweep, bottom);
        cairo_curve_to(cr, 80, bottom - 10, 170, bottom + 20, 212, bottom + 80);
        cairo_curve_to(cr, 210, 500, 200, 700, 130, 770);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.72);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        setColor(cr, s.accent, 0.35);
        cairo_set_line_width(cr, 1);
        // Twelve fold lines fan out from the top of the veil and shift further left with each
        // step. The clip set before them cuts off what would leave the cloth.
        for (int k = 0; k < 12; ++k) {
            cairo_move_to(cr, 130, 770);
            cairo_curve_to(cr, 120 - k * 10, 600, 80 - k * 14, 300, 60 - k * 20 - sweep * 0.5, bottom);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        setColor(cr, s.trim, 0.9);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

bool isFront(const ItemRef& it) { return it.veilFront; }

} // namespace

// Picks the area an item's picture has to cover. Read as centre x, centre y, width and height, the
// fallback spans 0 to 260 and 0 to 780, the whole figure. The numbers are set by hand and are not
// derived from the drawing code, so a change to a garment's reach has to be checked here: the
// widest ball hem, for example, goes out to x = 130 - 108 = 22, and that box begins at 20.
Box itemCanvas(const ItemRef& it) {
    const std::string& f = it.family;
    const std::string& p = it.part;
    if (p == "hair") return {131.5, 648, 150, 264};
    if (p == "dress") {
        if (f == "masquerade") return {119, 288.5, 232, 724};
        if (f == "ball") return {280, 309.5, 520, 684};
        return {167, 327.5, 290, 656};
    }
    if (p == "upclo") return {115, 500, 196, 300};
    if (p == "upperclo") return {119, 529.5, 200, 270};
    if (p == "downclo") return {116, 261, 150, 530};
    if (p == "mask") return {126, 709, 96, 56};
    if (p == "hat") return {123, 745.5, 130, 110};
    if (p == "earring") {
        if (f == "masquerade") return {129, 684, 90, 64};
        if (f == "ball") return {128, 692.5, 90, 64};
        if (f == "wedding") return {129, 694, 90, 64};
        return {128, 690.5, 90, 64};
    }
    if (p == "necklace") {
        if (f == "masquerade") return {130, 625, 100, 90};
        if (f == "ball") return {130, 634, 100, 90};
        if (f == "wedding") return {135, 644, 110, 90};
        return {129, 570.5, 100, 200}; // high enough for a choker round the neck
    }
    if (p == "bracelet") {
        if (f == "ball") return {21.5, 426.5, 380, 80};
        if (f == "wedding") return {22, 400, 380, 80};
        return {119, 423, 200, 80};
    }
    if (p == "corsage") return {22, 400, 380, 80};
    if (p == "shoes") {
        if (f == "ball") return {155.5, 48, 150, 100};
        if (f == "wedding") return {150, 51.5, 130, 105};
        return {147, 104.5, 130, 210};
    }
    if (p == "crown") return f == "wedding" ? Box{130, 756.5, 80, 44} : Box{129, 745, 80, 44};
    if (p == "bag") return {91.5, 355, 140, 200};
    if (p == "bouquet") return {108, 381.5, 150, 170};
    if (p == "gloves") return {116.5, 443, 210, 200};
    if (p == "veil") return {26.5, 431, 420, 700};
    if (p == "sunglasses") return {129, 708.5, 90, 34};
    if (p == "socks") return {122.5, 238, 130, 470};
    return {130, 390, 260, 780};
}

// A closer frame than itemCanvas, in the same coordinates. Earrings, shoes, socks and gloves are
// framed on one piece of the pair: the earring box is centred on 160.5, which is 130 + 30.5, the
// right lobe in drawEarrings. Parts not listed get the whole figure.
Box itemFocus(const ItemRef& it) {
    const std::string& p = it.part;
    if (p == "hair") return {130, 690, 130, 170};
    if (p == "dress") return it.family == "ball" ? Box{130, 330, 240, 660} : Box{140, 330, 250, 660};
    if (p == "upclo") return {130, 540, 170, 220};
    if (p == "upperclo") return {130, 530, 170, 250};
    if (p == "downclo") return {130, 270, 150, 430};
    if (p == "mask") return {130, 718, 90, 50};
    if (p == "hat") return {128, 762, 100, 70};
    if (p == "earring") return {160.5, 690, 24, 36};
    if (p == "necklace")
        return it.family == "masquerade" || it.family == "ball" || it.family == "wedding" ? Box{130, 635, 50, 42}
                                                                                          : Box{130, 600, 64, 130};
    if (p == "bracelet") return {193, 412, 26, 20};
    if (p == "corsage") return {66, 412, 30, 24};
    if (p == "shoes")
        return it.family == "ball" || it.family == "wedding" ? Box{146, 32, 28, 64} : Box{146, 90, 40, 180};
    if (p == "crown") return {130, 754, 64, 30};
    if (p == "bag") return {62, 345, 80, 80};
    if (p == "bouquet") return {122, 395, 80, 110};
    if (p == "gloves") return {196, 450, 36, 200};
    if (p == "veil") return it.veilFront ? Box{130, 640, 160, 300} : Box{60, 430, 330, 700};
    if (p == "sunglasses") return {130, 713, 66, 28};
    if (p == "socks") return {146, 200, 40, 400};
    return {130, 390, 260, 780};
}

// Builds the style just as drawItem does, so the side view has the same colours, pattern and kind
// as the worn pair. It draws in the frame of drawShoeSide, not in figure space.
void drawShoeThumb(cairo_t* cr, const ItemRef& it) {
    Style s = styleFor(it);
    cairo_save(cr);
    drawShoeSide(cr, s, it.family);
    cairo_restore(cr);
}

// Draws one item in figure space and leaves the context's state as it was. A part name that
// matches no branch draws nothing and reports no error.
void drawItem(cairo_t* cr, const ItemRef& it) {
    Style s = styleFor(it);
    const std::string& p = it.part;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (p == "hair") {
        HairStyle h;
        // For hair this is the same text that styleFor uses as its seed, so the sequence starts
        // again from its first value. The draws below therefore do not depend on how many styleFor
        // made.
        Rng r(it.family + "/hair/" + std::to_string(it.index));
        static const uint32_t natural[] = {0x2b1b17, 0x4a2c1d, 0x7b4a2a, 0xa0522d,
                                           0xd9b26a, 0xefd9a0, 0x3d2a20, 0x8b5a2b};
        static const uint32_t wild[] = {0xff3fa4, 0x8a2be2, 0x39c5ff, 0xe4002b, 0x39e07a, 0x111111, 0xf5f5f5};
        // Colour, volume, bangs and wave are drawn for each family, even where a branch below
        // replaces them. That keeps the later draws in the same place for all families.
        h.color = hex(natural[r.below(8)]);
        int i = it.index;
        h.length = std::vector<double>{650, 580, 690, 540, 620, 700, 600}[static_cast<size_t>(i % 7)];
        h.volume = r.range(0, 8);
        h.bangs = r.below(4);
        h.updo = 0;
        h.wave = r.range(0, 8);
        h.ornament = 0;
        h.ornamentColor = hex(0xffffff);
        if (it.family == "masquerade") {
            h.updo = i % 3 == 0 ? 1 : 0;
            h.wave = 8;
            h.ornament = i % 4 == 1 ? 3 : 0;
        }
        if (it.family == "ball") {
            h.updo = i % 2 == 0 ? 1 : 0;
            h.ornament = 1 + i % 3;
            h.ornamentColor = s.base;
        }
        if (it.family == "jeans") {
            h.wave = i % 2 ? 2 : 6;
            h.updo = i % 5 == 4 ? 2 : 0;
        }
        if (it.family == "hip") {
            h.updo = std::vector<int>{2, 3, 0, 5, 0, 2}[static_cast<size_t>(i % 6)];
            h.volume += 4;
            // Every fourth hip item takes a vivid colour. This extra draw comes after the shared
            // ones, so it does not shift them.
            if (i % 4 == 3) h.color = hex(wild[r.below(7)]);
        }
        if (it.family == "punk") {
            h.color = hex(wild[r.below(7)]);
            h.updo = i % 3 == 0 ? 4 : 0;
            h.bangs = 1 + i % 2;
        }
        if (it.family == "wedding") {
            h.updo = i % 2 ? 1 : 0;
            h.wave = 6;
            h.ornament = 1 + (i % 3);
            h.ornamentColor = hex(0xfff6f0);
        }
        drawHair(cr, h);
    } else if (p == "dress") {
        drawDress(cr, s, it.family);
    } else if (p == "upclo") {
        drawTop(cr, s, it.family);
    } else if (p == "upperclo") {
        drawOuter(cr, s, it.family);
    } else if (p == "downclo") {
        drawBottom(cr, s, it.family);
    } else if (p == "socks") {
        drawSocks(cr, s, it.family);
    } else if (p == "shoes") {
        drawShoes(cr, s, it.family);
    } else if (p == "hat") {
        drawHat(cr, s, it.family);
    } else if (p == "mask") {
        drawMask(cr, s);
    } else if (p == "crown") {
        drawCrown(cr, s, it.family);
    } else if (p == "sunglasses") {
        drawGlasses(cr, s, it.family);
    } else if (p == "earring") {
        drawEarrings(cr, s, it.family);
    } else if (p == "necklace") {
        // The three formal families have one fixed drop each. The others hang lower and vary with
        // the index: 540, 555 or 570.
        double drop = (it.family == "masquerade") ? 612
                      : it.family == "ball"       ? 620
                      : it.family == "wedding"    ? 626
                                                  : 540 + (it.index % 3) * 15;
        drawNecklace(cr, s, it.family, drop);
    } else if (p == "bracelet") {
        // Two items out of three are worn on both wrists, and the third on the left one alone.
        drawBracelets(cr, s, it.family, it.index % 3 != 2);
    } else if (p == "corsage") {
        drawCorsage(cr, s);
    } else if (p == "bag") {
        drawBag(cr, s, it.family);
    } else if (p == "bouquet") {
        drawBouquet(cr, s);
    } else if (p == "gloves") {
        drawGloves(cr, s);
    } else if (p == "veil") {
        drawVeil(cr, s, isFront(it));
    }
    cairo_restore(cr);
}

// Kind 0 is eye colour, 1 is brows and any other value is lips. The item number wraps after six
// and must not be negative; each list needs its six entries for that.
Rgb makeupColor(int kind, int item) {
    static const uint32_t eyes[] = {0xcaa58a, 0x3a3a46, 0x3fae6a, 0x9a55c9, 0xf2c230, 0x3b8fe0};
    static const uint32_t brows[] = {0x6b4a35, 0x1c1512, 0x6b4325, 0x9a3f22, 0x9c7a22, 0xe0b84a};
    static const uint32_t lips[] = {0xd9777f, 0xf08a3c, 0x8c1c2c, 0xd8232f, 0xf27fae, 0x9a3fa0};
    const uint32_t* t = kind == 0 ? eyes : (kind == 1 ? brows : lips);
    return hex(t[item % 6]);
}

void thumbBackground(cairo_t* cr, double w, double h, Rgb tint) {
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 8);
    setVGradient(cr, 0, h, lighten(tint, 0.82), lighten(tint, 0.6));
    cairo_fill_preserve(cr);
    setColor(cr, lighten(tint, 0.1));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // price strip along the bottom
    roundedRect(cr, 4, h - 19, w - 8, 15, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
}

void drawMakeupThumb(cairo_t* cr, int kind, int item, double w, double h) {
    Rgb c = makeupColor(kind, item);
    thumbBackground(cr, w, h, hex(0xf29ac0));
    // Centres the symbol in the space above the price strip. A height of 60 gives (60 - 19) / 2 +
    // 2 = 22.5.
    double cx = w / 2, cy = (h - 19) / 2 + 2;
    // Item 0 looks the same for all three kinds, so it is finished before the kinds part ways. Its
    // entry in the colour lists is still used by drawMakeupStick.
    if (item == 0) { // bare face: an empty dish
        setColor(cr, hex(0xffffff));
        cairo_arc(cr, cx, cy, 13, 0, 2 * M_PI);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xd0b0c0));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 7, cy + 7);
        cairo_line_to(cr, cx + 7, cy - 7);
        cairo_stroke(cr);
        return;
    }
    if (kind == 0) { // eyeshadow pan
        setColor(cr, hex(0x333333));
        roundedRect(cr, cx - 17, cy - 13, 34, 26, 5);
        cairo_fill(cr);
        setRadial(cr, cx - 3, cy - 3, 14, lighten(c, 0.35), c);
        cairo_arc(cr, cx, cy, 10.5, 0, 2 * M_PI);
        cairo_fill(cr);
    } else if (kind == 1) { // pencil stroke
        setColor(cr, c);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - 18, cy + 4);
        cairo_curve_to(cr, cx - 6, cy - 6, cx + 6, cy - 7, cx + 18, cy + 1);
        cairo_stroke(cr);
    } else { // lipstick
        setColor(cr, hex(0x2d2d3a));
        roundedRect(cr, cx - 6, cy - 2, 12, 16, 2);
        cairo_fill(cr);
        setColor(cr, hex(0xe2b84a));
        // The gold ring overlaps the top of the case by 2, and the coloured tip begins at the
        // ring's upper edge. As y grows downwards here, cy - 16 is the tip's higher corner.
        cairo_rectangle(cr, cx - 6, cy - 4, 12, 4);
        cairo_fill(cr);
        setColor(cr, c);
        cairo_move_to(cr, cx - 5, cy - 4);
        cairo_line_to(cr, cx - 5, cy - 12);
        cairo_line_to(cr, cx + 5, cy - 16);
        cairo_line_to(cr, cx + 5, cy - 4);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

void drawMakeupStick(cairo_t* cr, int kind, int item, double w, double h) {
    // the tip sits at the top-left corner: that is where the stroke paints
    Rgb c = makeupColor(kind, item);
    cairo_save(cr);
    cairo_translate(cr, 2, 2);
    double len = std::hypot(w - 6, h - 6);
    // After this turn x runs along the picture's diagonal and the tool can be drawn lying flat.
    // With w = h = 46 the length is hypot(40, 40), about 56.6, and the angle 45 degrees.
    cairo_rotate(cr, std::atan2(h - 6, w - 6));
    // tip
    cairo_new_path(cr);
    if (kind == 0) { // sponge applicator
        // The centre and the x radius are both 7, so the applicator's end touches x = 0. The other
        // two tips start there as well, which keeps the painting point in one place for all kinds.
        ellipsePath(cr, 7, 0, 7, 4.5);
    } else if (kind == 1) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 12, -3.5);
        cairo_line_to(cr, 12, 3.5);
        cairo_close_path(cr);
    } else {
        cairo_move_to(cr, 0, -1);
        cairo_line_to(cr, 14, -5);
        cairo_line_to(cr, 14, 5);
        cairo_line_to(cr, 2, 4);
        cairo_close_path(cr);
    }
    setColor(cr, c);
    cairo_fill(cr);
    // handle
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -5, 0, 5);
    // Runs across the handle from -5 to 5, light on one edge and dark on the other, so the flat
    // bar looks round.
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.85, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.95, 0.45, 0.66);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.25, 0.45);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    // Reaches from 13 to len - 3. The length has to exceed 16, or the width would no longer be
    // positive.
    roundedRect(cr, 13, -5, len - 16, 10, 4);
    cairo_fill(cr);
    setColor(cr, hex(0xe2b84a));
    cairo_rectangle(cr, 13, -5.5, 6, 11);
    cairo_fill(cr);
    setColor(cr, c);
    cairo_arc(cr, len - 10, 0, 2.5, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace artgen

/*
 * Draws interface art with cairo: icons, buttons, windows, bubbles, banners, full-screen backdrops
 * and a logo. Each function paints straight onto the context it is given, so later shapes cover
 * earlier ones and the order of calls is the depth order. Widgets and backdrops fill a w by h area
 * from the origin, with y growing downwards, while icons are placed by centre and size. The icon
 * code saves and restores the context; the other functions leave colour and line width changed, so
 * callers should set their own afterwards. Random decoration uses seeds written in the code or
 * derived from the frame number.
 */
#include "ui_art.h"

#include <cmath>

namespace artgen {

namespace {
const Rgb kPink = hex(0xf472a8), kGold = hex(0xf2c14e), kBerry = hex(0xb8336a), kLilac = hex(0xc9a7eb),
          kMint = hex(0x9de0c8), kSky = hex(0x9cc9f5), kCream = hex(0xfff4f8);
}

// Draws one icon centred on (cx, cy), roughly within a box of side s. Coordinates are fractions of
// the half-size r, so a negative y offset lies above the centre. A negative tint.r means that no
// tint was asked for. Some icons, such as Coin, Heart and Punk, have fixed colours and ignore
// tint. Each case must leave through break, not return, or the cairo_save would stay unmatched.
void icon(cairo_t* cr, Icon which, double cx, double cy, double s, Rgb tint) {
    // Saving covers colour, caps, joins and line width but not the current path, so each case also
    // has to use up its path with a final fill or stroke, or it would leak into the next drawing.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // t is the resolved tint, so a case with its own default colour, such as Dress or Hat, has to
    // test tint.r again instead of t.
    Rgb t = tint.r < 0 ? kBerry : tint;
    double r = s / 2;
    switch (which) {
    case Icon::Coin:
        // The gradient is centred up and to the left of the disc, which puts the light colour on
        // that side.
        setRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, hex(0xfff3a0), hex(0xe0a020));
        cairo_arc(cr, cx, cy, r * 0.92, 0, 2 * M_PI);
        // Keeps the path for the outline. That stroke is centred on 0.92r and is 0.14r wide, so
        // its outer edge lies at 0.99r, inside the box.
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xa86a10));
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
        text(cr, "G", 1, s * 0.62, cx, cy, hex(0xa86a10));
        break;
    case Icon::Diamond:
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.25);
        cairo_line_to(cr, cx - r * 0.5, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.5, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.25);
        cairo_line_to(cr, cx, cy + r * 0.9);
        cairo_close_path(cr);
        setVGradient(cr, cy - r, cy + r, hex(0xc8f4ff), hex(0x3aa8e8));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x1a6fa8));
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        // The stroke above used up the outline, so the facets form a new path: a line between the
        // two side corners and a V from that line down to the tip.
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.25);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.25);
        cairo_move_to(cr, cx - r * 0.3, cy - r * 0.25);
        cairo_line_to(cr, cx, cy + r * 0.9);
        cairo_line_to(cr, cx + r * 0.3, cy - r * 0.25);
        cairo_set_line_width(cr, s * 0.03);
        cairo_stroke(cr);
        break;
    case Icon::Heart:
        heartPath(cr, cx, cy - r * 0.1, s * 1.1);
        setVGradient(cr, cy - r, cy + r, hex(0xff9ec4), hex(0xe8306e));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xa01848));
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        break;
    case Icon::Star:
    case Icon::Level:
    case Icon::Exp:
        // Star and Level look the same; Exp swaps the lower gradient colour and the outline for
        // blue.
        starPath(cr, cx, cy, r * 0.95, r * 0.42, 5);
        setVGradient(cr, cy - r, cy + r, hex(0xfff3a0), which == Icon::Exp ? hex(0x5ac8fa) : hex(0xf0a020));
        cairo_fill_preserve(cr);
        setColor(cr, which == Icon::Exp ? hex(0x2070b0) : hex(0xb06a10));
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        break;
    case Icon::Camera:
    case Icon::Shutter:
        roundedRect(cr, cx - r * 0.9, cy - r * 0.5, r * 1.8, r * 1.25, r * 0.2);
        setColor(cr, t);
        cairo_fill(cr);
        // The hump reaches down to 0.42r above the centre while the body starts at 0.5r, so the
        // two overlap without a seam.
        cairo_rectangle(cr, cx - r * 0.35, cy - r * 0.72, r * 0.7, r * 0.3);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_arc(cr, cx, cy + r * 0.12, r * 0.42, 0, 2 * M_PI);
        cairo_fill(cr);
        // The smaller tinted disc over the white one leaves a white ring between 0.26r and 0.42r.
        setColor(cr, t);
        cairo_arc(cr, cx, cy + r * 0.12, r * 0.26, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case Icon::Home:
        cairo_move_to(cr, cx - r * 0.9, cy);
        cairo_line_to(cr, cx, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.9, cy);
        cairo_line_to(cr, cx + r * 0.6, cy);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.6, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.6, cy);
        cairo_close_path(cr);
        setColor(cr, t);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The door's foot, 0.3r + 0.5r = 0.8r, matches the base of the walls. It is painted white
        // rather than cut out, so the background does not show through.
        cairo_rectangle(cr, cx - r * 0.18, cy + r * 0.3, r * 0.36, r * 0.5);
        cairo_fill(cr);
        break;
    case Icon::Mail:
        cairo_rectangle(cr, cx - r * 0.9, cy - r * 0.6, r * 1.8, r * 1.2);
        setColor(cr, t);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, s * 0.07);
        cairo_move_to(cr, cx - r * 0.85, cy - r * 0.55);
        cairo_line_to(cr, cx, cy + r * 0.1);
        cairo_line_to(cr, cx + r * 0.85, cy - r * 0.55);
        cairo_stroke(cr);
        break;
    case Icon::Save:
        setColor(cr, t);
        cairo_set_line_width(cr, s * 0.14);
        // The shaft, arrowhead and tray are separate subpaths that share one stroke.
        cairo_move_to(cr, cx, cy - r * 0.8);
        cairo_line_to(cr, cx, cy + r * 0.3);
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.1);
        cairo_line_to(cr, cx, cy + r * 0.35);
        cairo_line_to(cr, cx + r * 0.45, cy - r * 0.1);
        cairo_move_to(cr, cx - r * 0.8, cy + r * 0.75);
        cairo_line_to(cr, cx + r * 0.8, cy + r * 0.75);
        cairo_stroke(cr);
        break;
    case Icon::Back:
    case Icon::Rotate:
        setColor(cr, t);
        cairo_set_line_width(cr, s * 0.13);
        // Angles run clockwise on screen because y points down. Rotate sweeps 5.3 radians and Back
        // 4.4, and the rest of the circle stays open.
        cairo_arc(cr, cx, cy, r * 0.6, which == Icon::Rotate ? 0.3 : 2.6, which == Icon::Rotate ? 5.6 : 2.6 + 4.4);
        cairo_stroke(cr);
        // Rotate's arrowhead sits on the end of its arc, at 5.6, and Back's on the start, at 2.6,
        // so they appear to turn in opposite directions. The triangles are placed by hand:
        // changing an angle means moving the matching one.
        if (which == Icon::Rotate) {
            cairo_move_to(cr, cx + r * 0.9, cy - r * 0.45);
            cairo_line_to(cr, cx + r * 0.55, cy + 0.05 * r);
            cairo_line_to(cr, cx + r * 0.2, cy - r * 0.45);
        } else {
            cairo_move_to(cr, cx - r * 0.95, cy - r * 0.1);
            cairo_line_to(cr, cx - r * 0.55, cy + r * 0.45);
            cairo_line_to(cr, cx - r * 0.15, cy - r * 0.1);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Music:
        setColor(cr, t);
        // cairo_arc joins a new arc to the current point with a line, but that line encloses no
        // area when filled, so just the two note heads show.
        cairo_arc(cr, cx - r * 0.35, cy + r * 0.5, r * 0.28, 0, 2 * M_PI);
        cairo_arc(cr, cx + r * 0.45, cy + r * 0.35, r * 0.28, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.09);
        // One unbroken line makes the left stem, the slanted beam and the right stem, each stem
        // starting inside its note head.
        cairo_move_to(cr, cx - r * 0.1, cy + r * 0.5);
        cairo_line_to(cr, cx - r * 0.1, cy - r * 0.7);
        cairo_line_to(cr, cx + r * 0.7, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.7, cy + r * 0.35);
        cairo_stroke(cr);
        break;
    case Icon::Speaker:
        setColor(cr, t);
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.3);
        cairo_line_to(cr, cx - r * 0.4, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.1, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.1, cy + r * 0.75);
        cairo_line_to(cr, cx - r * 0.4, cy + r * 0.3);
        cairo_line_to(cr, cx - r * 0.8, cy + r * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.08);
        // The sound waves span about 52 degrees above and below the horizontal. They are stroked
        // one at a time, because within one path cairo would join the two arcs with a line.
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.45, -0.9, 0.9);
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.75, -0.9, 0.9);
        cairo_stroke(cr);
        break;
    case Icon::ZoomIn:
    case Icon::ZoomOut:
        setColor(cr, t);
        cairo_set_line_width(cr, s * 0.1);
        cairo_arc(cr, cx - r * 0.15, cy - r * 0.15, r * 0.55, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, s * 0.16);
        // The handle starts where the rim crosses the diagonal: -0.15r + 0.55r * 0.707 is about
        // 0.24r.
        cairo_move_to(cr, cx + r * 0.25, cy + r * 0.25);
        cairo_line_to(cr, cx + r * 0.8, cy + r * 0.8);
        cairo_stroke(cr);
        cairo_set_line_width(cr, s * 0.08);
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.15);
        cairo_line_to(cr, cx + r * 0.15, cy - r * 0.15);
        // ZoomIn adds an upright to the pending path, so the shared stroke draws a plus; ZoomOut
        // strokes the bar alone.
        if (which == Icon::ZoomIn) {
            cairo_move_to(cr, cx - r * 0.15, cy - r * 0.45);
            cairo_line_to(cr, cx - r * 0.15, cy + r * 0.15);
        }
        cairo_stroke(cr);
        break;
    case Icon::Dress:
        cairo_move_to(cr, cx - r * 0.25, cy - r * 0.9);
        cairo_line_to(cr, cx + r * 0.25, cy - r * 0.9);
        cairo_line_to(cr, cx + r * 0.3, cy - r * 0.2);
        cairo_line_to(cr, cx + r * 0.85, cy + r * 0.9);
        cairo_line_to(cr, cx - r * 0.85, cy + r * 0.9);
        cairo_line_to(cr, cx - r * 0.3, cy - r * 0.2);
        cairo_close_path(cr);
        setColor(cr, tint.r < 0 ? kPink : t);
        cairo_fill(cr);
        setColor(cr, kGold);
        // Drawn after the dress, and slightly wider than it, so the belt hides the corner where
        // the bodice meets the skirt at 0.2r above the centre.
        cairo_rectangle(cr, cx - r * 0.32, cy - r * 0.28, r * 0.64, r * 0.14);
        cairo_fill(cr);
        break;
    case Icon::Jewel:
        setColor(cr, kGold);
        cairo_set_line_width(cr, s * 0.07);
        // Angles between 0 and pi lie below the centre, so the chain hangs down, to 0.3r at its
        // lowest, where the pendant covers it.
        cairo_arc(cr, cx, cy - r * 0.3, r * 0.6, 0.2, M_PI - 0.2);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, cy + r * 0.35);
        cairo_restore(cr);
        // Diamond does not call icon itself, so the recursion stops after one level.
        icon(cr, Icon::Diamond, cx, cy + r * 0.35, s * 0.55);
        break;
    case Icon::Mask:
        cairo_move_to(cr, cx - r * 0.95, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 0.5, cy - r * 0.6, cx - r * 0.1, cy - r * 0.4, cx, cy - r * 0.2);
        cairo_curve_to(cr, cx + r * 0.1, cy - r * 0.4, cx + r * 0.5, cy - r * 0.6, cx + r * 0.95, cy - r * 0.2);
        cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.5, cx + r * 0.2, cy + r * 0.4, cx, cy + r * 0.15);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.4, cx - r * 0.9, cy + r * 0.5, cx - r * 0.95, cy - r * 0.2);
        cairo_close_path(cr);
        setColor(cr, tint.r < 0 ? hex(0x7a3cc0) : t);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The eyes are painted white over the mask, not cut through it.
        ellipsePath(cr, cx - r * 0.45, cy, r * 0.25, r * 0.14);
        ellipsePath(cr, cx + r * 0.45, cy, r * 0.25, r * 0.14);
        cairo_fill(cr);
        break;
    case Icon::Shoes:
        cairo_move_to(cr, cx - r * 0.9, cy + r * 0.5);
        cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.4, cx + r * 0.1, cy, cx + r * 0.3, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.75, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.2);
        cairo_curve_to(cr, cx + r * 0.1, cy + r * 0.6, cx - r * 0.4, cy + r * 0.7, cx - r * 0.9, cy + r * 0.5);
        cairo_close_path(cr);
        setColor(cr, tint.r < 0 ? hex(0xe0245e) : t);
        cairo_fill(cr);
        break;
    case Icon::Glasses:
        setColor(cr, tint.r < 0 ? hex(0x333344) : t);
        ellipsePath(cr, cx - r * 0.45, cy, r * 0.38, r * 0.3);
        ellipsePath(cr, cx + r * 0.45, cy, r * 0.38, r * 0.3);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.06);
        // The lenses end 0.07r from the centre and the bridge reaches 0.1r, so its ends disappear
        // inside them.
        cairo_move_to(cr, cx - r * 0.1, cy - r * 0.05);
        cairo_line_to(cr, cx + r * 0.1, cy - r * 0.05);
        cairo_stroke(cr);
        break;
    case Icon::Bag:
        setColor(cr, tint.r < 0 ? hex(0xd0584a) : t);
        roundedRect(cr, cx - r * 0.75, cy - r * 0.2, r * 1.5, r * 1.05, r * 0.2);
        cairo_fill(cr);
        cairo_set_line_width(cr, s * 0.08);
        // From pi to 2 pi is the upper half of the circle, so the handle rises from the bag's top
        // edge.
        cairo_arc(cr, cx, cy - r * 0.2, r * 0.45, M_PI, 2 * M_PI);
        cairo_stroke(cr);
        break;
    case Icon::Hat:
        setColor(cr, tint.r < 0 ? hex(0x3355cc) : t);
        cairo_arc(cr, cx, cy + r * 0.2, r * 0.6, M_PI, 2 * M_PI);
        cairo_fill(cr);
        // Shifting the brim right by 0.2r makes it stick out on one side like a peak; it also
        // covers the flat base of the crown.
        ellipsePath(cr, cx + r * 0.2, cy + r * 0.25, r * 0.85, r * 0.14);
        cairo_fill(cr);
        break;
    case Icon::Veil:
        cairo_move_to(cr, cx, cy - r * 0.8);
        cairo_curve_to(cr, cx - r * 0.8, cy - r * 0.6, cx - r * 0.9, cy + r * 0.4, cx - r * 0.8, cy + r * 0.9);
        cairo_line_to(cr, cx + r * 0.8, cy + r * 0.9);
        cairo_curve_to(cr, cx + r * 0.9, cy + r * 0.4, cx + r * 0.8, cy - r * 0.6, cx, cy - r * 0.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill_preserve(cr);
        setColor(cr, kLilac);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        setColor(cr, kGold);
        starPath(cr, cx, cy - r * 0.7, r * 0.3, r * 0.13, 5);
        cairo_fill(cr);
        break;
    case Icon::Bouquet:
        for (int k = 0; k < 5; ++k) {
            // Five blooms 72 degrees apart, each filled separately for its own colour. Numbers 0
            // and 4 are neighbours and both white.
            double a = k * 2 * M_PI / 5;
            setColor(cr, k % 2 ? kPink : hex(0xffffff));
            cairo_arc(cr, cx + r * 0.35 * std::cos(a), cy - r * 0.2 + r * 0.35 * std::sin(a), r * 0.3, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        setColor(cr, hex(0x5f9a5a));
        cairo_move_to(cr, cx - r * 0.2, cy + r * 0.2);
        cairo_line_to(cr, cx + r * 0.2, cy + r * 0.2);
        cairo_line_to(cr, cx, cy + r * 0.95);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Makeup:
        setColor(cr, hex(0x2d2d3a));
        // The corner radius is a fixed 2 units, whereas the other rounded shapes in this function
        // scale theirs with r.
        roundedRect(cr, cx - r * 0.3, cy, r * 0.6, r * 0.9, 2);
        cairo_fill(cr);
        setColor(cr, kGold);
        // The band covers the top edge of the case, from 0.15r above the centre to 0.05r below it,
        // and the lipstick starts at the band's upper edge.
        cairo_rectangle(cr, cx - r * 0.3, cy - r * 0.15, r * 0.6, r * 0.2);
        cairo_fill(cr);
        setColor(cr, hex(0xe0245e));
        cairo_move_to(cr, cx - r * 0.25, cy - r * 0.15);
        cairo_line_to(cr, cx - r * 0.25, cy - r * 0.6);
        cairo_line_to(cr, cx + r * 0.25, cy - r * 0.9);
        cairo_line_to(cr, cx + r * 0.25, cy - r * 0.15);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Frame:
    case Icon::Picture:
        setColor(cr, kGold);
        cairo_rectangle(cr, cx - r * 0.85, cy - r * 0.7, r * 1.7, r * 1.4);
        cairo_fill(cr);
        setColor(cr, kSky);
        // The inset of 0.2r on each side leaves the gold visible as a frame. The hills end on this
        // rectangle's bottom edge, 0.5r below the centre.
        cairo_rectangle(cr, cx - r * 0.65, cy - r * 0.5, r * 1.3, r * 1.0);
        cairo_fill(cr);
        setColor(cr, hex(0x6ab04c));
        cairo_move_to(cr, cx - r * 0.65, cy + r * 0.5);
        cairo_line_to(cr, cx - r * 0.2, cy);
        cairo_line_to(cr, cx + r * 0.1, cy + r * 0.25);
        cairo_line_to(cr, cx + r * 0.35, cy - r * 0.05);
        cairo_line_to(cr, cx + r * 0.65, cy + r * 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Jeans:
        setColor(cr, hex(0x3b5b8c));
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.55, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.7, cy + r * 0.9);
        cairo_line_to(cr, cx + r * 0.15, cy + r * 0.9);
        // This point, 0.2r above the centre, splits the single outline into two legs.
        cairo_line_to(cr, cx, cy - r * 0.2);
        cairo_line_to(cr, cx - r * 0.15, cy + r * 0.9);
        cairo_line_to(cr, cx - r * 0.7, cy + r * 0.9);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Punk:
        setColor(cr, hex(0x1a1a1a));
        cairo_move_to(cr, cx + r * 0.2, cy - r * 0.95);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.1);
        cairo_line_to(cr, cx - r * 0.05, cy + r * 0.1);
        cairo_line_to(cr, cx - r * 0.25, cy + r * 0.95);
        cairo_line_to(cr, cx + r * 0.55, cy - r * 0.15);
        cairo_line_to(cr, cx + r * 0.05, cy - r * 0.15);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xe4002b));
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        break;
    case Icon::Models:
        setColor(cr, t);
        cairo_arc(cr, cx, cy - r * 0.45, r * 0.32, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, cx - r * 0.6, cy + r * 0.85);
        // The control points only pull on the curve: its top lies about 0.14r below the centre,
        // which leaves a gap under the head, whose lowest point is 0.13r above it.
        cairo_curve_to(cr, cx - r * 0.6, cy - r * 0.1, cx + r * 0.6, cy - r * 0.1, cx + r * 0.6, cy + r * 0.85);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case Icon::Quest:
        setColor(cr, hex(0xfff8e8));
        roundedRect(cr, cx - r * 0.65, cy - r * 0.85, r * 1.3, r * 1.7, r * 0.15);
        cairo_fill_preserve(cr);
        setColor(cr, t);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        cairo_set_line_width(cr, s * 0.06);
        // The rows lie at -0.4r, 0 and 0.4r, and the stroke after the loop draws them together.
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(cr, cx - r * 0.35, cy - r * 0.4 + k * r * 0.4);
            cairo_line_to(cr, cx + r * 0.4, cy - r * 0.4 + k * r * 0.4);
        }
        cairo_stroke(cr);
        break;
    case Icon::Award:
        setColor(cr, kGold);
        cairo_move_to(cr, cx - r * 0.6, cy - r * 0.8);
        cairo_line_to(cr, cx + r * 0.6, cy - r * 0.8);
        cairo_curve_to(cr, cx + r * 0.6, cy + r * 0.1, cx + r * 0.2, cy + r * 0.2, cx + r * 0.1, cy + r * 0.35);
        cairo_line_to(cr, cx + r * 0.1, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.9);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.9);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.6);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.35);
        // The curve ends on the starting point, so no explicit close is needed before the fill.
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.2, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6, cy - r * 0.8);
        cairo_fill(cr);
        break;
    case Icon::Contest:
        // Passing t, which is already resolved, gives the camera the same tint or default. The
        // star comes afterwards so that it sits over the camera's corner.
        icon(cr, Icon::Camera, cx, cy + r * 0.1, s * 0.9, t);
        setColor(cr, kGold);
        starPath(cr, cx + r * 0.6, cy - r * 0.6, r * 0.35, r * 0.15, 5);
        cairo_fill(cr);
        break;
    case Icon::Cancel:
        setColor(cr, t);
        cairo_set_line_width(cr, s * 0.14);
        cairo_move_to(cr, cx - r * 0.5, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.5, cy + r * 0.5);
        cairo_move_to(cr, cx + r * 0.5, cy - r * 0.5);
        cairo_line_to(cr, cx - r * 0.5, cy + r * 0.5);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

// State 1 is the pressed look and state 2 a grey one that discards the caller's base colour; other
// values draw the normal button. base has to be settled first, because the border and the label's
// outline are darker shades derived from it.
void button(cairo_t* cr, double w, double h, const std::string& label, int lang, int state, Rgb base) {
    if (state == 1) base = darken(base, 0.18);
    if (state == 2) base = hex(0xb8b0b4);
    double off = state == 1 ? 1.0 : 0.0;
    // When pressed, the top edge moves down by one and the height shrinks by one, so the bottom
    // stays at h - 1 and the button seems to sink. The label moves down by the same amount.
    panel(cr, 1, 1 + off, w - 2, h - 2 - off, h * 0.42, base, darken(base, 0.35), 1.6);
    Rgb white{1, 1, 1};
    Rgb ol = darken(base, 0.45);
    text(cr, label, lang, h * 0.5, w / 2, h / 2 + off, white, w - 10, &ol, 1.1);
}

void window(cairo_t* cr, double w, double h, Rgb base) {
    // Shadow first, so that the body covers most of it. It ends at h - 2, the body at h - 5 and
    // the 3-unit border adds 1.5, which leaves a strip of 1.5 units visible below.
    roundedRect(cr, 2, 4, w - 4, h - 6, 16);
    cairo_set_source_rgba(cr, 0.35, 0.05, 0.2, 0.3);
    cairo_fill(cr);
    roundedRect(cr, 2, 2, w - 5, h - 7, 16);
    setVGradient(cr, 0, h, kCream, base);
    cairo_fill_preserve(cr);
    setColor(cr, kPink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The dashed line runs 6 units inside the body on all four sides; for example, the right edges
    // are at w - 9 and w - 3.
    roundedRect(cr, 8, 8, w - 17, h - 19, 11);
    setColor(cr, kGold, 0.8);
    cairo_set_line_width(cr, 1.2);
    double dash[] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern is context state and nothing here saves it, so it must be reset or later
    // strokes would come out dashed.
    cairo_set_dash(cr, nullptr, 0, 0);
    sparkle(cr, 14, 14, 6, kGold);
    sparkle(cr, w - 16, h - 18, 5, kPink);
}

void speechBubble(cairo_t* cr, double w, double h, const std::string& label, int lang) {
    roundedRect(cr, 1.5, 1.5, w - 3, h - 9, 8);
    // The pointer starts half a unit above the body's lower edge at h - 7.5, so the two shapes
    // overlap, and its tip reaches h - 1.
    cairo_move_to(cr, w / 2 - 6, h - 8);
    cairo_line_to(cr, w / 2, h - 1);
    cairo_line_to(cr, w / 2 + 6, h - 8);
    cairo_close_path(cr);
    setColor(cr, hex(0xfffbe8));
    cairo_fill_preserve(cr);
    setColor(cr, kBerry);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The text is sized and centred on the body alone, leaving out the units at the bottom that
    // belong to the pointer.
    text(cr, label, lang, (h - 9) * 0.42, w / 2, (h - 8) / 2 + 1, kBerry, w - 8);
}

void titleBanner(cairo_t* cr, double w, double h, const std::string& label, int lang) {
    // A ribbon shape: both ends are notched 10 units inwards at mid-height.
    cairo_move_to(cr, 0, 4);
    cairo_line_to(cr, w, 4);
    cairo_line_to(cr, w - 10, h / 2);
    cairo_line_to(cr, w, h - 3);
    cairo_line_to(cr, 0, h - 3);
    cairo_line_to(cr, 10, h / 2);
    cairo_close_path(cr);
    setVGradient(cr, 0, h, hex(0xff9ac6), hex(0xd9467e));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x9a1f52));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rgb white{1, 1, 1}, ol = hex(0x9a1f52);
    // The 30 units taken off the width account for both notches plus 5 units on either side.
    text(cr, label, lang, h * 0.5, w / 2, h / 2, white, w - 30, &ol, 1.2);
}

// Scatters n white sparkles of varying size and opacity over the top-left w by h area. The fixed
// seed keeps a backdrop the same from run to run; callers pass a reduced h to keep sparkles off
// the lower part.
static void sparkleField(cairo_t* cr, double w, double h, uint64_t seed, int n) {
    Rng r(seed);
    for (int i = 0; i < n; ++i)
        sparkle(cr, r.range(0, w), r.range(0, h), r.range(1.5, 4.5), {1, 1, 1}, r.range(0.3, 0.9));
}

void officeBackground(cairo_t* cr, double w, double h) {
    // Walls and floor stretch to the real size, while the furniture is placed from this centred
    // origin and keeps its layout. At w = 568, ox is 44.
    double ox = (w - 480) / 2, oy = (h - 320) / 2; // the 480 x 320 design area
    setVGradient(cr, 0, h, hex(0xfde4ef), hex(0xf7c9dc));
    cairo_paint(cr);
    // wallpaper stripes
    setColor(cr, {1, 1, 1}, 0.35);
    // The stripes stop at 0.72h, where the floor begins. They are gathered in one path and filled
    // together after the loop.
    for (double x = 0; x < w; x += 24) {
        cairo_rectangle(cr, x, 0, 10, h * 0.72);
    }
    cairo_fill(cr);
    // a big window with a city skyline on the right
    double wx = ox + 300, wy = oy + 40;
    roundedRect(cr, wx, wy, 150, 120, 6);
    setVGradient(cr, wy, wy + 120, hex(0xa8d8ff), hex(0xfde2f0));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    setColor(cr, hex(0xc9b6e8), 0.8);
    // The modulo gives uneven roofs without random numbers: the extra heights are 0, 37, 34, 31,
    // 28, 25 and 22. The same value is taken off the top and added to the height, so the buildings
    // all end at wy + 120.
    for (int k = 0; k < 7; ++k) cairo_rectangle(cr, wx + 6 + k * 20, wy + 60 - (k * 37 % 40), 16, 60 + (k * 37 % 40));
    cairo_fill(cr);
    setColor(cr, {1, 1, 1});
    // The window bar is 4 wide from 73, centred on the 150-wide pane, and comes after the skyline
    // so that it passes in front.
    cairo_rectangle(cr, wx + 73, wy, 4, 120);
    cairo_fill(cr);
    // floor
    setVGradient(cr, h * 0.72, h, hex(0xe8b99a), hex(0xc98f70));
    cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
    cairo_fill(cr);
    // desk with the coffee cup where the steam rises (design point 225.5, 141)
    double cupX = ox + 240 - 14.5, cupY = oy + 320 - (160 - 19);
    setColor(cr, hex(0xffffff));
    roundedRect(cr, cupX - 90, cupY + 12, 180, 14, 4);
    cairo_fill(cr);
    setColor(cr, hex(0xf0a8c4));
    cairo_rectangle(cr, cupX - 80, cupY + 26, 10, 70);
    cairo_rectangle(cr, cupX + 70, cupY + 26, 10, 70);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff));
    // The cup is 12 tall and the desk top starts at cupY + 12, so it stands exactly on the desk.
    roundedRect(cr, cupX - 7, cupY, 14, 12, 3);
    cairo_fill_preserve(cr);
    setColor(cr, kBerry);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Half a circle from straight up to straight down through the right, which forms the handle.
    cairo_arc(cr, cupX + 8, cupY + 6, 3, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
    // plant and a clothes rail on the left
    setColor(cr, hex(0x6ab07a));
    for (int k = 0; k < 6; ++k) {
        // Odd leaves sit 10 units lower than even ones, and the pot is drawn after them.
        ellipsePath(cr, ox + 30 + k * 4, oy + 150 + (k % 2) * 10, 8, 20);
    }
    cairo_fill(cr);
    setColor(cr, hex(0xe59a6a));
    cairo_rectangle(cr, ox + 24, oy + 180, 30, 30);
    cairo_fill(cr);
    // a neon sign on the bare wall right of the desk: the model stands over the left side
    Rgb neon = hex(0xff4fa0);
    text(cr, "GLAMDRIFT", 1, 17, ox + 390, oy + 200, {1, 1, 1}, 0, &neon, 2.5);
    // Limited to the top 60% so that no sparkle is centred on the floor.
    sparkleField(cr, w, h * 0.6, 77, 20);
}

void roomBackground(cairo_t* cr, double w, double h) {
    setVGradient(cr, 0, h, hex(0xf9dbe8), hex(0xe9b8d8));
    cairo_paint(cr);
    // curtains
    for (int side : {0, 1}) {
        // Five strips of 10 at a pitch of 14 take up 66 units, so the left curtain covers 0 to 66
        // and the right one w - 70 to w - 4. The gaps read as folds.
        double x0 = side ? w - 70 : 0;
        for (int k = 0; k < 5; ++k) {
            setVGradient(cr, 0, h, hex(0xd94c8a), hex(0xa8246a));
            cairo_rectangle(cr, x0 + k * 14, 0, 10, h);
            cairo_fill(cr);
        }
    }
    // vanity mirror with bulbs on the left half
    double mx = w * 0.3, my = h * 0.42;
    ellipsePath(cr, mx, my, 80, 105);
    setColor(cr, hex(0xf2c14e));
    cairo_fill(cr);
    // The glass is 10 units smaller than the gold ellipse in both radii, which leaves an even rim.
    ellipsePath(cr, mx, my, 70, 95);
    setRadial(cr, mx - 20, my - 30, 120, hex(0xffffff), hex(0xcfe6f5));
    cairo_fill(cr);
    for (int k = 0; k < 12; ++k) {
        // Twelve bulbs 30 degrees apart, on an ellipse 6 units outside the rim. Each needs its own
        // gradient centred on itself, so they cannot share one fill.
        double a = k * 2 * M_PI / 12;
        setRadial(cr, mx + 86 * std::cos(a), my + 111 * std::sin(a), 7, hex(0xffffe0), hex(0xffd070), 1, 0.6);
        cairo_arc(cr, mx + 86 * std::cos(a), my + 111 * std::sin(a), 5.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // floor
    setVGradient(cr, h * 0.8, h, hex(0xf4d2e2), hex(0xd8a6c2));
    cairo_rectangle(cr, 0, h * 0.8, w, h * 0.2);
    cairo_fill(cr);
    sparkleField(cr, w, h, 99, 26);
}

void showBackground(cairo_t* cr, double w, double h) {
    setVGradient(cr, 0, h, hex(0x2a0f3a), hex(0x5a1a5a));
    cairo_paint(cr);
    // runway in perspective
    cairo_move_to(cr, w / 2 - 40, h * 0.32);
    cairo_line_to(cr, w / 2 + 40, h * 0.32);
    cairo_line_to(cr, w / 2 + 200, h);
    cairo_line_to(cr, w / 2 - 200, h);
    cairo_close_path(cr);
    setVGradient(cr, h * 0.3, h, hex(0xf6b8d6), hex(0xffffff));
    cairo_fill(cr);
    setColor(cr, hex(0xf2c14e), 0.8);
    cairo_set_line_width(cr, 2);
    // The fill used up the runway path, so the two long sides are traced again; the short ends
    // stay without a gold line.
    cairo_move_to(cr, w / 2 - 40, h * 0.32);
    cairo_line_to(cr, w / 2 - 200, h);
    cairo_move_to(cr, w / 2 + 40, h * 0.32);
    cairo_line_to(cr, w / 2 + 200, h);
    cairo_stroke(cr);
    // audience silhouettes
    Rng r(1234);
    for (int row = 0; row < 2; ++row)
        for (double x = 5; x < w; x += 22) {
            // The gap around the runway is 120 units to each side for the back row and 160 for the
            // front row. Skipped seats draw no random numbers, so changing the gap or the width
            // also alters the rows' jitter and flashes.
            if (std::fabs(x - w / 2) < 120 + row * 40) continue;
            // The second row stands 22 units lower and is drawn later, so it overlaps the first as
            // nearer people would.
            double y = h - 30 + row * 22 + r.range(-4, 4);
            setColor(cr, hex(0x140818), 0.9);
            cairo_arc(cr, x, y - 16, 7, 0, 2 * M_PI);
            cairo_fill(cr);
            roundedRect(cr, x - 10, y - 8, 20, 40, 8);
            cairo_fill(cr);
            if (r.below(4) == 0) sparkle(cr, x + 6, y - 26, 5, {1, 1, 1}, 0.9); // a camera flash
        }
    // stage backdrop with the logo
    roundedRect(cr, w / 2 - 110, h * 0.08, 220, 70, 10);
    setVGradient(cr, h * 0.08, h * 0.3, hex(0xff74b4), hex(0xb8336a));
    cairo_fill(cr);
    Rgb ol = hex(0x701040);
    text(cr, "GLAMDRIFT", 1, 26, w / 2, h * 0.08 + 35, {1, 1, 1}, 0, &ol, 2);
    sparkleField(cr, w, h * 0.5, 4321, 40);
}

void galleryBackground(cairo_t* cr, double w, double h) {
    setVGradient(cr, 0, h, hex(0xfff1e6), hex(0xf6d5c0));
    cairo_paint(cr);
    setColor(cr, hex(0xe8b89a), 0.35);
    for (double x = 0; x < w; x += 30) {
        cairo_rectangle(cr, x, 0, 2, h * 0.78);
    }
    cairo_fill(cr);
    setColor(cr, hex(0xc98f70));
    cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
    cairo_fill(cr);
    setColor(cr, hex(0xffffff), 0.6);
    // A pale 4-unit strip over the top of the floor acts as a skirting line.
    cairo_rectangle(cr, 0, h * 0.78, w, 4);
    cairo_fill(cr);
    // two picture lights above the frames
    for (double fx : {w / 2 - 110, w / 2 + 110}) {
        // The glow fades to zero opacity at radius 110, the same radius as the circle below, so no
        // edge shows. The two glows just meet at w / 2.
        setRadial(cr, fx, h * 0.12, 110, hex(0xffffff), hex(0xfff1e6), 0.9, 0.0);
        cairo_arc(cr, fx, h * 0.12, 110, 0, 2 * M_PI);
        cairo_fill(cr);
        setColor(cr, hex(0xd4a24a));
        roundedRect(cr, fx - 20, h * 0.1, 40, 6, 3);
        cairo_fill(cr);
    }
}

void titleBackground(cairo_t* cr, double w, double h) {
    setRadial(cr, w / 2, h * 0.45, w * 0.7, hex(0xffd6ea), hex(0xe25b9a));
    cairo_paint(cr);
    for (int k = 0; k < 16; ++k) { // light rays
        double a = k * M_PI / 8;
        // Sixteen wedges, one each 22.5 degrees and about 9 degrees wide, meet at the centre of
        // the background gradient. Their length of 600 is fixed, so on a canvas much wider than
        // 1200 their ends would come into view.
        cairo_move_to(cr, w / 2, h * 0.45);
        cairo_line_to(cr, w / 2 + 600 * std::cos(a), h * 0.45 + 600 * std::sin(a));
        cairo_line_to(cr, w / 2 + 600 * std::cos(a + 0.16), h * 0.45 + 600 * std::sin(a + 0.16));
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_fill(cr);
    // silhouettes of two models either side
    for (int side : {-1, 1}) {
        double x = w / 2 + side * 190;
        // Translucent, so head and gown are filled separately and should not overlap, or the
        // overlap would be darker. At h = 320 the head ends at 110 and the gown starts at about
        // 115.
        setColor(cr, hex(0x8a1f5a), 0.55);
        cairo_arc(cr, x, h * 0.3, 14, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, x - 10, h * 0.36);
        cairo_line_to(cr, x + 10, h * 0.36);
        cairo_line_to(cr, x + 40, h * 0.95);
        cairo_line_to(cr, x - 40, h * 0.95);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    sparkleField(cr, w, h, 2024, 60);
}

// Frame 0 draws the full lettering. Other frames draw sparkles alone, without letters, so they
// only make sense laid over frame 0.
void logo(cairo_t* cr, double w, double h, int frame) {
    Rgb ol = hex(0x9a1f52);
    if (frame == 0) {
        Rgb glow = hex(0xffffff);
        // The glow is the same text at the same place with a wide white outline, so it must come
        // before the pink lettering that covers its middle.
        text(cr, "Glamdrift", 1, h * 0.5, w / 2, h * 0.45, glow, w - 10, &glow, 5);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        (void)g;
        cairo_pattern_destroy(g);
        Rgb pink = hex(0xf0478a);
        text(cr, "Glamdrift", 1, h * 0.5, w / 2, h * 0.45, pink, w - 10, &ol, 1.6);
        text(cr, "FASHION MODEL AGENCY", 1, h * 0.13, w / 2, h * 0.82, hex(0x9a1f52), w - 40);
        return;
    }
    // the two flicker frames add sparkles over the letters
    Rng r(static_cast<uint64_t>(frame) * 7919);
    for (int i = 0; i < 9; ++i)
        sparkle(cr, r.range(w * 0.1, w * 0.9), r.range(h * 0.15, h * 0.75), r.range(4, 9),
                frame == 1 ? Rgb{1, 1, 1} : hex(0xfff0a0), 0.95);
}

} // namespace artgen

// Screens, panels, buttons and icons.
#pragma once

#include "draw.h"

#include <string>

namespace artgen {

// No enumerator has an explicit value, so they count from 0 in this order: Coin is 0, Level is 35.
// An icon inserted in the middle renumbers those after it, which matters wherever the number
// itself is used.
enum class Icon {
    Coin,
    Diamond,
    Heart,
    Star,
    Exp,
    Camera,
    Home,
    Mail,
    Save,
    Back,
    Music,
    Speaker,
    ZoomIn,
    ZoomOut,
    Dress,
    Jewel,
    Mask,
    Shoes,
    Glasses,
    Bag,
    Hat,
    Veil,
    Bouquet,
    Makeup,
    Frame,
    Jeans,
    Punk,
    Models,
    Quest,
    Picture,
    Award,
    Contest,
    Rotate,
    Cancel,
    Shutter,
    Level
};

// The default tint has a red of -1, which lies outside the 0 to 1 colour range, so it can't be
// confused with a real colour, black included.
void icon(cairo_t* cr, Icon which, double cx, double cy, double size, Rgb tint = {-1, 0, 0});

// A lettered button; state 0 up, 1 down (pressed), 2 disabled.
void button(cairo_t* cr, double w, double h, const std::string& label, int lang, int state,
            Rgb base = {0.96, 0.45, 0.66});
void window(cairo_t* cr, double w, double h, Rgb base = {1.0, 0.86, 0.92});
// Takes no state or base colour, unlike a button, so a caller varies only size, text and language.
void speechBubble(cairo_t* cr, double w, double h, const std::string& label, int lang);
void titleBanner(cairo_t* cr, double w, double h, const std::string& label, int lang);

// Full-screen pictures, drawn into a 570 x 360 point canvas.
void officeBackground(cairo_t* cr, double w, double h);
void roomBackground(cairo_t* cr, double w, double h);
void showBackground(cairo_t* cr, double w, double h);
void galleryBackground(cairo_t* cr, double w, double h);
void titleBackground(cairo_t* cr, double w, double h);
void logo(cairo_t* cr, double w, double h, int frame);

} // namespace artgen

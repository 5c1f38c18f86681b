// The picture vocabulary of the game: models, garments and accessories drawn in model
// space (origin at the body's bottom-left corner, y up, points), and the UI pieces.
#pragma once

#include "draw.h"

#include <string>
#include <vector>

namespace artgen {

struct Pt {
    double x, y;
};

// A smooth closed (or open) curve through the points (Catmull-Rom).
void smoothPath(cairo_t* cr, const std::vector<Pt>& pts, bool closed = true);
std::vector<Pt> mirrored(const std::vector<Pt>& pts); // about the body's centre line x = 130

// Maps model space onto an image of w x h points whose centre sits at (cx, cy) in model
// space: the sprite placed by its centre at (cx, cy) shows the drawing where it was drawn.
void modelSpace(cairo_t* cr, double cx, double cy, double w, double h);

constexpr int kModels = 24;

struct ModelLook {
    Rgb skin, hair, eyes, lips, brows, underwear, cheeks;
    int hairStyle;   // the standard hair of the model
    int outfitStyle; // the standard clothes
    Rgb outfit, outfit2;
    double jaw; // face width factor
};
ModelLook modelLook(int model);

void drawBody(cairo_t* cr, int model);
void drawEyes(cairo_t* cr, int model, int item);
void drawEyebrows(cairo_t* cr, int model, int item);
void drawLips(cairo_t* cr, int model, int item);
void drawStandardHair(cairo_t* cr, int model);
void drawStandardClothes(cairo_t* cr, int model);

struct HairStyle {
    Rgb color;
    double length; // lowest y of the hair
    double volume; // extra width
    int bangs;     // 0 none, 1 side swept, 2 full fringe, 3 centre part
    int updo;      // 0 none, 1 top bun, 2 ponytail, 3 twin tails, 4 mohawk, 5 braid
    double wave;   // amplitude of the waves at the ends
    int ornament;  // 0 none, 1 flower, 2 bow, 3 pearls
    Rgb ornamentColor;
};
void drawHair(cairo_t* cr, const HairStyle& s);
HairStyle hairForModel(int model);

// A catalog item image: family ("masquerade", "ball", "jeans", "hip", "punk", "wedding"),
// part word, index inside its run.
struct ItemRef {
    std::string family;
    std::string part; // dress, upclo, upperclo, downclo, hair, earring, necklace, bracelet,
                      // shoes, crown, mask, hat, bag, bouquet, gloves, veil, sunglasses, socks,
                      // corsage (the wedding bracelets named after bouquets)
    int index;
    bool veilFront = false;
};

struct Box {
    double cx, cy, w, h; // model space: centre and size in points
};
Box itemCanvas(const ItemRef& item); // where the image sits (its centre is the slot position)
Box itemFocus(const ItemRef& item);  // the part of model space a thumbnail shows
void drawItem(cairo_t* cr, const ItemRef& item);
// A thumbnail's view of shoes: one shoe from the side in a 100 x 80 frame, y up, ground at 0.
void drawShoeThumb(cairo_t* cr, const ItemRef& item);

// Makeup thumbnails and sticks. kind: 0 eyes, 1 eyebrows, 2 lips.
Rgb makeupColor(int kind, int item);
void drawMakeupThumb(cairo_t* cr, int kind, int item, double w, double h);
void drawMakeupStick(cairo_t* cr, int kind, int item, double w, double h);

// Thumbnail frame around a picture; the bottom strip stays free for the price tag.
void thumbBackground(cairo_t* cr, double w, double h, Rgb tint);

} // namespace artgen

/*
 * Builds the list of assets the tool can make, one job per file name, and answers lookups on it.
 * The add functions fill a Registry section by section; each entry pairs a file's facts (kind,
 * size or length) with a closure that draws the image or makes the bytes later, so building the
 * list draws and synthesizes nothing. Because the closures run long after the add functions have
 * returned, they hold their data by value. The finished list is built once, on the first call of
 * jobs(), and never changes afterwards. findJob, manifest and findAsset are all derived from it,
 * so they agree on names and order.
 */
#include "jobs.h"

#include "art.h"
#include "sound.h"
#include "ui_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace artgen {

namespace {

using DrawFn = std::function<void(cairo_t*, double w, double h)>;

// One caption in three languages. The language number 0, 1, 2 used here is the same one that
// lettered and guide loop over and hand on to the drawing code.
struct L3 {
    std::string kr, en, jp;
    // 0 gives Korean, 2 Japanese, and any other number English, so an odd value still yields text.
    // The reference is into this object and must not outlive it.
    [[nodiscard]] const std::string& in(int lang) const { return lang == 0 ? kr : (lang == 2 ? jp : en); }
};

// Collects jobs in the order they are added; that order becomes the order of jobs() and
// manifest(). Names are not checked for duplicates here: both jobs would be kept, and findJob
// would return the first.
class Registry {
public:
    // build() moves this out at the end, so the registry is of no use after that.
    std::vector<Job> jobs;
    // Copied into each job as it is added, so it has to be set before the add function of a
    // section runs.
    std::string section; // given to every job added from now on

    // Sizes come in points and are stored in pixels at two per point, rounded to the nearest. A
    // 260 x 780 body becomes 520 x 1560, and a height of 0.5 points still gives one pixel row.
    void image(const std::string& name, double wPt, double hPt, DrawFn fn) {
        Job j;
        j.info = {name, AssetKind::Image, static_cast<int>(std::lround(wPt * 2)),
                  static_cast<int>(std::lround(hPt * 2)), 0};
        // The closure receives the size in points as it was passed in, not the rounded pixel size,
        // so layout code works in the same units as the numbers in the add functions.
        j.draw = [fn, wPt, hPt](cairo_t* cr) { fn(cr, wPt, hPt); };
        // The pixel count is the cost of an image. One operand is made a double so the product is
        // not computed in int. A full 570 x 360 screen counts 1140 x 720 = 820800.
        j.cost = j.info.width * static_cast<double>(j.info.height);
        j.section = section;
        // The job holds strings and closures, so it is moved into the list instead of copied.
        jobs.push_back(std::move(j));
    }
    // English base name, "_kr" and "_jp" before ".png".
    void lettered(const std::string& base, double w, double h, const L3& t,
                  std::function<void(cairo_t*, double, double, const std::string&, int)> fn) {
        // The order must match L3::in: index 0 Korean, 1 English, 2 Japanese. English has the
        // empty suffix, so the plain name is the English picture.
        const char* suffix[] = {"_kr", "", "_jp"};
        // One call makes three jobs: "button_back_up" gives button_back_up_kr.png,
        // button_back_up.png and button_back_up_jp.png. Each closure keeps its own copy of fn and
        // of the texts, since the arguments are gone when it is run.
        for (int lang = 0; lang < 3; ++lang)
            image(base + suffix[lang] + ".png", w, h,
                  [fn, t, lang](cairo_t* cr, double ww, double hh) { fn(cr, ww, hh, t.in(lang), lang); });
    }
    // Guide pictures: Korean without a suffix, English "_en", Japanese "_jp".
    void guide(const std::string& krName, const std::string& base, double w, double h, const L3& t) {
        // The Korean name is passed complete with ".png" because it need not follow from base:
        // button_level_guide.png goes with main_button_level_guide_en.png and
        // main_button_level_guide_jp.png.
        const std::string names[] = {krName, base + "_en.png", base + "_jp.png"};
        // Same language order as in L3::in, so names[lang] and t.in(lang) belong together.
        for (int lang = 0; lang < 3; ++lang)
            image(names[lang], w, h,
                  [t, lang](cairo_t* cr, double ww, double hh) { speechBubble(cr, ww, hh, t.in(lang), lang); });
    }
    // Adds a job that yields bytes. Its width and height are 0 and its draw closure stays empty,
    // the reverse of image(), which sets draw and leaves bytes empty. The cost is given by the
    // caller because there is no pixel count to take it from.
    void file(const std::string& name, AssetKind kind, double seconds, std::function<std::vector<unsigned char>()> fn,
              double cost) {
        Job j;
        j.info = {name, kind, 0, 0, seconds};
        j.bytes = std::move(fn);
        j.cost = cost;
        j.section = section;
        jobs.push_back(std::move(j));
    }
};

// ---- items ------------------------------------------------------------------------------

Rgb familyTint(const std::string& f) {
    // Compares the exact family names used by addItems, so a new family needs a line here to get a
    // colour of its own.
    if (f == "masquerade") return hex(0xb07ad8);
    if (f == "ball") return hex(0xf59ac4);
    if (f == "jeans") return hex(0x7fa8dc);
    if (f == "hip") return hex(0xf5b942);
    if (f == "punk") return hex(0x9a7aa8);
    // Families without a line above end here; of those that addItems registers, this is the
    // wedding family.
    return hex(0xe8c8d8);
}

// Draws the item over its whole canvas. addItem takes the picture's size from the same itemCanvas
// call, so one model unit is one point and the item sits in the picture just where it sits on the
// canvas.
void drawItemImage(cairo_t* cr, const ItemRef& it) {
    Box b = itemCanvas(it);
    modelSpace(cr, b.cx, b.cy, b.w, b.h);
    drawItem(cr, it);
}

// Items worn as a pair show one piece in the thumbnail, larger.
bool showOneOfPair(const ItemRef& it) {
    // Earrings and gloves always count as pairs. Of the bracelets, those with index 2, 5, 8 and so
    // on are shown whole, while 0, 1, 3, 4 and the like show one piece.
    return it.part == "earring" || it.part == "gloves" || (it.part == "bracelet" && it.index % 3 != 2);
}

// Model-space box around what an item draws, found on a coarse raster of its canvas (the
// drawing may paint groups whose vector extents are unbounded).
Box inkBox(const ItemRef& it, bool onePiece) {
    // The search covers the item's canvas, so the result cannot reach further than about one
    // raster pixel beyond it.
    const Box c = itemCanvas(it);
    // Half scale: one raster pixel covers 2 x 2 model units, a quarter of the pixels to scan, at
    // the price of edges that are exact only to about two units.
    const double k = 0.5;
    // Rounded up, so a part pixel at the right or bottom edge of the canvas is still scanned.
    const int w = static_cast<int>(std::ceil(c.w * k)), h = static_cast<int>(std::ceil(c.h * k));
    // A new cairo image surface starts out fully transparent, so whatever alpha is found later
    // comes from the item.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    // This scale has to come before modelSpace, which then works in model units as it does for the
    // full picture.
    cairo_scale(cr, k, k);
    modelSpace(cr, c.cx, c.cy, c.w, c.h);
    if (onePiece) {
        // Keeps what lies right of x = 130, the middle of the 260 wide body picture, which leaves
        // one piece of a pair. The height of 3000 is simply more than a figure needs. drawThumb
        // uses the same rectangle; if the two differ, the box no longer fits what is drawn.
        cairo_rectangle(cr, 130, -1000, 1000, 3000);
        cairo_clip(cr);
    }
    drawItem(cr, it);
    cairo_destroy(cr);
    // Cairo may hold back drawing, so the surface must be flushed before its pixels are read
    // directly.
    cairo_surface_flush(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    // The stride is in bytes and may exceed w * 4, so rows are stepped on the byte pointer and
    // only then read as 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(s);
    // The limits start inside out, so the first inked pixel sets all four. If there is none, x1
    // stays at -1.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    // ARGB32 pixels are native 32-bit values with alpha in the top byte, hence the shift by 24. An
    // alpha of 8 or less out of 255 is ignored, so faint soft edges do not widen the box.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((reinterpret_cast<const uint32_t*>(px + y * stride)[x] >> 24) > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // px points into the surface, so this has to wait until the scan is done.
    cairo_surface_destroy(s);
    // Nothing was drawn: the whole canvas is returned, which spares drawThumb a box with a
    // negative size.
    if (x1 < 0) return c;
    // Pixel columns back to model x. The + 1 takes in the last inked column: with cx = 130, c.w =
    // 260, x0 = 10 and x1 = 19, left is 0 + 20 = 20 and right is 0 + 40 = 40.
    const double left = c.cx - c.w / 2 + x0 / k, right = c.cx - c.w / 2 + (x1 + 1) / k;
    // Rows count down while model y goes up, so row numbers are subtracted from the upper edge.
    // With cy = 390, c.h = 780, y0 = 0 and y1 = 9, top is 780 and bottom is 760.
    const double top = c.cy + c.h / 2 - y0 / k, bottom = c.cy + c.h / 2 - (y1 + 1) / k;
    // A Box is a centre and a size. One inked pixel already gives a size of 2 x 2, so drawThumb
    // can divide by the width and height.
    return {(left + right) / 2, (top + bottom) / 2, right - left, top - bottom};
}

// Draws the background, then the item clipped to a rounded picture area. Shoes have their own
// drawing and leave early. The other parts go through three steps: find the box to show, choose a
// scale and centre for it, then paint a faint body with the item over it.
void drawThumb(cairo_t* cr, const ItemRef& it, double w, double h) {
    thumbBackground(cr, w, h, familyTint(it.family));
    // The picture area keeps 5 points free on each side and 18 more at the bottom. A 72 x 82
    // thumbnail leaves 62 x 54 for the picture, a 72 x 60 one leaves 62 x 32.
    const double px = 5, py = 5, pw = w - 10, ph = h - 10 - 18;
    if (it.part == "shoes") {
        // one shoe from the side, standing on the bottom of the picture
        cairo_save(cr);
        roundedRect(cr, px, py, pw, ph, 5);
        // The clip lasts until the matching restore, so nothing drawn in between can spill onto
        // the background.
        cairo_clip(cr);
        if (it.family == "wedding") {
            setVGradient(cr, py, py + ph, hex(0xe7c9dc), hex(0xc99ab8));
            cairo_paint(cr);
        }
        // Fits a box of 100 x 80 units with some margin. In a 62 x 54 area this is min(54 / 100,
        // 48 / 80) = 0.54.
        const double k = std::min((pw - 8) / 100, (ph - 6) / 80);
        // Puts the box's lower left corner so that the box is centred. With k = 0.54 it is 43.2
        // high in the 48 available, so 2.4 points of the spare 4.8 go below it.
        cairo_translate(cr, px + pw / 2 - 50 * k, py + ph - 3 - (ph - 6 - 80 * k) / 2);
        // The negative y scale turns the y axis upwards, as the model drawings expect.
        cairo_scale(cr, k, -k);
        drawShoeThumb(cr, it);
        cairo_restore(cr);
        return;
    }
    // onePiece is used twice, for measuring in inkBox and for clipping before the item is drawn,
    // so both see the same piece.
    const bool hair = it.part == "hair", onePiece = showOneOfPair(it);
    // hair reads best on a head; everything else fills the picture with the item
    Box f = hair ? itemFocus(it) : inkBox(it, onePiece);
    // Hair fills the area right to its edge. Other items keep 3 points free at the sides and 2
    // above and below, and are enlarged at most 2.5 times so a tiny piece does not become huge. A
    // 200 x 100 box in a 62 x 54 area gets min(0.28, 0.5) = 0.28.
    double k = hair ? std::min(pw / f.w, ph / f.h) : std::min({(pw - 6) / f.w, (ph - 4) / f.h, 2.5});
    double cy = f.cy;
    // Items that would cover less than 40% of the width are scaled up by width instead. One 20
    // wide and 200 high would be drawn at 0.25, only 5 points wide; the limit is 24.8, so it gets
    // 24.8 / 20 = 1.24.
    if (!hair && f.w * k < 0.4 * pw) {
        // a long narrow piece: show its telling end, cut the rest
        k = std::min(0.4 * pw / f.w, 2.5);
        // How many model units of height fit at the new scale: in the example 50 / 1.24, about 40
        // of the item's 200.
        const double shown = (ph - 4) / k;
        const bool lowEnd = it.part == "shoes" || it.part == "socks" || it.part == "gloves" || it.part == "necklace";
        // If the item is taller than that, the centre moves so that the chosen end lies at the
        // edge of the view: the low end for the parts listed above, the top for the others. A
        // small item that fits whole keeps its own centre.
        if (shown < f.h) cy = lowEnd ? f.cy - f.h / 2 + shown / 2 : f.cy + f.h / 2 - shown / 2;
    }
    // This save covers the clip, the transform and, further down, the one-piece clip. The restore
    // at the end undoes them together.
    cairo_save(cr);
    roundedRect(cr, px, py, pw, ph, 5);
    cairo_clip(cr);
    if (it.family == "wedding") {
        // white satin and tulle need a darker ground to show
        setVGradient(cr, py, py + ph, hex(0xe7c9dc), hex(0xc99ab8));
        cairo_paint(cr);
    }
    // Read from the last call to the first: the chosen centre (f.cx, cy) moves to the origin, is
    // scaled with y turned up, and lands in the middle of the picture area.
    cairo_translate(cr, px + pw / 2, py + ph / 2);
    cairo_scale(cr, k, -k);
    cairo_translate(cr, -f.cx, -cy);
    // a faint figure behind the item shows where it is worn
    cairo_push_group(cr);
    // The body is drawn into a group and painted once with one alpha. Drawn straight onto the
    // picture with a low alpha, its overlapping parts would show through each other. Body number 2
    // stands behind the items whatever the family.
    drawBody(cr, 2);
    cairo_pop_group_to_source(cr);
    // jewellery shows on skin; garments keep the figure faint
    const bool jewel = it.part == "necklace" || it.part == "earring" || it.part == "bracelet" || it.part == "corsage";
    // Hair gets the stronger figure as well, since it is shown on a head.
    cairo_paint_with_alpha(cr, hair || jewel ? 0.6 : 0.2);
    if (onePiece) {
        // Set only after the figure is painted, so the body stays whole and just the item is cut
        // to one piece. It must stay the same rectangle as in inkBox.
        cairo_rectangle(cr, 130, -1000, 1000, 3000);
        cairo_clip(cr);
    }
    drawItem(cr, it);
    cairo_restore(cr);
}

// Registers two pictures for an item: the one worn on the model, as large as the item's canvas,
// and a "_sub" thumbnail. front goes into the ItemRef for the drawing code; threeRow only picks
// the height of the thumbnail.
void addItem(Registry& r, const std::string& family, const std::string& part, int index, const std::string& name,
             bool front, bool threeRow) {
    // The closures below copy this ItemRef, so both jobs carry everything needed to draw the item.
    ItemRef it{family, part, index, front};
    r.image(name + ".png", itemCanvas(it).w, itemCanvas(it).h,
            [it](cairo_t* cr, double, double) { drawItemImage(cr, it); });
    // The selection outlines bg_3_selectline.png and bg_3_selectline_s.png in addScreens are 6
    // points larger than these two sizes, so a change here needs one there too.
    double th = threeRow ? 60 : 82;
    r.image(name + "_sub.png", 72, th, [it](cairo_t* cr, double w, double h) { drawThumb(cr, it, w, h); });
}

// Adds items 0 to count - 1 named family_part_index: a count of 11 for "ball" and "dress" gives
// ball_dress_0 to ball_dress_10, each with its "_sub". word replaces the part in the file name
// only; the ItemRef still gets the real part. front is false for the whole run.
void addRun(Registry& r, const std::string& family, const std::string& part, int count, bool threeRow,
            const std::string& word = "") {
    for (int i = 0; i < count; ++i)
        addItem(r, family, part, i, family + "_" + (word.empty() ? part : word) + "_" + std::to_string(i), false,
                threeRow);
}

// The counts decide which file names exist. Raising one adds names at the end of its run, and
// lowering one makes findJob return null for the names dropped.
void addItems(Registry& r) {
    // These names have no underscore before the number (masquerade_dress0), so they cannot come
    // from addRun.
    for (int i = 0; i < 8; ++i)
        addItem(r, "masquerade", "dress", i, "masquerade_dress" + std::to_string(i), false, false);
    addRun(r, "ball", "dress", 11, false);
    addRun(r, "masquerade", "earring", 8, true);
    addRun(r, "ball", "earring", 7, true);
    addRun(r, "masquerade", "hair", 8, false);
    addRun(r, "ball", "hair", 9, false);
    addRun(r, "masquerade", "mask", 9, false);
    addRun(r, "masquerade", "necklace", 8, true);
    addRun(r, "ball", "necklace", 8, true);
    addRun(r, "ball", "bracelet", 4, true);
    addRun(r, "ball", "crown", 10, false);
    addRun(r, "masquerade", "shoes", 8, false);
    addRun(r, "ball", "shoes", 11, false);

    // One row of the tables below: a part, how many items it has, and whether its thumbnails use
    // the lower size.
    struct Run {
        const char* part;
        int count;
        bool threeRow;
    };
    // The part string goes both into the file name and into the ItemRef, so it has to be spelled
    // the way the drawing code compares it.
    const Run jeans[] = {{"bag", 11, false},  {"bracelet", 9, true},  {"downclo", 16, true}, {"earring", 10, true},
                         {"hair", 10, false}, {"necklace", 10, true}, {"shoes", 14, false},  {"sunglasses", 10, false},
                         {"upclo", 16, true}, {"upperclo", 12, true}};
    const Run hip[] = {{"bag", 12, false},   {"bracelet", 9, true},     {"downclo", 14, true},  {"earring", 10, true},
                       {"hair", 12, false},  {"hat", 11, false},        {"necklace", 13, true}, {"shoes", 16, false},
                       {"socks", 10, false}, {"sunglasses", 10, false}, {"upclo", 14, true},    {"upperclo", 14, true}};
    const Run punk[] = {{"bag", 11, false},  {"bracelet", 9, true},     {"downclo", 15, true},  {"earring", 10, true},
                        {"hair", 12, false}, {"hat", 7, false},         {"necklace", 13, true}, {"shoes", 16, false},
                        {"socks", 9, false}, {"sunglasses", 10, false}, {"upclo", 16, true},    {"upperclo", 15, true}};
    for (auto& x : jeans) addRun(r, "jeans", x.part, x.count, x.threeRow);
    for (auto& x : hip) addRun(r, "hip", x.part, x.count, x.threeRow);
    for (auto& x : punk) addRun(r, "punk", x.part, x.count, x.threeRow);

    addRun(r, "wedding", "bouquet", 9, false);
    // The numbers carry on after the nine bouquets 0 to 8, so no name is used twice. The corsage
    // receives the same index, 9 to 12, not one counted from 0.
    for (int i = 9; i <= 12; ++i) // the catalog's wedding bracelets carry bouquet names
        addItem(r, "wedding", "corsage", i, "wedding_bouquet_" + std::to_string(i), false, true);
    addRun(r, "wedding", "bracelet", 4, true);
    addRun(r, "wedding", "crown", 9, false);
    addRun(r, "wedding", "dress", 14, false);
    addRun(r, "wedding", "earring", 13, true);
    addRun(r, "wedding", "gloves", 4, false);
    addRun(r, "wedding", "hair", 14, false);
    addRun(r, "wedding", "necklace", 7, true);
    addRun(r, "wedding", "shoes", 13, false);
    // File name endings, listed by veil index. The number in front must equal the position in the
    // table, because the ItemRef is given i while the name is taken from here.
    const char* veils[] = {"0_b", "1_b", "2_b", "3_f", "4_f", "5_b", "6_b", "7_f", "8_f", "9_f", "10_f"};
    for (int i = 0; i < 11; ++i) {
        std::string v = veils[i];
        // The last letter sets the front flag: veils 3, 4, 7, 8, 9 and 10 end in f and pass true,
        // the others false.
        addItem(r, "wedding", "veil", i, "wedding_veil_" + v, v.back() == 'f', false);
    }
}

// ---- models -----------------------------------------------------------------------------

void addModels(Registry& r) {
    // For each model this adds the body, six variants each of eyes, eyebrows and lips, the hair,
    // the clothes and two small pictures for the popups.
    for (int m = 0; m < kModels; ++m) {
        std::string g = "guest" + std::to_string(m);
        // The other pictures of a model are cut from the same space as this one. Centred on (130,
        // 390) at one unit per point, the body picture covers x 0 to 260 and y 0 to 780.
        r.image(g + "_body.png", 260, 780, [m](cairo_t* cr, double w, double h) {
            modelSpace(cr, 130, 390, w, h);
            drawBody(cr, m);
        });
        // Variant 0 is the one used in the standard look below. addMakeup lists six names per kind
        // in the same numbering, so the two counts go together.
        for (int i = 0; i < 6; ++i) {
            r.image(g + "_eyes" + std::to_string(i) + ".png", 64, 24, [m, i](cairo_t* cr, double w, double h) {
                // The window is centred on (129, 717.5) and 64 x 24 large, so it covers x 97 to
                // 161 and y 705.5 to 729.5 of the body. Laid over the body at that centre the
                // piece lines up; moving the centre here shifts it against the face.
                modelSpace(cr, 129, 717.5, w, h);
                drawEyes(cr, m, i);
            });
            r.image(g + "_eyebrows" + std::to_string(i) + ".png", 62, 14, [m, i](cairo_t* cr, double w, double h) {
                // Covers x 98.5 to 160.5 and y 716 to 730, which overlaps the window of the eyes.
                modelSpace(cr, 129.5, 723, w, h);
                drawEyebrows(cr, m, i);
            });
            r.image(g + "_lips" + std::to_string(i) + ".png", 34, 16, [m, i](cairo_t* cr, double w, double h) {
                // Covers x 112.5 to 146.5 and y 683.5 to 699.5.
                modelSpace(cr, 129.5, 691.5, w, h);
                drawLips(cr, m, i);
            });
        }
        r.image(g + "_hair.png", 150, 264, [m](cairo_t* cr, double w, double h) {
            // Covers x 56.5 to 206.5 and y 516.5 to 780.5, half a unit above the top of the body
            // picture.
            modelSpace(cr, 131.5, 648.5, w, h);
            drawStandardHair(cr, m);
        });
        r.image(g + "_clothes.png", 262, 620, [m](cairo_t* cr, double w, double h) {
            // Covers x -52.5 to 209.5 and y 32 to 652, so it reaches past the left side of the
            // body picture.
            modelSpace(cr, 78.5, 342, w, h);
            drawStandardClothes(cr, m);
        });
        // The order is the stacking: clothes over the body, the face parts next, and the hair last
        // so that it falls over face and shoulders. The two popup pictures share this by each
        // keeping a copy.
        auto standardLook = [m](cairo_t* cr) {
            drawBody(cr, m);
            drawStandardClothes(cr, m);
            drawEyes(cr, m, 0);
            drawEyebrows(cr, m, 0);
            drawLips(cr, m, 0);
            drawStandardHair(cr, m);
        };
        r.image("pop_model_sub_" + std::to_string(m) + ".png", 100, 150,
                [standardLook](cairo_t* cr, double w, double h) {
                    // upper body, transparent around the figure (the game tints it into a silhouette)
                    double k = h / 330;
                    // The model point (130, 790) goes to the top centre, and 330 units fill the
                    // height. At h = 150 the scale is about 0.45, so the picture shows y 790 down
                    // to 460.
                    cairo_translate(cr, w / 2, 0);
                    cairo_scale(cr, k, -k);
                    cairo_translate(cr, -130, -790);
                    standardLook(cr);
                });
        r.image("pop_model_sub_" + std::to_string(m) + "_c.png", 40, 40,
                [standardLook, m](cairo_t* cr, double w, double h) {
                    // A disc of radius 18.5 in a 40 point picture. The 2 point ring drawn at the
                    // end reaches out to 19.5, so it is not cut at the border.
                    cairo_arc(cr, w / 2, h / 2, w / 2 - 1.5, 0, 2 * M_PI);
                    setVGradient(cr, 0, h, hex(0xffe3f0), lighten(modelLook(m).outfit, 0.4));
                    // The path is kept because the clip a few lines on uses the same circle.
                    cairo_fill_preserve(cr);
                    cairo_save(cr);
                    cairo_clip(cr);
                    // 80 model units fill the width of 40 points, a scale of 0.5 around the point
                    // (130, 706), which frames the head from y 666 to 746.
                    double k = w / 80;
                    cairo_translate(cr, w / 2, h / 2);
                    cairo_scale(cr, k, -k);
                    cairo_translate(cr, -130, -706);
                    standardLook(cr);
                    cairo_restore(cr);
                    // cairo_clip used up the first circle, so it is set again. It comes after the
                    // restore, because inside the clip the outer half of the ring would be
                    // missing.
                    cairo_arc(cr, w / 2, h / 2, w / 2 - 1.5, 0, 2 * M_PI);
                    setColor(cr, hex(0xf472a8));
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                });
    }
    // Has the size of the body picture, so the two can be laid on each other. Only the top 200
    // points are painted; below them it stays transparent.
    r.image("guestmask.png", 260, 780, [](cairo_t* cr, double w, double h) {
        // opaque over head and shoulders (the top of the render), soft towards the chest
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 200);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        // Opaque down to 0.85 x 200 = 170 points, then fading to nothing at 200.
        cairo_pattern_add_color_stop_rgba(g, 0.85, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        // The context holds its own reference to the pattern once it is the source, so ours can be
        // dropped before the fill.
        cairo_pattern_destroy(g);
        cairo_rectangle(cr, 0, 0, w, 200);
        cairo_fill(cr);
        (void)h;
    });
    // The closure draws nothing, so this comes out as 2 x 2 transparent pixels.
    r.image("null.png", 1, 1, [](cairo_t*, double, double) {});
}

// ---- makeup -----------------------------------------------------------------------------

void addMakeup(Registry& r) {
    // These words become part of the file names, so their spelling has to stay as it is: findJob
    // matches names exactly.
    const char* eyes[] = {"defult", "black", "green", "violet", "yellow", "blue"};
    const char* brows[] = {"defult", "black", "brown", "redbrown", "darkyelleow", "yelleow"};
    const char* lips[] = {"defult", "orange", "darkred", "red", "pink", "violet"};
    // names and kinds are read with the same k, 0 eyes, 1 eyebrows, 2 lips, and that number also
    // tells the drawing functions which kind to draw. The three orders must stay in step.
    const char** names[] = {eyes, brows, lips};
    const char* kinds[] = {"eyes", "eyebrows", "lips"};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 6; ++i)
            r.image(std::string("makeup_") + kinds[k] + "_" + names[k][i] + "_s.png", 72, 60,
                    [k, i](cairo_t* cr, double w, double h) { drawMakeupThumb(cr, k, i, w, h); });
        // Sticks start at 1 because variant 0, the first name in each list, has none. So
        // makeup_eyes_black_s.png and makeup_eyes_s1_a.png both stand for variant 1.
        for (int i = 1; i <= 5; ++i)
            r.image(std::string("makeup_") + kinds[k] + "_s" + std::to_string(i) + "_a.png", 50, 80,
                    [k, i](cairo_t* cr, double w, double h) { drawMakeupStick(cr, k, i, w, h); });
    }
}

// ---- interface --------------------------------------------------------------------------

const Rgb kPink = hex(0xf472a8), kGold = hex(0xf2c14e), kBerry = hex(0xb8336a), kCream = hex(0xfff4f8);

// state is 0 for the normal look and 1 for the pressed one, as the two closures in addLettered
// pass it.
void lblButton(cairo_t* cr, double w, double h, const std::string& s, int lang, int state, Rgb base) {
    button(cr, w, h, s, lang, state, base);
}

// The names given here have no language suffix and no ".png"; lettered adds both and makes three
// files of each.
void addLettered(Registry& r) {
    // One call makes six files, the up and the down picture in three languages. Both have the same
    // size and text, so one can replace the other on screen. The helper itself may capture by
    // reference because it runs at once; the drawing closures inside copy base because they run
    // later.
    auto btn = [&](const std::string& up, const std::string& down, double w, double h, const L3& t, Rgb base) {
        r.lettered(up, w, h, t, [base](cairo_t* cr, double ww, double hh, const std::string& s, int lang) {
            lblButton(cr, ww, hh, s, lang, 0, base);
        });
        r.lettered(down, w, h, t, [base](cairo_t* cr, double ww, double hh, const std::string& s, int lang) {
            lblButton(cr, ww, hh, s, lang, 1, base);
        });
    };
    // Colours for the buttons in this function. Passing them by value into btn is what lets the
    // closures outlive these locals.
    const Rgb pink = kPink, gold = hex(0xf0a830), lilac = hex(0xb58be0), mint = hex(0x4fc3a1), sky = hex(0x6aa8e8);
    btn("button_attend_up", "button_attend_down", 110, 34, {"참가하기", "Attend", "参加する"}, pink);
    btn("button_back_up", "button_back_down", 76, 30, {"뒤로", "Back", "戻る"}, lilac);
    btn("button_change_con_up", "button_change_con_down", 76, 30, {"테마 변경", "Theme", "テーマ変更"}, sky);
    btn("button_complete_up", "button_complete_down", 82, 30, {"완료", "Complete", "完了"}, pink);
    btn("button_next_up", "button_next_down", 76, 30, {"다음", "Next", "次へ"}, pink);
    btn("button_ok2_up", "button_ok2_down", 90, 32, {"확인", "OK", "OK"}, mint);
    btn("pop_model_sub_buy_button_up", "pop_model_sub_buy_button_down", 100, 30, {"고용하기", "Hire", "雇う"}, gold);
    btn("pop_model_sub_select_button_up", "pop_model_sub_select_button_down", 100, 30, {"선택", "Select", "選択"},
        pink);
    btn("pop_questlist_go_button_up", "pop_questlist_go_button_down", 56, 30, {"가기", "GO", "GO"}, gold);
    // Only fixes the size at 90 x 40; nothing is turned here.
    auto rotated = [&](const std::string& up, const std::string& down, const L3& t, Rgb base) {
        btn(up, down, 90, 40, t, base);
    };
    rotated("frame_button_ok_up", "frame_button_ok_down", {"확인", "OK", "OK"}, mint);
    rotated("frame_button_back_up", "frame_button_back_down", {"뒤로", "Back", "戻る"}, lilac);

    // camera result buttons: icon and word, drawn for a phone held upright
    struct Cam {
        const char* base;
        Icon ic;
        L3 t;
    };
    // This table is local and gone when the jobs run, so the icon is copied into the closure and
    // the texts are copied by lettered.
    const Cam cams[] = {{"camera-back", Icon::Back, {"다시 찍기", "Retake", "撮り直し"}},
                        {"camera-email", Icon::Mail, {"이메일", "E-mail", "メール"}},
                        {"camera-home", Icon::Home, {"홈", "Home", "ホーム"}},
                        {"camera-save", Icon::Save, {"저장", "Save", "保存"}}};
    for (auto& c : cams) {
        Icon ic = c.ic;
        r.lettered(c.base, 56, 44, c.t, [ic](cairo_t* cr, double w, double h, const std::string& s, int lang) {
            // Positions are fractions of the 44 point height: the icon is centred at 0.38 (about
            // 17) and the word at 0.78 (about 34), so the two stay apart if the size changes.
            panel(cr, 1, 1, w - 2, h - 2, 10, kPink, kBerry, 1.5);
            icon(cr, ic, w / 2, h * 0.38, h * 0.42, {1, 1, 1});
            Rgb white{1, 1, 1}, ol = kBerry;
            text(cr, s, lang, 9, w / 2, h * 0.78, white, w - 6, &ol, 0.8);
        });
    }

    // office bottom buttons
    struct Office {
        const char* base;
        Icon ic;
        L3 t;
        Rgb c;
    };
    // Each button has a single colour, from which the closure derives the edge, the icon and the
    // outline of the text. A new button needs just one line here.
    const Office office[] = {
        {"main_button_f_show", Icon::Dress, {"패션쇼", "Fashion Show", "ショー"}, hex(0xf472a8)},
        {"main_button_contest", Icon::Contest, {"콘테스트", "Contest", "コンテスト"}, hex(0x6aa8e8)},
        {"main_button_model", Icon::Models, {"모델", "Models", "モデル"}, hex(0xb58be0)},
        {"main_button_picture", Icon::Picture, {"사진", "Pictures", "写真"}, hex(0x4fc3a1)},
        {"main_button_quest", Icon::Quest, {"퀘스트", "Quests", "クエスト"}, hex(0xf0a830)},
        {"main_button_award", Icon::Award, {"어워드", "Awards", "アワード"}, hex(0xe86a6a)}};
    for (auto& o : office) {
        Icon ic = o.ic;
        Rgb c = o.c;
        r.lettered(o.base, 64, 62, o.t, [ic, c](cairo_t* cr, double w, double h, const std::string& s, int lang) {
            panel(cr, 2, 4, w - 4, h - 6, 12, c, darken(c, 0.35), 2);
            // Disc and icon share the centre at 0.4 of the height and have to move together. At 62
            // points the disc has a radius of about 16 and the icon a size of about 22.
            cairo_arc(cr, w / 2, h * 0.4, h * 0.26, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
            cairo_fill(cr);
            icon(cr, ic, w / 2, h * 0.4, h * 0.36, darken(c, 0.25));
            Rgb white{1, 1, 1}, ol = darken(c, 0.45);
            text(cr, s, lang, 10, w / 2, h * 0.82, white, w - 6, &ol, 1);
        });
    }

    // titles of windows and the owned mark
    auto title = [&](const std::string& base, double w, double h, const L3& t) {
        // Nothing is captured: the text and language reach the closure as arguments from lettered.
        r.lettered(base, w, h, t, [](cairo_t* cr, double ww, double hh, const std::string& s, int lang) {
            titleBanner(cr, ww, hh, s, lang);
        });
    };
    title("pop_model_title", 200, 34, {"모델 스카우트", "Model Scout", "モデルスカウト"});
    title("pop_modelselect_title", 200, 34, {"모델 선택", "Select a Model", "モデル選択"});
    title("pop_parents_title", 200, 34, {"보호자 안내", "For Parents", "保護者の方へ"});
    title("pop_questlist_bg_title", 200, 34, {"퀘스트 목록", "Quest List", "クエスト一覧"});
    title("pop_themeselect_title", 200, 34, {"테마 선택", "Select a Theme", "テーマ選択"});
    r.lettered("bg_3_text_select", 60, 16, {"보유", "OWNED", "所持"},
               [](cairo_t* cr, double w, double h, const std::string& s, int lang) {
                   // The radius h / 2 - 1 is half of the shape's height h - 2, which makes the
                   // ends full half circles. At 16 points that is 7 for a height of 14.
                   roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
                   setColor(cr, hex(0x4fc3a1));
                   cairo_fill(cr);
                   text(cr, s, lang, h * 0.62, w / 2, h / 2, {1, 1, 1}, w - 8);
               });
    // quest captions
    struct Cap {
        const char* base;
        L3 t;
    };
    const Cap caps[] = {
        {"pop_questlist_text_model_scout", {"모델 스카우트", "Model Scout", "モデルスカウト"}},
        {"pop_questlist_text_model_select", {"모델 선택", "Model Selection", "モデル選択"}},
        {"pop_questlist_text_attend_fshow", {"패션쇼 참가", "Fashion Show", "ファッションショー"}},
        {"pop_questlist_text_makeup", {"메이크업", "Makeup", "メイクアップ"}},
        {"pop_questlist_text_take_picture", {"사진 촬영", "Photo Shoot", "写真撮影"}},
        {"pop_questlist_text_attend_fshow_item", {"아이템 패션쇼", "Item Fashion Show", "アイテムショー"}},
        {"pop_questlist_text_change_picture", {"액자 바꾸기", "Frame Change", "フレーム変更"}}};
    for (auto& c : caps)
        r.lettered(c.base, 180, 18, c.t, [](cairo_t* cr, double w, double h, const std::string& s, int lang) {
            Rgb ol{1, 1, 1};
            cairo_save(cr);
            // left-aligned: the game anchors the caption at its left edge
            cairo_translate(cr, 0, 0);
            text(cr, s, lang, h * 0.72, w / 2, h / 2, kBerry, w - 4, &ol, 1.2);
            cairo_restore(cr);
        });
    // office guide captions
    r.guide("button_level_guide.png", "main_button_level_guide", 96, 34, {"인기 레벨", "Fame Level", "人気レベル"});
    // In this group the plain name is the Korean picture, while for the buttons above it is the
    // English one.
    r.guide("main_button_f_show_guide.png", "main_button_f_show_guide", 80, 34,
            {"패션쇼 참가", "Enter a Show", "ショーに参加"});
    r.guide("main_button_model_guide.png", "main_button_model_guide", 80, 34,
            {"모델 고용", "Hire Models", "モデルを雇う"});
    r.guide("main_button_quest_guide.png", "main_button_quest_guide", 80, 34, {"퀘스트", "Quests", "クエスト"});
    r.guide("main_button_picture_guide2.png", "main_button_picture_guide2", 110, 34,
            {"사진을 저장하세요!", "Save a Photo!", "写真を保存!"});
    r.guide("main_button_award_guide.png", "main_button_award_guide", 80, 34, {"어워드", "Awards", "アワード"});
    r.guide("main_button_contest_guide.png", "main_button_contest_guide", 80, 34,
            {"사진 콘테스트", "Photo Contest", "フォトコンテスト"});
    r.guide("main_button_picture_guide.png", "main_button_picture_guide", 80, 34,
            {"액자", "Photo Frames", "フォトフレーム"});
}

// Pictures that carry no translated words, so each is registered once through image(). Those with
// text pass language number 1, the English one, in every case.
void addScreens(Registry& r) {
    // At two pixels per point these screens are 1140 x 720 pixels.
    const double BW = 570, BH = 360; // covers the widest and the tallest screens
    r.image("main_bg_0.png", BW, BH, [](cairo_t* cr, double w, double h) { officeBackground(cr, w, h); });
    r.image("bg_0.png", BW, BH, [](cairo_t* cr, double w, double h) { roomBackground(cr, w, h); });
    r.image("show_bg.png", BW, BH, [](cairo_t* cr, double w, double h) { showBackground(cr, w, h); });
    r.image("frame_bg.png", BW, BH, [](cairo_t* cr, double w, double h) { galleryBackground(cr, w, h); });
    r.image("title_1_bg.png", BW, BH, [](cairo_t* cr, double w, double h) { titleBackground(cr, w, h); });
    r.image("title_1_bg_bar.png", BW, 56, [](cairo_t* cr, double w, double h) {
        setVGradient(cr, 0, h, hex(0xb8336a), hex(0x6a1040), 0.9);
        // The top 8 points stay transparent, and the thin gold line is laid on the upper edge of
        // the bar.
        cairo_rectangle(cr, 0, 8, w, h - 8);
        cairo_fill(cr);
        setColor(cr, hex(0xf2c14e));
        cairo_rectangle(cr, 0, 8, w, 2.5);
        cairo_fill(cr);
    });
    // f ends up both in the name and in the call of logo, so the number of a file is the variant
    // that it shows.
    for (int f = 0; f < 3; ++f)
        r.image("title_1_logo_" + std::to_string(f) + ".png", 300, 110,
                [f](cairo_t* cr, double w, double h) { logo(cr, w, h, f); });
    r.image("title_1_start_up.png", 160, 44,
            [](cairo_t* cr, double w, double h) { button(cr, w, h, "START", 1, 0, hex(0xf472a8)); });
    r.image("title_1_start_down.png", 160, 44,
            [](cairo_t* cr, double w, double h) { button(cr, w, h, "START", 1, 1, hex(0xf472a8)); });
    r.image("kesh.png", 300, 120, [](cairo_t* cr, double w, double h) {
        Rgb ol = hex(0x9a1f52);
        text(cr, "kesh", 1, h * 0.55, w / 2, h * 0.45, hex(0xffffff), w, &ol, 3);
        text(cr, "GAMES", 1, h * 0.15, w / 2, h * 0.82, hex(0xf472a8), w);
    });
    r.image("vestorin.png", 600, 240, [](cairo_t* cr, double w, double h) {
        sparkle(cr, w * 0.18, h * 0.4, h * 0.22, hex(0xf2c14e));
        Rgb ol = hex(0x5a2a7a);
        text(cr, "vestorin", 1, h * 0.4, w * 0.58, h * 0.45, hex(0xffffff), w * 0.75, &ol, 4);
        text(cr, "STUDIO", 1, h * 0.13, w * 0.58, h * 0.8, hex(0xc9a7eb), w);
    });

    // office
    r.image("main_menubar_b.png", BW, 34, [](cairo_t* cr, double w, double h) {
        setVGradient(cr, 0, h, hex(0xffb3d1), hex(0xe0568f));
        // The fill ends at 31 of 34 points and the gold line covers 30 to 33. The overlap of one
        // point avoids a seam, and the last point stays transparent.
        cairo_rectangle(cr, 0, 0, w, h - 3);
        cairo_fill(cr);
        setColor(cr, hex(0xf2c14e));
        cairo_rectangle(cr, 0, h - 4, w, 3);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_rectangle(cr, 0, 0, w, h * 0.4);
        cairo_fill(cr);
    });
    r.image("main_bottom_bg_0.png", BW, 80, [](cairo_t* cr, double w, double h) {
        setVGradient(cr, 0, h, hex(0xfbe0ec), hex(0xe8a8c4));
        // The shape runs 10 points past both sides and past the bottom. Of its rounding only a
        // small part of the two upper corners shows, dropping the edge by less than 3 points
        // there.
        roundedRect(cr, -10, 4, w + 20, h + 10, 20);
        cairo_fill(cr);
        setColor(cr, hex(0xf2c14e));
        cairo_rectangle(cr, 0, 4, w, 2);
        cairo_fill(cr);
    });
    r.image("main_bottom_bg_1.png", 460, 64, [](cairo_t* cr, double w, double h) {
        // The height h + 10 pushes the lower edge and corners out of the picture, so the panel
        // seems to go on below it.
        panel(cr, 2, 2, w - 4, h + 10, 16, hex(0xffd6e6), hex(0xf472a8), 2.5);
    });
    r.image("button_level.png", 116, 30, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 14, 6, w - 16, h - 12, 8);
        setColor(cr, hex(0x7a2050), 0.85);
        cairo_fill(cr);
        roundedRect(cr, 42.5, 10.5, 62, 9, 4.5); // bed of the level bar (centred on 73.5, 15.5)
        setColor(cr, hex(0x3a0f28));
        cairo_fill(cr);
        icon(cr, Icon::Star, 22, h / 2, 30);
    });
    // One point smaller on each side than the 62 x 9 bed drawn in button_level.png, so the bed
    // shows as a rim around the bar. The two sizes depend on each other.
    r.image("button_level_bar.png", 60, 7, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, h / 2);
        setVGradient(cr, 0, h, hex(0xfff3a0), hex(0xf08a20));
        cairo_fill(cr);
    });
    auto counter = [&](const std::string& name, Icon ic) {
        r.image(name, 92, 24, [ic](cairo_t* cr, double w, double h) {
            // The radius is half of the shape's height, 9 for 18 points at h = 24, which gives a
            // pill.
            roundedRect(cr, 8, 3, w - 10, h - 6, (h - 6) / 2);
            setColor(cr, hex(0x7a2050), 0.85);
            // Keeps the path so that the outline follows the same shape.
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xffffff), 0.6);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            icon(cr, ic, 11, h / 2, 20);
            // a plus bubble on the right
            cairo_arc(cr, w - 10, h / 2, 7, 0, 2 * M_PI);
            setColor(cr, hex(0x4fc3a1));
            cairo_fill(cr);
            text(cr, "+", 1, 11, w - 10, h / 2, {1, 1, 1});
        });
    };
    counter("button_dia.png", Icon::Diamond);
    counter("button_bgcoin.png", Icon::Coin);
    for (int d = 0; d < 2; ++d)
        r.image(d ? "sound_down.png" : "sound_up.png", 28, 28, [d](cairo_t* cr, double w, double h) {
            // Pressing is shown by a darker face whose top is one point lower. The height shrinks
            // by the same d, so the lower edge stays at h - 1, and the icon moves down with the
            // face.
            panel(cr, 1, 1 + d, w - 2, h - 2 - d, 10, d ? hex(0xd0568f) : hex(0xf472a8), hex(0x9a1f52), 1.5);
            icon(cr, Icon::Speaker, w / 2, h / 2 + d, w * 0.6, {1, 1, 1});
        });
    r.image("new.png", 30, 18, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 1, 1, w - 2, h - 2, 7);
        setColor(cr, hex(0xe8304e));
        cairo_fill_preserve(cr);
        setColor(cr, {1, 1, 1});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        text(cr, "NEW", 1, 9, w / 2, h / 2, {1, 1, 1}, w - 4);
    });
    r.image("main_bg_coffeesteam.png", 32, 32, [](cairo_t* cr, double w, double h) {
        setRadial(cr, w / 2, h / 2, w / 2, {1, 1, 1}, {1, 1, 1}, 0.8, 0.0);
        cairo_paint(cr);
    });
    // frames on the office wall and in the gallery: the photo shows through the hole
    auto frame = [&](const std::string& name, double w, double h, double hw, double hh, Rgb c) {
        // hw and hh are the size of the hole, centred in the frame. For 86 x 122 with a hole of 70
        // x 105 it starts at x 8 and y 8.5. The border has to be finished before the hole is cut,
        // or the fill would cover it.
        r.image(name, w, h, [hw, hh, c](cairo_t* cr, double ww, double hh2) {
            roundedRect(cr, 1, 1, ww - 2, hh2 - 2, 4);
            setVGradient(cr, 0, hh2, lighten(c, 0.3), darken(c, 0.2));
            cairo_fill(cr);
            setColor(cr, darken(c, 0.4));
            cairo_set_line_width(cr, 1.5);
            // This line lies 2 points outside the hole and is 1.5 wide, so cutting the hole does
            // not touch it.
            cairo_rectangle(cr, (ww - hw) / 2 - 2, (hh2 - hh) / 2 - 2, hw + 4, hh + 4);
            cairo_stroke(cr);
            // CLEAR erases to transparent inside the path, whatever the source colour is. Painting
            // a transparent colour the normal way would change nothing.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_rectangle(cr, (ww - hw) / 2, (hh2 - hh) / 2, hw, hh);
            cairo_fill(cr);
            // The operator must go back to OVER, otherwise the sparkles would punch holes too.
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            for (double x : {6.0, ww - 6})
                for (double y : {6.0, hh2 - 6}) sparkle(cr, x, y, 4, {1, 1, 1});
        });
    };
    // a saved 2x3 picture is 200 x 300 points, shown turned a quarter at 0.35; the 3x2 one at 0.44
    frame("frame_frame_0.png", 86, 122, 70, 105, hex(0xf2c14e));
    // The hole comes from the photo: 300 x 200 at 0.44 is 132 x 88, and for the frame above 200 x
    // 300 at 0.35 is 70 x 105.
    frame("frame_frame_1.png", 148, 104, 132, 88, hex(0xf472a8));
    auto placeholder = [&](const std::string& name, double w, double h, int model) {
        r.image(name, w, h, [model](cairo_t* cr, double ww, double hh) {
            setVGradient(cr, 0, hh, hex(0xbfe3ff), hex(0xffd6ea));
            cairo_paint(cr);
            // 420 model units fill the height, with y = 380 at the lower edge and 800 at the top.
            // At 105 points the scale is 0.25.
            double k = hh / 420;
            cairo_save(cr);
            cairo_translate(cr, ww / 2, hh);
            cairo_scale(cr, k, -k);
            cairo_translate(cr, -130, -380);
            // Same stacking order as standardLook in addModels, with variant 0 for the face.
            drawBody(cr, model);
            drawStandardClothes(cr, model);
            drawEyes(cr, model, 0);
            drawEyebrows(cr, model, 0);
            drawLips(cr, model, 0);
            drawStandardHair(cr, model);
            cairo_restore(cr);
        });
    };
    // The size of each placeholder equals the hole of the frame with the same number, so it fills
    // it without a gap.
    placeholder("frame_frame_0_image.png", 70, 105, 0);
    placeholder("frame_frame_1_image.png", 132, 88, 1);

    // rooms
    auto bigPanel = [](cairo_t* cr, double w, double h, double top, Rgb c) {
        // The height h - top + 20 puts the lower edge 20 points below the picture whatever top is.
        // The lower corners, with a radius of 16, and the outline along the bottom therefore never
        // show.
        roundedRect(cr, 2, top, w - 4, h - top + 20, 16);
        setVGradient(cr, top, h, lighten(c, 0.5), c);
        cairo_fill_preserve(cr);
        setColor(cr, darken(c, 0.25));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundedRect(cr, 9, top + 7, w - 18, h - top, 11);
        setColor(cr, {1, 1, 1}, 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    };
    r.image("makeup_bg.png", 300, 284, [bigPanel](cairo_t* cr, double w, double h) {
        bigPanel(cr, w, h, 4, hex(0xf7a8c8));
        // Centres 75 points apart with shelves of 66 leave gaps of 9. The first shelf runs from 37
        // to 103 and is 3 points taller at each end than a makeup thumbnail of 60.
        for (double y : {70.0, 145.0, 220.0}) { // row shelves behind the thumbnails
            setColor(cr, {1, 1, 1}, 0.35);
            roundedRect(cr, 14, y - 33, w - 28, 66, 10);
            cairo_fill(cr);
        }
    });
    r.image("clothes_bg_0.png", 310, 290,
            [bigPanel](cairo_t* cr, double w, double h) { bigPanel(cr, w, h, 2, hex(0xe58ab4)); });
    // the panel face leaves its top free so the tabs behind it still show
    r.image("clothes_bg_2.png", 300, 255,
            [bigPanel](cairo_t* cr, double w, double h) { bigPanel(cr, w, h, 31, hex(0xfbc4da)); });
    struct Tab {
        const char* name;
        Icon ic;
    };
    const Tab tabs[] = {
        {"bg_1_dress.png", Icon::Dress}, {"bg_1_jewel.png", Icon::Jewel}, {"bg_1_mask.png", Icon::Mask},
        {"bg_1_shoes.png", Icon::Shoes}, {"bg_1_veil.png", Icon::Veil},   {"bg_1_glasses.png", Icon::Glasses},
        {"bg_1_bag.png", Icon::Bag},     {"bg_1_hat.png", Icon::Hat},     {"bg_1_bouquet.png", Icon::Bouquet}};
    // The room takes a tab touch from 40 points above the picture's bottom edge to 20 above
    // its top: the icon sits in that upper part, and the tab's body runs on down behind the
    // panel face (a selected tab, drawn over the face, joins it).
    for (auto& t : tabs) {
        Icon ic = t.ic;
        r.image(t.name, 42, 60, [ic](cairo_t* cr, double w, double h) {
            // The body is 10 points taller than the picture, so only the upper corners look round
            // and the sides run straight out at the bottom.
            roundedRect(cr, 1, 1, w - 2, h + 10, 10);
            setVGradient(cr, 0, h, hex(0xffffff), hex(0xffc2dc));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xd9467e));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // y = 15 is 45 points above the lower edge, inside the part that takes touches, which
            // starts at 40.
            icon(cr, ic, w / 2, 15, 22);
        });
    }
    // Drawn for the 72 x 82 thumbnails: 3 points larger on each side. The line is 3.5 wide and
    // centred 2 points in, so it reaches to 3.75 and just covers the rim of a centred thumbnail.
    r.image("bg_3_selectline.png", 78, 88, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, 10);
        setColor(cr, hex(0xf2a020));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        sparkle(cr, w - 7, 7, 6, hex(0xfff0a0));
    });
    // The same outline for the 72 x 60 thumbnails. It repeats the drawing above, so a change of
    // style belongs in both.
    r.image("bg_3_selectline_s.png", 78, 66, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, 10);
        setColor(cr, hex(0xf2a020));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        sparkle(cr, w - 7, 7, 6, hex(0xfff0a0));
    });
    // state 0 is normal, 1 pressed and 2 grey. right only mirrors the triangle.
    auto arrow = [&](const std::string& name, bool right, int state) {
        r.image(name, 20, 30, [right, state](cairo_t* cr, double w, double h) {
            Rgb c = state == 2 ? hex(0xb8b0b4) : (state == 1 ? hex(0xd0568f) : hex(0xf472a8));
            roundedRect(cr, 1, 1, w - 2, h - 2, 6);
            setVGradient(cr, 0, h, lighten(c, 0.3), c);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            // The sign flips the triangle about the middle: at w = 20 the points lie at x 6, 15, 6
            // for the right arrow and 14, 5, 14 for the left.
            double d = right ? 1 : -1;
            cairo_move_to(cr, w / 2 - 4 * d, h / 2 - 7);
            cairo_line_to(cr, w / 2 + 5 * d, h / 2);
            cairo_line_to(cr, w / 2 - 4 * d, h / 2 + 7);
            cairo_close_path(cr);
            cairo_fill(cr);
        });
    };
    arrow("bg_4_button.png", true, 0);
    arrow("bg_4_button_down.png", true, 1);
    arrow("bg_4_button_g.png", true, 2);
    // The pressed grey arrow uses the same state as the plain grey one, so both names give the
    // same picture.
    arrow("bg_4_button_down_g.png", true, 2);
    arrow("bg_4_button2.png", false, 0);
    arrow("bg_4_button2_down.png", false, 1);
    arrow("bg_4_button2_g.png", false, 2);
    arrow("bg_4_button2_down_g.png", false, 2);
    for (int z = 0; z < 2; ++z)
        r.image(z ? "zoomout.png" : "zoomin.png", 36, 36, [z](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
            setVGradient(cr, 0, h, hex(0xffffff), hex(0xffc2dc));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xd9467e));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            icon(cr, z ? Icon::ZoomOut : Icon::ZoomIn, w / 2, h / 2, w * 0.6);
        });
    r.image("draw.png", 24, 24, [](cairo_t* cr, double w, double h) {
        setRadial(cr, w / 2, h / 2, w / 2, {1, 1, 1}, {1, 1, 1}, 1.0, 0.0);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    r.image("finger.png", 40, 50, [](cairo_t* cr, double w, double h) {
        // a hand pointing down; the fingertip is at the bottom centre
        Rgb skin = hex(0xffe0c8), line = hex(0x9a5a40);
        cairo_new_path(cr);
        roundedRect(cr, w / 2 - 5, h * 0.35, 10, h * 0.62, 5);
        roundedRect(cr, w / 2 - 15, 4, 30, h * 0.45, 10);
        setColor(cr, line);
        cairo_set_line_width(cr, 3);
        // The line goes first and the fill covers its inner half, so 1.5 of its 3 points remain
        // outside the skin.
        cairo_stroke_preserve(cr);
        setColor(cr, skin);
        cairo_fill(cr);
        setColor(cr, hex(0xf472a8));
        cairo_rectangle(cr, w / 2 - 15, 2, 30, 7);
        cairo_fill(cr);
    });

    // show
    r.image("show_bg_light2.png", BW, BH, [](cairo_t* cr, double w, double h) {
        // Three beams, 16 points wide at the top around x 135, 285 and 435. They narrow towards
        // the middle and end 120 wide around 255, 285 and 315, so they overlap at the bottom.
        for (int k = 0; k < 3; ++k) {
            double x = w / 2 + (k - 1) * 150;
            cairo_move_to(cr, x - 8, 0);
            cairo_line_to(cr, x + 8, 0);
            cairo_line_to(cr, w / 2 + (k - 1) * 30 + 60, h * 0.9);
            cairo_line_to(cr, w / 2 + (k - 1) * 30 - 60, h * 0.9);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 0.5);
            // The light fades to nothing at h while the beams stop at 0.9 h. There the alpha is
            // down to 0.05, so the lower edge is hardly visible.
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.95, 0.0);
            cairo_set_source(cr, g);
            cairo_pattern_destroy(g);
            cairo_fill(cr);
        }
    });
    for (int d = 0; d < 2; ++d) {
        r.image(d ? "button_home_down.png" : "button_home_up.png", 48, 40, [d](cairo_t* cr, double w, double h) {
            // Same pressed look as the sound button: the top drops by d and the lower edge stays
            // put.
            panel(cr, 1, 1 + d, w - 2, h - 2 - d, 12, d ? hex(0x9a6ad0) : hex(0xb58be0), hex(0x5a2a7a), 1.5);
            icon(cr, Icon::Home, w / 2, h / 2 + d, h * 0.6, {1, 1, 1});
        });
        r.image(d ? "button_camera_down.png" : "button_camera_up.png", 48, 40, [d](cairo_t* cr, double w, double h) {
            panel(cr, 1, 1 + d, w - 2, h - 2 - d, 12, d ? hex(0xd0568f) : hex(0xf472a8), hex(0x9a1f52), 1.5);
            icon(cr, Icon::Camera, w / 2, h / 2 + d, h * 0.6, {1, 1, 1});
        });
    }

    // camera
    r.image("camera-ui-bar.png", 380, 60, [](cairo_t* cr, double w, double h) {
        setVGradient(cr, 0, h, hex(0x7a2050), hex(0x3a0f28), 0.8);
        cairo_paint(cr);
        (void)w;
    });
    // one pixel high: the scene stretches it 220 times into the band along the right edge
    r.image("camera-ui-bar-iphone5.png", 380, 0.5, [](cairo_t* cr, double w, double h) {
        // The gradient runs along the width only, so stretching the single pixel row in height
        // does not change the look.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.06, 0.2, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 0.55, 0.12, 0.32, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.35, 0.06, 0.2, 0.85);
        cairo_set_source(cr, g);
        cairo_pattern_destroy(g);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });
    r.image("camera-take-button.png", 64, 64, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
        setColor(cr, {1, 1, 1});
        cairo_fill(cr);
        // Radius 25 on a white disc of radius 30, which leaves a white ring of 5 points.
        cairo_arc(cr, w / 2, h / 2, w / 2 - 7, 0, 2 * M_PI);
        setVGradient(cr, 0, h, hex(0xff9ac6), hex(0xd9467e));
        cairo_fill(cr);
        icon(cr, Icon::Shutter, w / 2, h / 2, w * 0.45, {1, 1, 1});
    });
    r.image("camera-rotate-button.png", 44, 44, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
        setColor(cr, hex(0x3a0f28), 0.7);
        cairo_fill(cr);
        icon(cr, Icon::Rotate, w / 2, h / 2, w * 0.6, {1, 1, 1});
    });
    r.image("cancel-button.png", 44, 44, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * M_PI);
        setColor(cr, hex(0x3a0f28), 0.7);
        cairo_fill(cr);
        icon(cr, Icon::Cancel, w / 2, h / 2, w * 0.55, {1, 1, 1});
    });

    // photo frame editor: outlines the size of a saved picture, masks with a hole
    r.image("frame_white2x3_line.png", 200, 300, [](cairo_t* cr, double w, double h) {
        // Inset by half of the line width, so the whole line lies inside and its outer edge is the
        // edge of the picture, the exact 200 x 300 of a saved photo.
        cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
        setColor(cr, hex(0xf472a8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    r.image("frame_white3x2_line.png", 300, 200, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 1.5, 1.5, w - 3, h - 3);
        setColor(cr, hex(0xf472a8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // A nearly opaque sheet with a clear hole of hw x hh. holeUp moves the hole up from the
    // centre.
    auto mask = [&](const std::string& name, double hw, double hh, double holeUp) {
        r.image(name, 380, 600, [hw, hh, holeUp](cairo_t* cr, double w, double h) {
            setColor(cr, hex(0xfff4f8), 0.92);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            // For 200 x 300 and holeUp = 25 the hole spans x 90 to 290 and y 125 to 425. It is
            // drawn last, so the operator need not be set back.
            cairo_rectangle(cr, (w - hw) / 2, (h - hh) / 2 - holeUp, hw, hh);
            cairo_fill(cr);
        });
    };
    // turned by a quarter, the 2x3 outline sits 25 points left of the mask's centre
    mask("frame_white2x3.png", 200, 300, 25);
    mask("frame_white3x2.png", 300, 200, 0);
    // The colour changes only from top to bottom, so a width of 2 points holds the whole look.
    r.image("frame_menubar.png", 2, 50, [](cairo_t* cr, double w, double h) {
        setVGradient(cr, 0, h, hex(0xe0568f), hex(0x9a1f52));
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    });

    // popups
    r.image("close_up.png", 30, 30, [](cairo_t* cr, double w, double h) {
        panel(cr, 1, 1, w - 2, h - 2, w / 2 - 1, hex(0xf472a8), hex(0x9a1f52), 1.5);
        icon(cr, Icon::Cancel, w / 2, h / 2, w * 0.55, {1, 1, 1});
    });
    r.image("close_down.png", 30, 30, [](cairo_t* cr, double w, double h) {
        // Compared with close_up.png the top is one point lower and the height one less, so both
        // end at y = 29 and only the upper edge moves when pressed.
        panel(cr, 1, 2, w - 2, h - 3, w / 2 - 1, hex(0xd0568f), hex(0x9a1f52), 1.5);
        icon(cr, Icon::Cancel, w / 2, h / 2 + 1, w * 0.55, {1, 1, 1});
    });
    // The reward window's icons line up with its numbers at this height.
    r.image("pop_window_0.png", 280, 140, [](cairo_t* cr, double w, double h) { window(cr, w, h); });
    r.image("pop_window_0_long.png", 340, 200, [](cairo_t* cr, double w, double h) { window(cr, w, h); });
    r.image("pop_model_.png", 460, 280, [](cairo_t* cr, double w, double h) {
        window(cr, w, h);
        roundedRect(cr, 18, 40, 120, 190, 10); // the preview stage on the left
        // The gradient runs from 40 to 230, which are the top and bottom of the stage; change them
        // with the rectangle.
        setVGradient(cr, 40, 230, hex(0xffffff), hex(0xf9c6dc));
        cairo_fill(cr);
    });
    r.image("pop_modelselect_.png", 470, 295, [](cairo_t* cr, double w, double h) { window(cr, w, h, hex(0xe8d6ff)); });
    r.image("pop_themeselect_.png", 470, 295, [](cairo_t* cr, double w, double h) { window(cr, w, h, hex(0xffe6c8)); });
    r.image("pop_questlist_bg_.png", 460, 280,
            [](cairo_t* cr, double w, double h) { window(cr, w, h, hex(0xfff0c8)); });
    // The hire and the selection cards share one shape and differ only in colour.
    auto card = [&](const std::string& name, Rgb c) {
        r.image(name, 125, 196, [c](cairo_t* cr, double w, double h) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 12);
            setVGradient(cr, 0, h, hex(0xffffff), c);
            cairo_fill_preserve(cr);
            setColor(cr, darken(c, 0.3));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            roundedRect(cr, 8, 6, w - 16, 16, 8); // name plate
            setColor(cr, {1, 1, 1}, 0.8);
            cairo_fill(cr);
        });
    };
    card("pop_model_sub.png", hex(0xf9b8d4));
    card("pop_modelselect_sub.png", hex(0xd9c2ff));
    // Same size and circle as the pop_model_sub_N_c.png portraits in addModels, with a star in
    // place of the figure.
    r.image("pop_model_sub_00_c.png", 40, 40, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1.5, 0, 2 * M_PI);
        setVGradient(cr, 0, h, hex(0xfff3a0), hex(0xf2c14e));
        cairo_fill(cr);
        icon(cr, Icon::Star, w / 2, h / 2, w * 0.7, {1, 1, 1});
    });
    // Registered to exist by name; nothing is drawn, so it stays fully transparent.
    r.image("minirect.png", 2, 2, [](cairo_t*, double, double) {});
    r.image("levelup_text.png", 260, 70, [](cairo_t* cr, double w, double h) {
        Rgb ol = hex(0x9a1f52);
        text(cr, "LEVEL UP!", 1, h * 0.62, w / 2, h / 2, hex(0xfff3a0), w - 10, &ol, 3);
        sparkle(cr, 12, 14, 9, {1, 1, 1});
        sparkle(cr, w - 12, h - 12, 8, {1, 1, 1});
    });
    r.image("effect_00.png", 360, 360, [](cairo_t* cr, double w, double h) {
        // 18 rays start 20 degrees apart (pi / 9), and each is 0.17 radians or nearly 10 degrees
        // wide, so rays and gaps are almost equal. They gather in one path and are filled once
        // with a shared gradient.
        for (int k = 0; k < 18; ++k) {
            double a = k * M_PI / 9;
            // Starts a new part of the path at the centre. Without it the arc would be joined by a
            // line to the end of the previous ray.
            cairo_move_to(cr, w / 2, h / 2);
            cairo_arc(cr, w / 2, h / 2, w / 2, a, a + 0.17);
            cairo_close_path(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.85, 0.0);
        cairo_set_source(cr, g);
        cairo_pattern_destroy(g);
        cairo_fill(cr);
    });
    r.image("sound_option_bg.png", 470, 275, [](cairo_t* cr, double w, double h) {
        window(cr, w, h, hex(0xe8d6ff));
        // switch labels are pictures, the same in every language
        icon(cr, Icon::Music, 60, h - 120, 26);
        icon(cr, Icon::Speaker, 60, h - 88.5, 26);
        for (int k = 0; k < 5; ++k) icon(cr, Icon::Music, 290 + k * 30, 60 + (k % 2) * 20, 22, hex(0xc9a7eb));
    });
    for (int on = 0; on < 2; ++on)
        r.image(on ? "sound_option_on.png" : "sound_option_off.png", 90, 30, [on](cairo_t* cr, double w, double h) {
            roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
            setColor(cr, on ? hex(0x4fc3a1) : hex(0xb8b0b4));
            cairo_fill(cr);
            // The knob sits at the right end for on and the left end for off, and the word below
            // takes the opposite side, so they never overlap.
            cairo_arc(cr, on ? w - h / 2 : h / 2, h / 2, h / 2 - 4, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1});
            cairo_fill(cr);
            text(cr, on ? "ON" : "OFF", 1, 12, on ? w * 0.38 : w * 0.62, h / 2, {1, 1, 1});
        });
    for (auto [name, ic] : std::vector<std::pair<std::string, Icon>>{{"pop_sub_coin.png", Icon::Coin},
                                                                     {"pop_sub_dia.png", Icon::Diamond},
                                                                     {"pop_sub_heart.png", Icon::Heart},
                                                                     {"pop_sub_exp.png", Icon::Exp},
                                                                     {"pop_sub_level.png", Icon::Level}}) {
        // Coin, diamond and level are 16 points, heart and exp 20. A name added to the list above
        // gets 20 unless it is named here.
        double s = (name == "pop_sub_coin.png" || name == "pop_sub_dia.png" || name == "pop_sub_level.png") ? 16 : 20;
        // Before C++20 a lambda cannot capture a structured binding, so a plain copy is captured.
        Icon i2 = ic;
        r.image(name, s, s, [i2](cairo_t* cr, double w, double h) { icon(cr, i2, w / 2, h / 2, w); });
    }
    // quest list
    r.image("pop_questlist_bar.png", 404, 62, [](cairo_t* cr, double w, double h) {
        panel(cr, 1, 1, w - 2, h - 2, 12, hex(0xffd6e6), hex(0xe0568f), 1.5);
        cairo_arc(cr, 23, 41, 19, 0, 2 * M_PI); // portrait seat
        setColor(cr, {1, 1, 1}, 0.8);
        cairo_fill(cr);
    });
    r.image("pop_questlist_light.png", 400, 56, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 4, 2, w - 8, h * 0.45, 10);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
    });
    r.image("pop_questlist_bar_rewardbg.png", 150, 16, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
        setColor(cr, hex(0xffffff), 0.85);
        cairo_fill(cr);
        icon(cr, Icon::Exp, w / 2 - 14, h / 2, 12);
        icon(cr, Icon::Coin, w / 2 + 28, h / 2, 12);
    });
    r.image("pop_questlist_namebar_complete.png", 60, 40, [](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // A tilt of 0.2 radians, about 11 degrees, around the middle, with the right end up. The 8
        // points left free above and below the stamp keep its corners inside the picture.
        cairo_rotate(cr, -0.2);
        roundedRect(cr, -w / 2 + 3, -h / 2 + 8, w - 6, h - 16, 5);
        setColor(cr, hex(0xe8304e), 0.9);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        text(cr, "CLEAR", 1, 12, 0, 0, hex(0xe8304e), w - 10);
        cairo_restore(cr);
    });
    struct Ic {
        const char* name;
        Icon ic;
        double size;
    };
    // The size serves as both width and height, and the icon scales with it. Two names may share
    // an icon, as the hat and the veil do.
    const Ic icons[] = {
        {"pop_questlist_dress.png", Icon::Dress, 30},   {"pop_questlist_jeans.png", Icon::Jeans, 30},
        {"pop_questlist_hip.png", Icon::Hat, 30},       {"pop_questlist_punk.png", Icon::Punk, 30},
        {"pop_questlist_wedding.png", Icon::Veil, 30},  {"pop_questlist_makeup.png", Icon::Makeup, 30},
        {"pop_questlist_camera.png", Icon::Camera, 30}, {"pop_questlist_frame.png", Icon::Frame, 44},
        {"pop_quest_item_bag.png", Icon::Bag, 26},      {"pop_quest_item_bouquet.png", Icon::Bouquet, 26},
        {"pop_quest_item_hat.png", Icon::Hat, 26},      {"pop_quest_item_jewel.png", Icon::Jewel, 26},
        {"pop_quest_item_mask.png", Icon::Mask, 26},    {"pop_quest_item_sunglasses.png", Icon::Glasses, 26},
        {"pop_quest_item_veil.png", Icon::Veil, 26}};
    for (auto& i : icons) {
        Icon ic = i.ic;
        r.image(i.name, i.size, i.size, [ic](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * M_PI);
            setColor(cr, {1, 1, 1}, 0.9);
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xf472a8));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            icon(cr, ic, w / 2, h / 2, w * 0.68);
        });
    }
    // show popup: the carousel shows through the window's hole
    r.image("pop_theme.png", 290, 308, [](cairo_t* cr, double w, double h) {
        window(cr, w, h, hex(0xffd6ea));
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The hole is 210 x 160, the size of the theme cards registered below. It starts at x 40,
        // which centres it in 290, and its upper edge is 253 points above the bottom, at y 55.
        roundedRect(cr, 40, 308 - 253, 210, 160, 8);
        cairo_fill(cr);
    });
    r.image("pop_theme_frame.png", 232, 224, [](cairo_t* cr, double w, double h) {
        // opening of 212 x 164 centred 19 points above the frame's centre
        double ox = (w - 212) / 2, oy = h / 2 - 19 - 82;
        // At 232 x 224 the opening starts at ox = 10 and oy = 112 - 19 - 82 = 11. The border line
        // lies 6 points outside and is 6 wide, so it leaves 3 clear points around the opening.
        roundedRect(cr, ox - 6, oy - 6, 224, 176, 12);
        setColor(cr, hex(0xf2c14e));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // These are the corners of the border: ox - 6 + 224 = ox + 218 and oy - 6 + 176 = oy +
        // 170.
        for (double x : {ox - 6, ox + 218})
            for (double y : {oy - 6, oy + 170}) sparkle(cr, x, y, 7, {1, 1, 1});
    });
    r.image("pop_theme_page.png", 10, 10, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * M_PI);
        setColor(cr, hex(0xe0b0c8));
        cairo_fill(cr);
    });
    r.image("pop_theme_page_y.png", 12, 12, [](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * M_PI);
        setColor(cr, hex(0xf2a020));
        cairo_fill(cr);
    });
    struct Theme {
        const char* card;
        const char* name;
        Icon ic;
        Rgb c;
    };
    // The position in this table is the number in pop_theme_N_sub.png, so reordering the rows
    // swaps the pictures behind those names.
    const Theme themes[] = {{"pop_theme_dress.png", "Couture", Icon::Dress, hex(0xb07ad8)},
                            {"pop_theme_jeans.png", "Jeans", Icon::Jeans, hex(0x7fa8dc)},
                            {"pop_theme_hip.png", "Hip-hop", Icon::Hat, hex(0xf5b942)},
                            {"pop_theme_punk.png", "Punk", Icon::Punk, hex(0x9a7aa8)},
                            {"pop_theme_wedding.png", "Wedding", Icon::Veil, hex(0xf0c8d8)}};
    // The bound must equal the number of rows in themes.
    for (int t = 0; t < 5; ++t) {
        Theme th = themes[t];
        auto draw = [th](cairo_t* cr, double w, double h) {
            roundedRect(cr, 1, 1, w - 2, h - 2, 10);
            setVGradient(cr, 0, h, lighten(th.c, 0.6), th.c);
            cairo_fill(cr);
            // The remainders scatter the sparkles without a random source, so each run gives the
            // same picture. At w = 210 the x for k = 5 is 10 + 185 = 195, and for k = 6 it is 10 +
            // 222 % 190 = 42. Both sides must exceed 20, or the divisor is not positive.
            for (int k = 0; k < 12; ++k)
                sparkle(cr, 10 + (k * 37) % static_cast<int>(w - 20), 10 + (k * 53) % static_cast<int>(h - 20), 3,
                        {1, 1, 1}, 0.8);
            icon(cr, th.ic, w / 2, h * 0.42, h * 0.45);
            Rgb ol = darken(th.c, 0.5);
            text(cr, th.name, 1, h * 0.13, w / 2, h * 0.82, {1, 1, 1}, w - 10, &ol, 1.5);
        };
        // One closure serves both sizes because its layout depends on w and h. The card matches
        // the hole in pop_theme.png.
        r.image(th.card, 210, 160, draw);
        r.image("pop_theme_" + std::to_string(t) + "_sub.png", 110, 150, draw);
    }

    // digits '0'..'9', cells of 10 x 11 points
    r.image("number20x22.png", 100, 11, [](cairo_t* cr, double, double h) {
        for (int d = 0; d < 10; ++d) {
            std::string s(1, static_cast<char>('0' + d));
            Rgb ol = hex(0x6a1040);
            // Each digit is centred in its own cell: 4 sits at x = 45 in the cell from 40 to 50. A
            // reader that cuts the strip needs the digits in order and the cells equal in width.
            text(cr, s, 1, 10.5, d * 10 + 5, h / 2, {1, 1, 1}, 9.5, &ol, 1.1);
        }
    });
}

// ---- particles --------------------------------------------------------------------------

struct Emitter {
    // Holds the whole-number settings too; plist decides how each is written. The map is sorted by
    // key, so the output order does not depend on the order of filling.
    std::map<std::string, double> reals;
    std::string texture;
};

// Writes the emitter as an XML property list: the numbers first, then the texture name. Keys and
// names go in unescaped, so they must not contain characters such as & or <.
std::vector<unsigned char> plist(const Emitter& e) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : e.reals) {
        // These four keys are written as integers, all others as reals. A new whole-number key
        // must be added here, or it will come out as a real.
        bool integer =
            k == "maxParticles" || k == "emitterType" || k == "blendFuncSource" || k == "blendFuncDestination";
        // Room to spare: the longest integer line has 30 characters, and %g writes at most six
        // significant digits.
        char buf[64];
        if (integer)
            std::snprintf(buf, sizeof buf, "<integer>%d</integer>", static_cast<int>(v));
        else
            std::snprintf(buf, sizeof buf, "<real>%g</real>", v);
        o << "\t<key>" << k << "</key>\n\t" << buf << "\n";
    }
    o << "\t<key>textureFileName</key>\n\t<string>" << e.texture << "</string>\n</dict>\n</plist>\n";
    std::string s = o.str();
    return {s.begin(), s.end()};
}

// Gives a full set of keys, so an effect in addParticles only lists what differs. By default the
// particles start opaque and end with alpha 0, which fades them out.
Emitter baseEmitter(const std::string& texture) {
    Emitter e;
    e.texture = texture;
    e.reals = {{"emitterType", 0},
               {"maxParticles", 60},
               {"duration", -1},
               {"angle", 90},
               {"angleVariance", 30},
               {"speed", 60},
               {"speedVariance", 20},
               {"gravityx", 0},
               {"gravityy", 0},
               {"radialAcceleration", 0},
               {"radialAccelVariance", 0},
               {"tangentialAcceleration", 0},
               {"tangentialAccelVariance", 0},
               {"particleLifespan", 1.0},
               {"particleLifespanVariance", 0.3},
               {"startParticleSize", 32},
               {"startParticleSizeVariance", 8},
               {"finishParticleSize", 8},
               {"finishParticleSizeVariance", 4},
               {"sourcePositionx", 0},
               {"sourcePositiony", 0},
               {"sourcePositionVariancex", 10},
               {"sourcePositionVariancey", 10},
               {"rotationStart", 0},
               {"rotationStartVariance", 180},
               {"rotationEnd", 0},
               {"rotationEndVariance", 180},
               {"startColorRed", 1},
               {"startColorGreen", 1},
               {"startColorBlue", 1},
               {"startColorAlpha", 1},
               {"startColorVarianceRed", 0},
               {"startColorVarianceGreen", 0},
               {"startColorVarianceBlue", 0},
               {"startColorVarianceAlpha", 0},
               {"finishColorRed", 1},
               {"finishColorGreen", 1},
               {"finishColorBlue", 1},
               {"finishColorAlpha", 0},
               {"finishColorVarianceRed", 0},
               {"finishColorVarianceGreen", 0},
               {"finishColorVarianceBlue", 0},
               {"finishColorVarianceAlpha", 0},
               {"maxRadius", 0},
               {"maxRadiusVariance", 0},
               {"minRadius", 0},
               {"minRadiusVariance", 0},
               {"rotatePerSecond", 0},
               {"rotatePerSecondVariance", 0},
               {"blendFuncSource", 770},
               {"blendFuncDestination", 1}};
    return e;
}

void addParticles(Registry& r) {
    auto tex = [&](const std::string& name, Rgb c, int shape) {
        r.image(name, 32, 32, [c, shape](cairo_t* cr, double w, double h) {
            // 0 is a soft round glow and 1 a sparkle with a small glow in its centre; any other
            // number gives a plain star.
            if (shape == 0) {
                setRadial(cr, w / 2, h / 2, w / 2, {1, 1, 1}, c, 1.0, 0.0);
                cairo_paint(cr);
            } else if (shape == 1) {
                sparkle(cr, w / 2, h / 2, w / 2 - 1, c);
                setRadial(cr, w / 2, h / 2, w / 4, {1, 1, 1}, c, 1.0, 0.0);
                cairo_paint(cr);
            } else {
                starPath(cr, w / 2, h / 2, w / 2 - 1, w / 5, 5);
                setColor(cr, c);
                cairo_fill(cr);
            }
        });
    };
    // The emitters below refer to these textures by file name, so a renamed texture has to be
    // renamed there too.
    tex("particle_makeup.png", hex(0xff9ac6), 1);
    tex("particle_star.png", hex(0xfff0a0), 2);
    tex("particle_glow.png", hex(0xffd6ea), 0);
    // An effect as its differences from baseEmitter, with the texture it uses.
    struct P {
        const char* name;
        std::map<std::string, double> over;
        const char* texture;
    };
    const P ps[] = {
        {"makeup_particle.plist",
         {{"maxParticles", 30},
          {"duration", 0.4},
          {"speed", 80},
          {"angleVariance", 180},
          {"particleLifespan", 0.6},
          {"startParticleSize", 60},
          {"finishParticleSize", 10},
          {"startColorGreen", 0.7},
          {"startColorBlue", 0.85}},
         "particle_makeup.png"},
        {"makeup_particle_eye.plist",
         {{"maxParticles", 40},
          {"duration", 1.5},
          {"speed", 60},
          {"angleVariance", 180},
          {"particleLifespan", 0.8},
          {"startParticleSize", 70},
          {"startColorBlue", 0.9}},
         "particle_makeup.png"},
        {"title_star.plist",
         {{"maxParticles", 6},
          {"speed", 5},
          {"angleVariance", 180},
          {"particleLifespan", 1.3},
          {"sourcePositionVariancex", 500},
          {"sourcePositionVariancey", 150},
          {"startParticleSize", 48},
          {"finishParticleSize", 16},
          {"rotatePerSecond", 90}},
         "particle_star.png"},
        {"level.plist",
         {{"emitterType", 1},
          {"maxParticles", 80},
          {"duration", 2},
          {"maxRadius", 160},
          {"minRadius", 0},
          {"rotatePerSecond", 120},
          {"particleLifespan", 1.2},
          {"startColorGreen", 0.9},
          {"startColorBlue", 0.5}},
         "particle_star.png"},
        {"runway.plist",
         {{"maxParticles", 50},
          {"angle", 270},
          {"angleVariance", 25},
          {"speed", 120},
          {"gravityy", -60},
          {"particleLifespan", 2},
          {"sourcePositionVariancex", 60},
          {"startColorGreen", 0.85},
          {"startColorBlue", 0.95}},
         "particle_glow.png"},
    };
    for (auto& p : ps) {
        Emitter e = baseEmitter(p.texture);
        // A key already in the base set is replaced, but an unknown one is silently added as a new
        // entry. A misspelt key would thus leave the default in force: "speed" set to 80 replaces
        // 60, while "sped" would leave it at 60.
        for (auto& [k, v] : p.over) e.reals[k] = v;
        // The closure keeps its own finished emitter, and the text is made only when the job runs.
        // The cost of 1 ranks it below every picture, the smallest of which counts 4 or more.
        r.file(
            p.name, AssetKind::Particle, 0, [e] { return plist(e); }, 1);
    }
}

void addSounds(Registry& r) {
    const char* effects[] = {"applause.mp3",   "button.ogg",       "button_2.ogg", "button_end.ogg",
                             "coincharge.ogg", "effect_light.ogg", "levelup.ogg",  "modelunlock.ogg",
                             "makeup.mp3",     "alert.mp3",        "camera.ogg"};
    for (const char* n : effects) {
        std::string name = n;
        // The length is known from the frame count alone, so listing the sounds does not
        // synthesize them. The cast avoids an integer division that would drop the fraction.
        double sec = static_cast<double>(effectFrames(name)) / kSampleRate;
        // The size check comes first because size() - 4 would wrap around for a shorter name and
        // substr would throw.
        bool mp3 = name.size() > 4 && name.substr(name.size() - 4) == ".mp3";
        // The ending of the name picks the encoder. For Ogg a number taken from the name goes
        // along, cut to 32 bits. The cost of 4e6 per second makes one second weigh about as much
        // as five full screens, so sounds rank among the slowest jobs.
        r.file(
            name, AssetKind::Sound, sec,
            [name, mp3] {
                Pcm p = synthEffect(name);
                return mp3 ? encodeMp3(p) : encodeOgg(p, static_cast<uint32_t>(hashKey(name)));
            },
            sec * 4e6);
    }
    // The music: the same steps as for the effects, but encoded as MP3 throughout and marked as
    // Music.
    for (const char* n : {"title.mp3", "main.mp3", "dressroom.mp3", "runway.mp3"}) {
        std::string name = n;
        double sec = static_cast<double>(tuneFrames(name)) / kSampleRate;
        r.file(
            name, AssetKind::Music, sec, [name] { return encodeMp3(synthTune(name)); }, sec * 4e6);
    }
}

// Runs the add functions in table order with the section name set before each, so jobs of a
// section lie side by side in the list.
std::vector<Job> build() {
    Registry r;
    // A new add function takes effect only when it is listed here. Its name is what the jobs carry
    // as their section.
    const std::pair<const char*, void (*)(Registry&)> sections[] = {
        {"models", addModels},   {"makeup", addMakeup},       {"items", addItems},   {"lettered", addLettered},
        {"screens", addScreens}, {"particles", addParticles}, {"sounds", addSounds},
    };
    for (auto& [name, add] : sections) {
        r.section = name;
        add(r);
    }
    // jobs is a member, not a local variable of its own, so without the move the return would copy
    // the whole list.
    return std::move(r.jobs);
}

} // namespace

// Built on the first call; the language guarantees this happens once even with several threads.
// The list is const and lives until the program ends, so references and pointers into it stay
// valid.
const std::vector<Job>& jobs() {
    static const std::vector<Job> all = build();
    return all;
}

const Job* findJob(std::string_view name) {
    // The index is built on the first lookup and maps a name to its position in jobs().
    // std::less<> allows searching with a string_view directly, without making a string for each
    // call.
    static const std::map<std::string, size_t, std::less<>> index = [] {
        std::map<std::string, size_t, std::less<>> m;
        const auto& j = jobs();
        // emplace keeps an existing entry, so if a name occurs twice the first job is the one
        // found.
        for (size_t i = 0; i < j.size(); ++i) m.emplace(j[i].info.name, i);
        return m;
    }();
    auto it = index.find(name);
    // An unknown name gives null, which callers have to check. Matching is exact, including case
    // and the file ending.
    return it == index.end() ? nullptr : &jobs()[it->second];
}

// A copy of the facts without the closures, in the same order: manifest()[i] describes jobs()[i].
const std::vector<AssetInfo>& manifest() {
    static const std::vector<AssetInfo> all = [] {
        std::vector<AssetInfo> v;
        for (auto& j : jobs()) v.push_back(j.info);
        return v;
    }();
    return all;
}

// The pointer leads into the job list, not into the vector returned by manifest(), so the two must
// not be compared by address. It is null for an unknown name.
const AssetInfo* findAsset(std::string_view name) {
    const Job* j = findJob(name);
    return j ? &j->info : nullptr;
}

} // namespace artgen

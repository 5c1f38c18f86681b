/*
 * Builds PNG sheets that lay the generated images side by side, so that a person can judge them at
 * a glance. Each sheet function collects jobs by name or section, computes its layout, paints on a
 * cairo surface and hands that surface to save. Dressed figures go through outfit, which picks and
 * sorts the layers, then compose, which asks slotCentre where each one sits; plain pictures go
 * through placeImage. Both paths take their pixels from the cache in rendered. Images hold two
 * pixels per point, which is why sizes and scales are halved throughout.
 */
#include "jobs.h"

#include "art.h"
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

namespace artgen {

namespace {

// One image of a dressed figure. A smaller depth lies further back; compose paints a list in the
// order given and does not sort it, so a list must already run from back to front.
struct Layer {
    std::string image;
    double cx, cy; // slot position (centre) in model space; the body uses its corner
    int depth;
    int order; // slot number: ties keep the order the model layer adds them in
};

// One outfit per theme, picked from the model's index so the sheet shows many items.
std::vector<Layer> outfit(int m, int theme) {
    // The result is sorted back to front, ready for compose. Theme 0 is couture, 1 to 3 are jeans,
    // hip-hop and punk, and 4 is wedding.
    std::vector<Layer> l;
    std::string g = "guest" + std::to_string(m);
    // A name without a job is reported and left out, so a gap in the catalog costs one layer and
    // not the sheet.
    auto add = [&](const std::string& name, int depth, int order) {
        const Job* j = findJob(name);
        if (!j) {
            std::fprintf(stderr, "artgen: contact sheet misses %s\n", name.c_str());
            return;
        }
        l.push_back({name, 0, 0, depth, order});
    };
    // Gives an index below count as text; the salt makes the parts of one outfit differ. Model 3
    // in theme 0 with salt 1 and count 9 gives (15 + 7 + 0 + 0) % 9 = 4. The m / 5 term matters
    // when count is a multiple of 5: with 10, m * 5 alone would reach only two remainders.
    auto n = [&](int count, int salt) { return std::to_string((m * 5 + salt * 7 + theme * 3 + m / 5) % count); };
    add(g + "_body.png", 0, 1);
    // The offsets 0, 2 and 4 keep the three makeup indexes of one face apart: model 3 gets eyes 3,
    // eyebrows 5 and lips 1.
    add(g + "_eyes" + std::to_string(m % 6) + ".png", 2, 2);
    add(g + "_eyebrows" + std::to_string((m + 2) % 6) + ".png", 2, 3);
    add(g + "_lips" + std::to_string((m + 4) % 6) + ".png", 2, 4);
    switch (theme) {
    case 0: {
        // Odd models wear the ball family and even ones masquerade, so one theme covers both.
        // Their runs differ in length, hence the paired counts.
        bool ball = m % 2;
        std::string f = ball ? "ball" : "masquerade";
        add(f + "_hair_" + n(ball ? 9 : 8, 1) + ".png", 5, 5);
        // Masquerade dresses have no underscore before the number, unlike the ball ones.
        add(ball ? "ball_dress_" + n(11, 2) + ".png" : "masquerade_dress" + n(8, 2) + ".png", 3, 6);
        if (!ball) add("masquerade_mask_" + n(9, 3) + ".png", 6, 7);
        add(f + "_earring_" + n(ball ? 7 : 8, 4) + ".png", 5, 8);
        add(f + "_necklace_" + n(8, 5) + ".png", 3, 9);
        if (ball) add("ball_bracelet_" + n(4, 6) + ".png", 1, 10);
        add(f + "_shoes_" + n(ball ? 11 : 8, 7) + ".png", 1, 11);
        if (ball) add("ball_crown_" + n(10, 8) + ".png", 5, 12);
        break;
    }
    case 4:
        add("wedding_hair_" + n(14, 1) + ".png", 5, 5);
        add("wedding_dress_" + n(14, 2) + ".png", 3, 6);
        add("wedding_earring_" + n(13, 3) + ".png", 5, 8);
        add("wedding_necklace_" + n(7, 4) + ".png", 3, 9);
        add("wedding_bracelet_" + n(4, 9) + ".png", 1, 10);
        add("wedding_shoes_" + n(13, 5) + ".png", 1, 11);
        add("wedding_crown_" + n(9, 6) + ".png", 5, 12);
        add("wedding_bouquet_" + n(9, 7) + ".png", 4, 14);
        add("wedding_gloves_" + n(4, 8) + ".png", 1, 15);
        {
            // The ending tells the side: b hangs behind the body at depth -1, f lies at depth 5
            // and, by its order 16, over the hair and crown. As 5 and 11 share no factor, any
            // eleven models in a row show all eleven veils. Model 0 takes entry 1, "1_b".
            static const char* veils[] = {"0_b", "1_b", "2_b", "3_f", "4_f", "5_b", "6_b", "7_f", "8_f", "9_f", "10_f"};
            std::string v = veils[(m * 5 + 1) % 11];
            add("wedding_veil_" + v + ".png", v.back() == 'b' ? -1 : 5, 16);
        }
        break;
    default: {
        // Indexed by theme; entry 0 is only a filler, since themes 0 and 4 have cases of their
        // own.
        static const char* fam[] = {"", "jeans", "hip", "punk"};
        std::string f = fam[theme];
        // How many images each run has, by theme. Columns 0 to 5 are hair, upclo, upperclo,
        // downclo, shoes and bag. A count above the real run would make add report a missing
        // image.
        int counts[4][8] = {
            {}, {10, 16, 12, 16, 14, 11, 10, 10}, {12, 14, 14, 14, 16, 12, 10, 10}, {12, 16, 15, 15, 16, 11, 10, 9}};
        int* c = counts[theme];
        add(f + "_hair_" + n(c[0], 1) + ".png", 5, 5);
        add(f + "_upclo_" + n(c[1], 2) + ".png", 3, 6);
        if (theme != 1 && m % 2 == 0) add(f + "_hat_" + n(theme == 2 ? 11 : 7, 3) + ".png", 6, 7);
        add(f + "_earring_" + n(10, 4) + ".png", 5, 8);
        add(f + "_necklace_" + n(theme == 1 ? 10 : 13, 5) + ".png", 3, 9);
        add(f + "_bracelet_" + n(9, 6) + ".png", 2, 10);
        // The same formula as n with salt 7, written out because the number also decides the
        // depth. In jeans, shoes 1 and 2 go under the downclo at depth 2 and the others over it:
        // model 0 gets (49 + 3) % 14 = 10, so depth 3.
        int shoe = (m * 5 + 7 * 7 + theme * 3 + m / 5) % c[4];
        int shoeDepth = theme == 1 ? ((shoe == 1 || shoe == 2) ? 1 : 3) : 2;
        add(f + "_shoes_" + std::to_string(shoe) + ".png", shoeDepth, 11);
        // Salt 8 of the same formula. Depth 10 is above every other layer, for bags that lie in
        // front of the whole figure. Model 8 in hip gets (40 + 56 + 6 + 1) % 12 = 7, which is one
        // of them.
        int bag = (m * 5 + 8 * 7 + theme * 3 + m / 5) % c[5];
        int bagDepth = theme == 1 ? 0
                                  : (theme == 2 ? ((bag == 3 || bag == 6 || bag == 7 || bag == 8) ? 10 : 1)
                                                : ((bag == 4 || bag == 8) ? 10 : 1));
        if (m % 3 != 1) add(f + "_bag_" + std::to_string(bag) + ".png", bagDepth, 13);
        if (m % 2 == 1) add(f + "_upperclo_" + n(c[2], 9) + ".png", 4, 17);
        // Salt 10 of the same formula. Punk downclo 9 drops to depth 0, just over the body and
        // under the shoes: model 1 gets (5 + 70 + 9) % 15 = 9. Socks share that depth but have a
        // higher order, so they still cover it.
        int down = (m * 5 + 10 * 7 + theme * 3 + m / 5) % c[3];
        add(f + "_downclo_" + std::to_string(down) + ".png", (theme == 3 && down == 9) ? 0 : 2, 18);
        if (m % 3 == 0) add(f + "_sunglasses_" + n(10, 11) + ".png", 5, 19);
        if (theme != 1 && m % 2 == 1) add(f + "_socks_" + n(theme == 2 ? 10 : 9, 12) + ".png", 0, 20);
        break;
    }
    }
    // Depth decides first, then order. No two layers of an outfit share an order number, so the
    // result does not depend on the sequence of the add calls above.
    std::stable_sort(l.begin(), l.end(), [](const Layer& a, const Layer& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    return l;
}

// Where each image is centred in model space: the model layer's slot positions, written
// out here on their own (not taken from the generator's canvases) so a sheet shows any
// item whose drawing has drifted from its slot.
bool slotCentre(const std::string& name, double& cx, double& cy) {
    // The position is found from parts of the file name. When no rule matches, the result is false
    // and cx and cy stay unset, so a caller must check before using them.
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    // Returns true so that each rule below can store its position and leave in one statement.
    auto set = [&](double x, double y) {
        cx = x;
        cy = y;
        return true;
    };
    // Model images are settled here and never fall through to the item rules. The body has no
    // rule, since compose places it without asking.
    if (name.rfind("guest", 0) == 0) {
        if (has("_eyebrows")) return set(129.5, 723);
        if (has("_eyes")) return set(129, 717.5);
        if (has("_lips")) return set(129.5, 691.5);
        if (has("_hair")) return set(131.5, 648.5);
        if (has("_clothes")) return set(78.5, 342);
        return false;
    }
    const std::string family = name.substr(0, name.find('_'));
    const bool couture = family == "masquerade" || family == "ball", ball = family == "ball",
               wedding = family == "wedding";
    int index = -1;
    {
        // The first run of digits in the name, so "wedding_bouquet_11.png" gives 11; a name
        // without digits keeps -1.
        size_t d = name.find_first_of("0123456789");
        if (d != std::string::npos) index = std::atoi(name.c_str() + d);
    }
    if (has("_hair_")) return set(131.5, 648);
    // No underscore after the word here, because masquerade dresses put their number straight
    // behind it.
    if (has("_dress")) return ball ? set(280, 309.5) : wedding ? set(167, 327.5) : set(119, 288.5);
    if (has("_upclo_")) return set(115, 500);
    if (has("_upperclo_")) return set(119, 529.5);
    if (has("_downclo_")) return set(116, 261);
    if (has("_mask_")) return set(126, 709);
    if (has("_hat_")) return set(123, 745.5);
    if (has("_earring_"))
        return family == "masquerade" ? set(129, 684)
               : ball                 ? set(128, 692.5)
               : wedding              ? set(129, 694)
                                      : set(128, 690.5);
    if (has("_necklace_"))
        return family == "masquerade" ? set(130, 625)
               : ball                 ? set(130, 634)
               : wedding              ? set(135, 644)
                                      : set(129, 570.5);
    if (has("_bracelet_")) return ball ? set(21.5, 426.5) : wedding ? set(22, 400) : set(119, 423);
    if (has("_shoes_")) return ball ? set(155.5, 48) : wedding ? set(150, 51.5) : set(147, 104.5);
    if (has("_crown_")) return wedding ? set(130, 756.5) : set(129, 745);
    if (has("_bag_")) return set(91.5, 355);
    if (has("_bouquet_")) return index >= 9 ? set(22, 400) : set(108, 381.5); // 9..12 are the bracelets
    if (has("_gloves_")) return set(116.5, 443);
    if (has("_veil_")) return set(26.5, 431);
    if (has("_sunglasses_")) return set(129, 708.5);
    if (has("_socks_")) return set(122.5, 238);
    (void)couture;
    return false;
}

// Rendered images, kept while the sheets are made: most are drawn on several sheets.
cairo_surface_t* rendered(const Job& j) {
    // The map owns the surfaces for the life of the process, so callers must not destroy what they
    // get. It has no lock: the sheets have to be made on one thread.
    static std::map<std::string, cairo_surface_t*> cache;
    auto it = cache.find(j.info.name);
    if (it != cache.end()) return it->second;
    cairo_surface_t* s = renderImage(j);
    cache.emplace(j.info.name, s);
    return s;
}

// Paints the layers in list order. Model space has y up and the sheet has y down, so an image's
// top edge lands at oy - top * scale. With scale 0.7 and oy 553, the body's top at 780 lands 546
// higher, at y = 7.
void compose(cairo_t* cr, const std::vector<Layer>& layers, double ox, double oy, double scale) {
    // (ox, oy) is where model point (0, 0) lands on the sheet, y down
    for (auto& l : layers) {
        const Job* j = findJob(l.image);
        if (!j) continue;
        double w = j->info.width / 2.0, h = j->info.height / 2.0; // points
        double left, top;
        // The body is hung by its top left corner at (0, 780), and the other images by their
        // centres.
        if (l.image.find("_body.png") != std::string::npos) {
            left = 0;
            top = 780;
        } else {
            double cx, cy;
            // An image whose name has no slot is reported and skipped; the layers after it are
            // still painted.
            if (!slotCentre(l.image, cx, cy)) {
                std::fprintf(stderr, "artgen: no slot position for %s\n", l.image.c_str());
                continue;
            }
            left = cx - w / 2;
            top = cy + h / 2;
        }
        cairo_save(cr);
        // The move comes before the scaling, so the offset counts in sheet pixels. The other way
        // round it would shrink along with the image.
        cairo_translate(cr, ox + left * scale, oy - top * scale);
        cairo_scale(cr, scale / 2, scale / 2);
        cairo_set_source_surface(cr, rendered(*j), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

const Rgb kInk = hex(0x7a2050);

// Centres s on (x, y) and shrinks it until it fits maxWidth. Language 1 selects the Latin font;
// there is no outline and no bold.
void caption(cairo_t* cr, const std::string& s, double x, double y, double maxWidth, double size = 9) {
    text(cr, s, 1, size, x, y, kInk, maxWidth, nullptr, 0, false);
}

// Draws a generated image with its top-left corner at (x, y), `scale` points per point.
void placeImage(cairo_t* cr, const Job& j, double x, double y, double scale) {
    // Works in sheet coordinates with y down, unlike compose. At scale 1 an image 200 pixels wide
    // covers 100 pixels of the sheet.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale / 2, scale / 2);
    cairo_set_source_surface(cr, rendered(j), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A light checkerboard behind images, so transparency and white art both show.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The squares drawn below may run past the right and bottom edges; the clip trims them to the
    // image's area.
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.86, 0.84, 0.88);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.93, 0.92, 0.95);
    // Only the lighter squares are drawn, over the darker ground. Even rows start at x and odd
    // rows 8 further right, both in steps of 16.
    for (double yy = y; yy < y + h; yy += 8)
        for (double xx = x + (static_cast<int>((yy - y) / 8) % 2) * 8; xx < x + w; xx += 16)
            cairo_rectangle(cr, xx, yy, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The length test has to come first: for a name shorter than the tail, the subtraction would wrap
// round to a huge position.
bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Takes over the surface and destroys it whether or not the file could be written, so a caller
// must not touch it afterwards.
bool save(cairo_surface_t* s, const std::string& path) {
    bool ok = writePng(s, path);
    cairo_surface_destroy(s);
    if (ok) std::fprintf(stderr, "artgen: wrote %s\n", path.c_str());
    return ok;
}

// Indexed by the theme number that outfit takes, so the order has to follow the cases there.
const char* const kThemeNames[] = {"couture", "jeans", "hip-hop", "punk", "wedding"};

bool modelSheet(const std::string& path) {
    // A cell is 270 * 0.36 + 6 = 103.2 wide and 800 * 0.36 + 18 = 306 high. The 120 figures fill
    // 12 rows of ten, two models to a row, on a sheet of 1032 x 3672.
    const double scale = 0.36, cellW = 270 * scale + 6, cellH = 800 * scale + 18;
    const int cols = 10, rows = (kModels * 5 + cols - 1) / cols;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(cols * cellW), static_cast<int>(rows * cellH));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.98, 0.94, 0.96);
    cairo_paint(cr);
    for (int m = 0; m < kModels; ++m)
        for (int t = 0; t < 5; ++t) {
            // Counts through the five themes of a model before the next model: model 3 in theme 4
            // is cell 19, so column 9 of row 1.
            int cell = m * 5 + t;
            double x = (cell % cols) * cellW, y = (cell / cols) * cellH;
            cairo_save(cr);
            cairo_rectangle(cr, x + 2, y + 2, cellW - 4, cellH - 4);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, t % 2 ? 0.93 : 0.96, 0.9, 0.95);
            cairo_paint(cr);
            // The model's ground line lies 288.4 below the cell's top. The body's top edge comes
            // out 7.6 below it, and the caption fits under the feet.
            compose(cr, outfit(m, t), x + 3 + 5 * scale, y + 4 + 790 * scale, scale);
            cairo_restore(cr);
            caption(cr, "#" + std::to_string(m) + " " + kThemeNames[t], x + cellW / 2, y + cellH - 8, cellW - 4);
        }
    cairo_destroy(cr);
    return save(sheet, path);
}

// Two models large enough to judge how each piece sits: every theme, and the bare body
// with its standard look beside.
bool closeupSheet(const std::string& path, const std::vector<int>& models) {
    // A column is 196 wide and a row 567 high. The seven columns are the bare body, the standard
    // look and the five themes.
    const double s = 0.7, w = 280 * s, h = 810 * s;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(7 * w), static_cast<int>(models.size() * h));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.98, 0.94, 0.96);
    cairo_paint(cr);
    for (size_t row = 0; row < models.size(); ++row) {
        const int m = models[row];
        const std::string g = "guest" + std::to_string(m);
        // The sheet height of model y = 0 in this row, shared by all seven figures so that they
        // stand on one line.
        const double oy = row * h + 790 * s;
        compose(cr, {{g + "_body.png", 0, 0, 0, 1}}, 10 * s, oy, s);
        // The order in this list is the painting order: clothes first, then the face, and the hair
        // last so that it falls over both.
        compose(cr,
                {{g + "_body.png", 0, 0, 0, 1},
                 {g + "_clothes.png", 0, 0, 2, 2},
                 {g + "_eyes0.png", 0, 0, 1, 3},
                 {g + "_eyebrows0.png", 0, 0, 1, 4},
                 {g + "_lips0.png", 0, 0, 1, 5},
                 {g + "_hair.png", 0, 0, 3, 6}},
                w + 10 * s, oy, s);
        for (int t = 0; t < 5; ++t) {
            // a veil's train reaches far to the left: keep each figure in its own cell
            cairo_save(cr);
            cairo_rectangle(cr, (t + 2) * w, row * h, w, h);
            cairo_clip(cr);
            compose(cr, outfit(m, t), (t + 2) * w + 10 * s, oy, s);
            cairo_restore(cr);
        }
    }
    cairo_destroy(cr);
    return save(sheet, path);
}

// Every face with each of the six makeup colours (eyes, brows and lips of the same index)
// and the standard hair: how the makeup room's picks look on each skin.
bool faceSheet(const std::string& path) {
    // Cells are 90 x 108. Twelve columns hold two models with six colours each, so 24 models need
    // 12 rows and the sheet is 1080 x 1296.
    const double s = 0.9, cw = 100 * s, ch = 120 * s;
    const int cols = 12;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(cols * cw),
                                                        static_cast<int>((kModels * 6 / cols) * ch));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.98, 0.94, 0.96);
    cairo_paint(cr);
    for (int m = 0; m < kModels; ++m)
        for (int i = 0; i < 6; ++i) {
            const int cell = m * 6 + i;
            const double x = (cell % cols) * cw, y = (cell / cols) * ch;
            const std::string g = "guest" + std::to_string(m), k = std::to_string(i);
            cairo_save(cr);
            // The whole figure is composed each time; this clip of 88 x 106 is what cuts it down
            // to the face and keeps the body out of the neighbouring cells.
            cairo_rectangle(cr, x + 1, y + 1, cw - 2, ch - 2);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, i % 2 ? 0.95 : 0.92, 0.88, 0.93);
            cairo_paint(cr);
            // the face's middle (130, 705) at the cell's centre
            compose(cr,
                    {{g + "_body.png", 0, 0, 0, 1},
                     {g + "_eyes" + k + ".png", 0, 0, 2, 2},
                     {g + "_eyebrows" + k + ".png", 0, 0, 2, 3},
                     {g + "_lips" + k + ".png", 0, 0, 2, 4},
                     {g + "_hair.png", 0, 0, 3, 5}},
                    x + cw / 2 - 130 * s, y + ch / 2 + 705 * s, s);
            cairo_restore(cr);
        }
    cairo_destroy(cr);
    return save(sheet, path);
}

// The run an item image belongs to: its name without the index ("jeans_upclo").
std::string runOf(const std::string& thumb) {
    // Cuts the 8 characters of "_sub.png", or 6 for other endings, then the number and the
    // underscore before it: "jeans_upclo_12_sub.png" becomes "jeans_upclo_12", "jeans_upclo_" and
    // at last "jeans_upclo".
    std::string base = thumb.substr(0, thumb.size() - (endsWith(thumb, "_sub.png") ? 8 : 6));
    // Veil names end in a letter after the number, so removing trailing digits would leave every
    // veil in a run of its own.
    if (base.rfind("wedding_veil_", 0) == 0) return "wedding_veil";
    // If the base is all digits nothing is found, and adding 1 to that result wraps to 0. The base
    // is then empty, which the next test allows for.
    size_t end = base.find_last_not_of("0123456789");
    base = base.substr(0, end + 1);
    if (!base.empty() && base.back() == '_') base.pop_back();
    return base;
}

// Thumbnails of one theme, one row per run, at the size a player sees them.
bool itemSheet(const std::string& path, const std::vector<std::string>& prefixes, bool makeup) {
    // The rows keep pointers into the list that jobs() returns, so that list must stay in place
    // while the sheet is made.
    std::vector<std::pair<std::string, std::vector<const Job*>>> runs;
    for (auto& j : jobs()) {
        const std::string& n = j.info.name;
        // With makeup set, the section alone decides and the prefixes are ignored.
        bool want = makeup ? (j.section == "makeup") : (j.section == "items" && endsWith(n, "_sub.png"));
        if (!want) continue;
        if (!makeup) {
            bool match = false;
            for (auto& p : prefixes) match = match || n.rfind(p, 0) == 0;
            if (!match) continue;
        }
        std::string run = makeup ? n.substr(0, n.find('_', 7)) + (endsWith(n, "_a.png") ? " sticks" : "") : runOf(n);
        // Only the latest run is compared, so the images of a run must follow each other in
        // jobs(); a run that came back later would start a second row.
        if (runs.empty() || runs.back().first != run) runs.push_back({run, {}});
        runs.back().second.push_back(&j);
    }
    const double label = 130, cellW = 78;
    // A first pass finds the sheet's size, as the surface cannot grow later. Sixteen items make a
    // row 130 + 16 * 78 + 6 = 1384 wide. The drawing pass below computes the row heights again,
    // and both must use the same rule.
    double W = label, H = 6;
    for (auto& [run, items] : runs) {
        double rowH = 0;
        for (auto* j : items) rowH = std::max(rowH, j->info.height / 2.0 + 6);
        W = std::max(W, label + items.size() * cellW + 6);
        H += rowH;
    }
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(W), static_cast<int>(H + 6));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 0.97, 0.98);
    cairo_paint(cr);
    double y = 6;
    for (auto& [run, items] : runs) {
        double rowH = 0;
        for (auto* j : items) rowH = std::max(rowH, j->info.height / 2.0 + 6);
        caption(cr, run + " (" + std::to_string(items.size()) + ")", label / 2, y + rowH / 2, label - 8, 11);
        for (size_t i = 0; i < items.size(); ++i) placeImage(cr, *items[i], label + i * cellW, y, 1);
        y += rowH;
    }
    cairo_destroy(cr);
    return save(sheet, path);
}

// Every interface image once (the English variant of lettered ones), at half the size a
// player sees, with its name; and the lettered ones in all three languages side by side.
bool uiSheet(const std::string& path) {
    std::vector<const Job*> list;
    for (auto& j : jobs()) {
        const std::string& n = j.info.name;
        if (j.info.kind != AssetKind::Image) continue;
        if (j.section != "lettered" && j.section != "screens" && j.section != "particles") continue;
        // Names with a language ending are left to languageSheet; here the plain name stands for
        // the picture.
        if (endsWith(n, "_kr.png") || endsWith(n, "_jp.png") || endsWith(n, "_en.png")) continue;
        list.push_back(&j);
    }
    const double W = 1500, maxW = 285, maxH = 180, gap = 8;
    // flow layout: rows of images, each shrunk to fit maxW x maxH at most
    struct Cell {
        const Job* j;
        double x, y, k;
    };
    std::vector<Cell> cells;
    double x = gap, y = gap, rowH = 0;
    for (auto* j : list) {
        double w = j->info.width / 2.0, h = j->info.height / 2.0;
        // Shrinks but never enlarges. An image of 1140 x 400 pixels is 570 x 200 points, so k is
        // the least of 1, 0.5 and 0.9.
        double k = std::min({1.0, maxW / w, maxH / h});
        // Narrow images still get 60 of width so that their names stay readable; the extra 16 of
        // height is the caption's line.
        double cw = std::max(w * k, 60.0) + gap, ch = std::max(h * k, 4.0) + 16 + gap;
        // The row is full: go back to the left edge and move down by the tallest cell of the row
        // just ended.
        if (x + cw > W) {
            x = gap;
            y += rowH;
            rowH = 0;
        }
        cells.push_back({j, x, y, k});
        x += cw;
        rowH = std::max(rowH, ch);
    }
    // y moves only when a row wraps, so the height of the last row is added here.
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(W), static_cast<int>(y + rowH + gap));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (auto& c : cells) {
        double w = c.j->info.width / 2.0 * c.k, h = std::max(c.j->info.height / 2.0 * c.k, 1.0);
        checker(cr, c.x, c.y, w, h);
        placeImage(cr, *c.j, c.x, c.y, c.k);
        std::string n = c.j->info.name.substr(0, c.j->info.name.size() - 4);
        caption(cr, n, c.x + std::max(w, 60.0) / 2, c.y + h + 8, std::max(w, 60.0), 8);
    }
    cairo_destroy(cr);
    return save(sheet, path);
}

// Collects triples in the order Korean, English, Japanese. Two passes are needed because the plain
// file name means English for some pictures and Korean for others. A picture that lacks one of the
// three is left out.
bool languageSheet(const std::string& path) {
    std::vector<std::vector<const Job*>> rows;
    for (auto& j : jobs()) {
        const std::string& n = j.info.name;
        if (!endsWith(n, "_kr.png")) continue;
        std::string base = n.substr(0, n.size() - 7);
        const Job* en = findJob(base + ".png");
        const Job* jp = findJob(base + "_jp.png");
        if (en && jp) rows.push_back({&j, en, jp});
    }
    for (auto& j : jobs()) { // guide pictures: Korean under the plain name
        const std::string& n = j.info.name;
        if (!endsWith(n, "_en.png")) continue;
        std::string base = n.substr(0, n.size() - 7);
        const Job* jp = findJob(base + "_jp.png");
        const Job* kr = findJob(base + ".png");
        // This guide's Korean picture is filed under a name without the "main_" prefix.
        if (!kr && base == "main_button_level_guide") kr = findJob("button_level_guide.png");
        if (kr && jp) rows.push_back({kr, &j, jp});
    }
    const int perLine = 3; // three triples per line
    const double colW = 3 * 120 + 20;
    double H = 8, lineH = 0;
    std::vector<double> lineHeights;
    for (size_t i = 0; i < rows.size(); ++i) {
        double h = 0;
        for (auto* j : rows[i]) h = std::max(h, std::min(j->info.height / 2.0, 120.0));
        lineH = std::max(lineH, h + 8);
        // A line ends at its third triple, or at the last triple when the line is not full. Its
        // height is that of its tallest picture, capped at 120, plus 8.
        if (i % perLine == perLine - 1 || i + 1 == rows.size()) {
            lineHeights.push_back(lineH);
            H += lineH;
            lineH = 0;
        }
    }
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(perLine * colW + 8), static_cast<int>(H + 8));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double y = 8;
    for (size_t i = 0; i < rows.size(); ++i) {
        double x = 8 + (i % perLine) * colW;
        for (auto* j : rows[i]) {
            double w = j->info.width / 2.0, h = j->info.height / 2.0;
            // A width of at most 116 in steps of 120 leaves a gap of 4 between languages. The
            // height never exceeds what was measured above, so lines do not overlap.
            double k = std::min({1.0, 116 / w, 120 / h});
            checker(cr, x, y, w * k, h * k);
            placeImage(cr, *j, x, y, k);
            x += 120;
        }
        if (i % perLine == perLine - 1) y += lineHeights[i / perLine];
    }
    cairo_destroy(cr);
    return save(sheet, path);
}

} // namespace

// The sheet call stands before "&& ok" each time, so one failure does not stop the sheets after
// it. An error from creating the directory is not tested here; it shows when a file in it cannot
// be opened.
bool writeContactSheets(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = modelSheet(dir + "/models.png");
    // Model 3 is odd and 16 even, so the couture column shows both the ball and the masquerade
    // family.
    ok = closeupSheet(dir + "/models_closeup.png", {3, 16}) && ok;
    ok = faceSheet(dir + "/faces.png") && ok;
    ok = itemSheet(dir + "/items_couture.png", {"masquerade_", "ball_"}, false) && ok;
    ok = itemSheet(dir + "/items_jeans.png", {"jeans_"}, false) && ok;
    ok = itemSheet(dir + "/items_hiphop.png", {"hip_"}, false) && ok;
    ok = itemSheet(dir + "/items_punk.png", {"punk_"}, false) && ok;
    ok = itemSheet(dir + "/items_wedding.png", {"wedding_"}, false) && ok;
    ok = itemSheet(dir + "/items_makeup.png", {}, true) && ok;
    ok = uiSheet(dir + "/ui.png") && ok;
    ok = languageSheet(dir + "/ui_languages.png") && ok;
    return ok;
}

} // namespace artgen

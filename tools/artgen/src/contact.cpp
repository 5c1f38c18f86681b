#include "jobs.h"

#include "art.h"
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

namespace artgen {

namespace {

struct Layer {
    std::string image;
    double cx, cy;  // slot position (centre) in model space; the body uses its corner
    int depth;
    int order;      // slot number: ties keep the order the model layer adds them in
};

// One outfit per theme, picked from the model's index so the sheet shows many items.
std::vector<Layer> outfit(int m, int theme) {
    std::vector<Layer> l;
    std::string g = "guest" + std::to_string(m);
    auto add = [&](const std::string& name, int depth, int order) {
        const Job* j = findJob(name);
        if (!j) {
            std::fprintf(stderr, "artgen: contact sheet misses %s\n", name.c_str());
            return;
        }
        l.push_back({name, 0, 0, depth, order});
    };
    auto n = [&](int count, int salt) { return std::to_string((m * 5 + salt * 7 + theme * 3 + m / 5) % count); };
    add(g + "_body.png", 0, 1);
    add(g + "_eyes" + std::to_string(m % 6) + ".png", 2, 2);
    add(g + "_eyebrows" + std::to_string((m + 2) % 6) + ".png", 2, 3);
    add(g + "_lips" + std::to_string((m + 4) % 6) + ".png", 2, 4);
    switch (theme) {
    case 0: {
        bool ball = m % 2;
        std::string f = ball ? "ball" : "masquerade";
        add(f + "_hair_" + n(ball ? 9 : 8, 1) + ".png", 5, 5);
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
            static const char* veils[] = {"0_b", "1_b", "2_b", "3_f", "4_f", "5_b", "6_b", "7_f", "8_f", "9_f", "10_f"};
            std::string v = veils[(m * 5 + 1) % 11];
            add("wedding_veil_" + v + ".png", v.back() == 'b' ? -1 : 5, 16);
        }
        break;
    default: {
        static const char* fam[] = {"", "jeans", "hip", "punk"};
        std::string f = fam[theme];
        int counts[4][8] = {{}, {10, 16, 12, 16, 14, 11, 10, 10}, {12, 14, 14, 14, 16, 12, 10, 10}, {12, 16, 15, 15, 16, 11, 10, 9}};
        int* c = counts[theme];
        add(f + "_hair_" + n(c[0], 1) + ".png", 5, 5);
        add(f + "_upclo_" + n(c[1], 2) + ".png", 3, 6);
        if (theme != 1 && m % 2 == 0) add(f + "_hat_" + n(theme == 2 ? 11 : 7, 3) + ".png", 6, 7);
        add(f + "_earring_" + n(10, 4) + ".png", 5, 8);
        add(f + "_necklace_" + n(theme == 1 ? 10 : 13, 5) + ".png", 3, 9);
        add(f + "_bracelet_" + n(9, 6) + ".png", 2, 10);
        int shoe = (m * 5 + 7 * 7 + theme * 3 + m / 5) % c[4];
        int shoeDepth = theme == 1 ? ((shoe == 1 || shoe == 2) ? 1 : 3) : 2;
        add(f + "_shoes_" + std::to_string(shoe) + ".png", shoeDepth, 11);
        int bag = (m * 5 + 8 * 7 + theme * 3 + m / 5) % c[5];
        int bagDepth = theme == 1 ? 0 : (theme == 2 ? ((bag == 3 || bag == 6 || bag == 7 || bag == 8) ? 10 : 1)
                                                    : ((bag == 4 || bag == 8) ? 10 : 1));
        if (m % 3 != 1) add(f + "_bag_" + std::to_string(bag) + ".png", bagDepth, 13);
        if (m % 2 == 1) add(f + "_upperclo_" + n(c[2], 9) + ".png", 4, 17);
        int down = (m * 5 + 10 * 7 + theme * 3 + m / 5) % c[3];
        add(f + "_downclo_" + std::to_string(down) + ".png", (theme == 3 && down == 9) ? 0 : 2, 18);
        if (m % 3 == 0) add(f + "_sunglasses_" + n(10, 11) + ".png", 5, 19);
        if (theme != 1 && m % 2 == 1) add(f + "_socks_" + n(theme == 2 ? 10 : 9, 12) + ".png", 0, 20);
        break;
    }
    }
    std::stable_sort(l.begin(), l.end(), [](const Layer& a, const Layer& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    return l;
}

// Where each image is centred in model space: the slot positions of the model layer.
bool slotCentre(const std::string& name, double& cx, double& cy) {
    static std::map<std::string, std::pair<double, double>> cache;
    auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
    if (has("_eyebrows")) { cx = 129.5; cy = 723; return true; }
    if (has("_eyes")) { cx = 129; cy = 717.5; return true; }
    if (has("_lips")) { cx = 129.5; cy = 691.5; return true; }
    // item images: reconstruct the reference the generator drew
    std::string base = name.substr(0, name.size() - 4);
    size_t us = base.find('_');
    std::string family = base.substr(0, us);
    std::string rest = base.substr(us + 1);
    std::string part;
    if (family == "masquerade" && rest.rfind("dress", 0) == 0) part = "dress";
    else part = rest.substr(0, rest.find('_'));
    if (family == "wedding" && part == "bouquet") {
        int idx = std::stoi(rest.substr(rest.find('_') + 1));
        if (idx >= 9) part = "corsage";
    }
    ItemRef it{family, part, 0, false};
    Box b = itemCanvas(it);
    cx = b.cx;
    cy = b.cy;
    return true;
}

void compose(cairo_t* cr, const std::vector<Layer>& layers, double ox, double oy, double scale) {
    // (ox, oy) is where model point (0, 0) lands on the sheet, y down
    for (auto& l : layers) {
        const Job* j = findJob(l.image);
        if (!j) continue;
        cairo_surface_t* s = renderImage(*j);
        double w = j->info.width / 2.0, h = j->info.height / 2.0;  // points
        double left, top;
        if (l.image.find("_body.png") != std::string::npos) {
            left = 0;
            top = 780;
        } else {
            double cx, cy;
            slotCentre(l.image, cx, cy);
            left = cx - w / 2;
            top = cy + h / 2;
        }
        cairo_save(cr);
        cairo_translate(cr, ox + left * scale, oy - top * scale);
        cairo_scale(cr, scale / 2, scale / 2);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
}

bool save(cairo_surface_t* s, const std::string& path) {
    bool ok = writePng(s, path);
    cairo_surface_destroy(s);
    if (ok) std::fprintf(stderr, "artgen: wrote %s\n", path.c_str());
    return ok;
}

}  // namespace

bool writeContactSheets(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // models: one row per pair of models, five themes each
    const double scale = 0.36, cellW = 270 * scale + 6, cellH = 800 * scale + 18;
    const int cols = 10, rows = (kModels * 5 + cols - 1) / cols;
    int W = static_cast<int>(cols * cellW), H = static_cast<int>(rows * cellH);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.98, 0.94, 0.96);
    cairo_paint(cr);
    static const char* themeNames[] = {"couture", "jeans", "hip-hop", "punk", "wedding"};
    for (int m = 0; m < kModels; ++m)
        for (int t = 0; t < 5; ++t) {
            int cell = m * 5 + t;
            double x = (cell % cols) * cellW, y = (cell / cols) * cellH;
            cairo_rectangle(cr, x + 2, y + 2, cellW - 4, cellH - 4);
            cairo_set_source_rgb(cr, t % 2 ? 0.93 : 0.96, 0.9, 0.95);
            cairo_fill(cr);
            compose(cr, outfit(m, t), x + 3 + 5 * scale, y + 4 + 790 * scale, scale);
            text(cr, "#" + std::to_string(m) + " " + themeNames[t], 1, 9, x + cellW / 2, y + cellH - 8, hex(0x7a2050), cellW - 4, nullptr, 0, false);
        }
    cairo_destroy(cr);
    if (!save(sheet, dir + "/models.png")) return false;

    // close-up of the first two models, to judge how garments sit
    {
        const double s2 = 0.8, w2 = 280 * s2, h2 = 800 * s2;
        cairo_surface_t* cs = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(5 * w2), static_cast<int>(2 * h2));
        cairo_t* c2 = cairo_create(cs);
        cairo_set_source_rgb(c2, 0.98, 0.94, 0.96);
        cairo_paint(c2);
        for (int m = 0; m < 2; ++m)
            for (int t = 0; t < 5; ++t) compose(c2, outfit(m, t), t * w2 + 10 * s2, m * h2 + 790 * s2, s2);
        cairo_destroy(c2);
        if (!save(cs, dir + "/models_closeup.png")) return false;
    }

    // thumbnails: every "_sub" and "_s" image in catalog order
    std::vector<const Job*> thumbs;
    for (auto& j : jobs()) {
        const std::string& n = j.info.name;
        if (n.size() > 8 && (n.compare(n.size() - 8, 8, "_sub.png") == 0 || n.compare(n.size() - 6, 6, "_s.png") == 0) &&
            n.rfind("pop_theme_", 0) != 0)
            thumbs.push_back(&j);
    }
    const int tc = 30;
    const double tw = 74, th = 84;
    int TW = static_cast<int>(tc * tw), TH = static_cast<int>(((thumbs.size() + tc - 1) / tc) * th);
    sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, TW, TH);
    cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        cairo_surface_t* s = renderImage(*thumbs[i]);
        double x = (i % tc) * tw + 1, y = (i / tc) * th + 1;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
    cairo_destroy(cr);
    return save(sheet, dir + "/thumbnails.png");
}

}  // namespace artgen

// Garments, accessories and face parts land on the body: each generated image, placed by
// its centre at the model-space point the model layer uses for its slot, covers the part of
// the body it is worn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "asset_files.h"

namespace {

using namespace artgen_test;

// Model space: points, origin at the body's bottom-left corner, y up. Images are at content
// scale 2.
struct Placed {
    Rgba img;
    double left = 0, top = 0; // model-space corner of the image
    bool ok = false;
    [[nodiscard]] bool inkAt(double x, double y) const {
        const int px = int(std::floor((x - left) * 2)), py = int(std::floor((top - y) * 2));
        if (px < 0 || py < 0 || px >= img.width || py >= img.height) return false;
        return img.alpha(px, py) > 128;
    }
};

Placed placeCentred(const std::string& name, double cx, double cy) {
    Placed p;
    p.ok = readPng(assetPath(name), p.img);
    p.left = cx - p.img.width / 4.0;
    p.top = cy + p.img.height / 4.0;
    return p;
}

const Placed& body() {
    static const Placed b = [] {
        Placed p;
        p.ok = readPng(assetPath("guest0_body.png"), p.img);
        p.left = 0;
        p.top = p.img.height / 2.0;
        return p;
    }();
    return b;
}

// One point of model space every half point.
template <class F> void forEachPoint(double x0, double x1, double y0, double y1, F f) {
    for (double y = y0; y < y1; y += 0.5)
        for (double x = x0; x < x1; x += 0.5) f(x + 0.25, y + 0.25);
}

// Share of the body's own pixels in the band y0..y1 (and x0..x1) that the item covers.
double coverage(const Placed& item, double y0, double y1, double x0 = 0, double x1 = 260) {
    int bodyPx = 0, covered = 0;
    forEachPoint(x0, x1, y0, y1, [&](double x, double y) {
        if (!body().inkAt(x, y)) return;
        ++bodyPx;
        covered += item.inkAt(x, y);
    });
    return bodyPx ? double(covered) / bodyPx : 0;
}

struct Ink {
    double cx = 0, cy = 0;
    int count = 0;
    double onBody = 0; // share of the ink that lies on the body
};

Ink ink(const Placed& item) {
    Ink k;
    int on = 0;
    for (int py = 0; py < item.img.height; ++py)
        for (int px = 0; px < item.img.width; ++px) {
            if (item.img.alpha(px, py) <= 128) continue;
            const double x = item.left + (px + 0.5) / 2, y = item.top - (py + 0.5) / 2;
            k.cx += x;
            k.cy += y;
            on += body().inkAt(x, y);
            ++k.count;
        }
    if (k.count) {
        k.cx /= k.count;
        k.cy /= k.count;
        k.onBody = double(on) / k.count;
    }
    return k;
}

// How an item of one slot must sit. Every 5-point slice of the band y0..y1 is covered by at
// least `minSlice` of the body's pixels on each side of the centre line (within x0..x1), so
// a garment moved up, down or sideways leaves bare skin at an edge; at least `minOnBody` of
// the item's ink lies on the body; and the middle of the ink lies in the box.
struct Fit {
    double y0 = 0, y1 = 0, x0 = 0, x1 = 260, minSlice = 0;
    double minOnBody = 0;
    double boxX0 = 0, boxX1 = 260, boxY0 = 0, boxY1 = 780;
};

struct SlotCase {
    std::string pattern; // one "%d"
    int count;
    double cx, cy; // the slot position (centre) of the model layer
    Fit fit;
};

// Body landmarks: head from y 640 to 780 with the eyes at 717, shoulders near 600, waist
// near 470, hips near 400, knees near 220, feet from 0 to 30; the torso spans x 97..163 and
// the arms hang beside it with the hands at about y 370..400.
const Fit kTorso{150, 590, 97, 163, 0.9, 0.35, 126, 145, 220, 390}; // gowns reach the feet
const Fit kTop{520, 590, 97, 163, 0.97, 0.65, 126, 144, 495, 595};
const Fit kOuter{470, 640, 97, 163, 0.4, 0.6, 126, 134, 510, 580}; // open fronts show the top
const Fit kBottom{375, 470, 97, 163, 0.95, 0.55, 126, 134, 265, 435};
const Fit kShoes{0, 0, 0, 260, 0, 0.5, 126, 134, 15, 125};
const Fit kSocks{10, 100, 0, 260, 0.3, 0.95, 126, 134, 45, 265}; // fishnets let skin through
const Fit kHair{735, 770, 97, 163, 0.97, 0, 126, 160, 635, 755};
const Fit kHat{745, 770, 97, 163, 0.85, 0, 124, 140, 745, 785};
const Fit kCrown{0, 0, 0, 260, 0, 0.4, 126, 134, 742, 762};
const Fit kMask{720, 725, 97, 163, 0.9, 0.85, 124, 136, 713, 721};
const Fit kGlasses{710, 720, 97, 163, 0.5, 0.95, 126, 134, 707, 720};
const Fit kEarrings{0, 0, 0, 260, 0, 0, 127.5, 132.5, 680, 703}; // a pair, one on each ear
const Fit kNecklace{0, 0, 0, 260, 0, 0.8, 126, 154, 578, 662};
const Fit kBracelets{0, 0, 0, 260, 0, 0.9, 60, 135, 405, 417};
const Fit kBag{0, 0, 0, 260, 0, 0, 55, 67, 318, 380};
const Fit kBouquet{0, 0, 0, 260, 0, 0.9, 118, 127, 400, 415};
const Fit kGloves{365, 410, 0, 260, 0.2, 0.9, 126, 134, 380, 458};
const Fit kVeil{0, 0, 0, 260, 0, 0, 55, 135, 360, 720};
const Fit kEyes{0, 0, 0, 260, 0, 0.95, 127, 133, 711, 718};
const Fit kBrows{0, 0, 0, 260, 0, 0.95, 127, 133, 721, 729};
const Fit kLips{0, 0, 0, 260, 0, 0.95, 127, 133, 688, 695};
const Fit kClothes{400, 590, 97, 163, 0.9, 0.6, 126, 134, 375, 492};

std::vector<SlotCase> slotCases() {
    std::vector<SlotCase> c = {
        {"masquerade_dress%d.png", 8, 119, 288.5, kTorso},
        {"ball_dress_%d.png", 11, 280, 309.5, kTorso},
        {"wedding_dress_%d.png", 14, 167, 327.5, kTorso},
        {"jeans_upclo_%d.png", 16, 115, 500, kTop},
        {"hip_upclo_%d.png", 14, 115, 500, kTop},
        {"punk_upclo_%d.png", 16, 115, 500, kTop},
        {"jeans_upperclo_%d.png", 12, 119, 529.5, kOuter},
        {"hip_upperclo_%d.png", 14, 119, 529.5, kOuter},
        {"punk_upperclo_%d.png", 15, 119, 529.5, kOuter},
        {"jeans_downclo_%d.png", 16, 116, 261, kBottom},
        {"hip_downclo_%d.png", 14, 116, 261, kBottom},
        {"punk_downclo_%d.png", 15, 116, 261, kBottom},
        {"masquerade_shoes_%d.png", 8, 147, 104.5, kShoes},
        {"ball_shoes_%d.png", 11, 155.5, 48, kShoes},
        {"jeans_shoes_%d.png", 14, 147, 104.5, kShoes},
        {"hip_shoes_%d.png", 16, 147, 104.5, kShoes},
        {"punk_shoes_%d.png", 16, 147, 104.5, kShoes},
        {"wedding_shoes_%d.png", 13, 150, 51.5, kShoes},
        {"hip_socks_%d.png", 10, 122.5, 238, kSocks},
        {"punk_socks_%d.png", 9, 122.5, 238, kSocks},
        {"masquerade_mask_%d.png", 9, 126, 709, kMask},
        {"hip_hat_%d.png", 11, 123, 745.5, kHat},
        {"punk_hat_%d.png", 7, 123, 745.5, kHat},
        {"ball_crown_%d.png", 10, 129, 745, kCrown},
        {"wedding_crown_%d.png", 9, 130, 756.5, kCrown},
        {"masquerade_earring_%d.png", 8, 129, 684, kEarrings},
        {"ball_earring_%d.png", 7, 128, 692.5, kEarrings},
        {"jeans_earring_%d.png", 10, 128, 690.5, kEarrings},
        {"hip_earring_%d.png", 10, 128, 690.5, kEarrings},
        {"punk_earring_%d.png", 10, 128, 690.5, kEarrings},
        {"wedding_earring_%d.png", 13, 129, 694, kEarrings},
        {"masquerade_necklace_%d.png", 8, 130, 625, kNecklace},
        {"ball_necklace_%d.png", 8, 130, 634, kNecklace},
        {"jeans_necklace_%d.png", 10, 129, 570.5, kNecklace},
        {"hip_necklace_%d.png", 13, 129, 570.5, kNecklace},
        {"punk_necklace_%d.png", 13, 129, 570.5, kNecklace},
        {"wedding_necklace_%d.png", 7, 135, 644, kNecklace},
        {"ball_bracelet_%d.png", 4, 21.5, 426.5, kBracelets},
        {"jeans_bracelet_%d.png", 9, 119, 423, kBracelets},
        {"hip_bracelet_%d.png", 9, 119, 423, kBracelets},
        {"punk_bracelet_%d.png", 9, 119, 423, kBracelets},
        {"wedding_bracelet_%d.png", 4, 22, 400, kBracelets},
        {"jeans_bag_%d.png", 11, 91.5, 355, kBag},
        {"hip_bag_%d.png", 12, 91.5, 355, kBag},
        {"punk_bag_%d.png", 11, 91.5, 355, kBag},
        {"wedding_bouquet_%d.png", 9, 108, 381.5, kBouquet},
        {"wedding_gloves_%d.png", 4, 116.5, 443, kGloves},
        {"jeans_sunglasses_%d.png", 10, 129, 708.5, kGlasses},
        {"hip_sunglasses_%d.png", 10, 129, 708.5, kGlasses},
        {"punk_sunglasses_%d.png", 10, 129, 708.5, kGlasses},
    };
    for (const char* f : {"masquerade", "jeans", "hip", "punk", "wedding"}) {
        const std::map<std::string, int> counts = {
            {"masquerade", 8}, {"jeans", 10}, {"hip", 12}, {"punk", 12}, {"wedding", 14}};
        c.push_back({std::string(f) + "_hair_%d.png", counts.at(f), 131.5, 648, kHair});
    }
    c.push_back({"ball_hair_%d.png", 9, 131.5, 648, kHair});
    return c;
}

std::string nameOf(const std::string& pattern, int i) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern.c_str(), i);
    return buf;
}

void expectFits(const std::string& name, const Placed& item, const Fit& f) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(item.ok);
    const Ink k = ink(item);
    ASSERT_GT(k.count, 0);
    EXPECT_TRUE(k.cx >= f.boxX0 && k.cx <= f.boxX1 && k.cy >= f.boxY0 && k.cy <= f.boxY1)
        << "middle of the ink at (" << k.cx << ", " << k.cy << ")";
    EXPECT_GE(k.onBody, f.minOnBody);
    for (double y = f.y0; y < f.y1; y += 5) {
        EXPECT_GE(coverage(item, y, y + 5, f.x0, 130), f.minSlice) << "left of the centre at y " << y;
        EXPECT_GE(coverage(item, y, y + 5, 130, f.x1), f.minSlice) << "right of the centre at y " << y;
    }
}

TEST(ModelFit, EveryItemLandsOnTheBodyPartItIsWornOn) {
    ASSERT_TRUE(body().ok);
    int items = 0;
    for (const SlotCase& c : slotCases())
        for (int i = 0; i < c.count; ++i) {
            const std::string name = nameOf(c.pattern, i);
            expectFits(name, placeCentred(name, c.cx, c.cy), c.fit);
            ++items;
        }
    EXPECT_GT(items, 550);
}

TEST(ModelFit, VeilsHangFromTheHeadInFrontOrBehind) {
    const char* veils[] = {"0_b", "1_b", "2_b", "3_f", "4_f", "5_b", "6_b", "7_f", "8_f", "9_f", "10_f"};
    for (const char* v : veils) {
        const std::string name = std::string("wedding_veil_") + v + ".png";
        const Placed p = placeCentred(name, 26.5, 431);
        expectFits(name, p, kVeil);
        // fastened on the head: some of it lies over the top of the head
        EXPECT_GT(coverage(p, 740, 780, 100, 160), 0.05) << name;
    }
}

TEST(ModelFit, FacePartsOfEveryModelSitOnItsFace) {
    for (int m = 0; m < 24; ++m)
        for (int i = 0; i < 6; ++i) {
            const std::string g = "guest" + std::to_string(m);
            expectFits(g + "_eyes" + std::to_string(i) + ".png",
                       placeCentred(g + "_eyes" + std::to_string(i) + ".png", 129, 717.5), kEyes);
            expectFits(g + "_eyebrows" + std::to_string(i) + ".png",
                       placeCentred(g + "_eyebrows" + std::to_string(i) + ".png", 129.5, 723), kBrows);
            expectFits(g + "_lips" + std::to_string(i) + ".png",
                       placeCentred(g + "_lips" + std::to_string(i) + ".png", 129.5, 691.5), kLips);
        }
}

TEST(ModelFit, StandardLookDressesTheBody) {
    for (int m = 0; m < 24; ++m) {
        const std::string g = "guest" + std::to_string(m);
        expectFits(g + "_hair.png", placeCentred(g + "_hair.png", 131.5, 648.5), kHair);
        const Placed clothes = placeCentred(g + "_clothes.png", 78.5, 342);
        expectFits(g + "_clothes.png", clothes, kClothes);
    }
}

} // namespace

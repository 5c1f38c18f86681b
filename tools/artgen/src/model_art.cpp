/*
 * Draws dress-up figures with cairo as layers: body, eyes, brows, lips, hair and clothes. The
 * layers share one coordinate space, with y pointing up and the figure symmetric about x = 130, so
 * separately drawn images line up when stacked. modelSpace must put that space on the context
 * before a layer is drawn. A model number is turned into colours and style numbers by modelLook,
 * which the body, face and clothes functions call themselves, while drawHair takes a HairStyle
 * that hairForModel can build. Nearly all outlines are point lists or cairo curves, and the point
 * lists are rounded by smoothPath and completed by mirrored.
 */
#include "art.h"

#include <cmath>
#include <functional>

namespace artgen {

// Appends a smooth curve that passes through each point, turning Catmull-Rom tangents into Bezier
// control points: each handle is a sixth of the distance between a point's two neighbours. With p0
// = (0,0), p1 = (6,0) and p2 = (12,6), the first handle is (6 + 12/6, 0 + 6/6) = (8,1). Fewer than
// two points add nothing. The existing path is not cleared, so a caller that wants only this shape
// must start from an empty path.
void smoothPath(cairo_t* cr, const std::vector<Pt>& p, bool closed) {
    size_t n = p.size();
    if (n < 2) return;
    auto at = [&](long i) -> Pt {
        // The remainder of a negative number is negative in C++, so n is added before the second
        // remainder. With 13 points, index -1 becomes 12, the last point.
        if (closed)
            return p[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        // An open path repeats its end points as the missing neighbours, which lets the curve
        // start and stop exactly on them.
        if (i < 0) return p[0];
        if (i >= static_cast<long>(n)) return p[n - 1];
        return p[static_cast<size_t>(i)];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    // A closed path needs one more segment, from the last point back to the first.
    long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segs; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

// Reflects points about x = 130 and also reverses their order. The reversal lets a right half
// listed top to bottom be followed directly by its left half running bottom to top, as torso and
// the dress outline do. It also keeps the winding direction, which a reflection alone would flip.
std::vector<Pt> mirrored(const std::vector<Pt>& pts) {
    std::vector<Pt> out;
    out.reserve(pts.size());
    for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({260 - it->x, it->y});
    return out;
}

// Places model point (cx, cy) at the centre of a w by h image and flips y, since cairo's y grows
// downwards. For cy = 700 and h = 100, model y 750 lands on row 0 and y 650 on row 100. The
// translation must come before the scale, because its offsets are in unflipped image units.
void modelSpace(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_translate(cr, -(cx - w / 2), cy + h / 2);
    cairo_scale(cr, 1, -1);
}

namespace {

// The table sizes are repeated as plain numbers in modelLook (12 for skin, hair and outfit, 6 for
// the others), so resizing a table means changing its remainder there too.
const uint32_t kSkins[] = {0xf9dcc8, 0xf3cfb3, 0xe8b994, 0xd9a27a, 0xc68a5e, 0xa86d45,
                           0x8a5634, 0x6b4028, 0xfbe3d6, 0xeec1a0, 0xdcae86, 0xb97c55};
const uint32_t kHairs[] = {0x2b1b17, 0x4a2c1d, 0x7b4a2a, 0xa0522d, 0xd9b26a, 0xefd9a0,
                           0x8b1e2d, 0x111111, 0xc46a8a, 0x5b3a8c, 0xb35a1f, 0x3d2a20};
const uint32_t kEyes[] = {0x5a3820, 0x2f6f9f, 0x3f7a4a, 0x6d4c2f, 0x7a8fa6, 0x4a3a6a};
const uint32_t kLips[] = {0xd9777f, 0xc9606a, 0xe08a8a, 0xb85a5e, 0xd46f86, 0xc7716a};
const uint32_t kWear[] = {0xf6b7c9, 0xffffff, 0xf2d6e6, 0xcfe3f5, 0xe8d2f4, 0xfbe0c2};
const uint32_t kOutfit[] = {0xe75a8c, 0x7ec8e3, 0xf3a953, 0x9b7fd1, 0x5cc39a, 0xf27b6b,
                            0xf5c84c, 0x6f8fe0, 0xd66fc4, 0x4fb6b0, 0xe8839d, 0x8cc152};

} // namespace

// Derives a look from the model number alone, so repeated calls agree and the layers of one model
// match. The multipliers 5, 7 and 11 share no factor with the table sizes, so consecutive models
// walk through a whole table before a colour repeats. m must not be negative, as the remainders
// would then give negative indexes.
ModelLook modelLook(int m) {
    ModelLook l;
    l.skin = hex(kSkins[(m * 5) % 12]);
    l.hair = hex(kHairs[(m * 7 + 3) % 12]);
    // This must stay ahead of the brows and cheeks below, which are computed from the final hair
    // and skin colours.
    if (m == 19) { // the unhireable model keeps her pink look
        l.skin = hex(0xf8c8cf);
        l.hair = hex(0xf08fb0);
    }
    l.eyes = hex(kEyes[m % 6]);
    l.lips = hex(kLips[(m * 5 + 1) % 6]);
    l.brows = darken(l.hair, 0.25);
    l.underwear = hex(kWear[(m * 11) % 6]);
    l.cheeks = mix(l.skin, hex(0xf08080), 0.35);
    l.hairStyle = m;
    l.outfitStyle = m % 6;
    l.outfit = hex(kOutfit[(m * 7) % 12]);
    // The offset of 5 entries in a table of 12 guarantees that the second outfit colour comes from
    // a different entry than the first.
    l.outfit2 = hex(kOutfit[(m * 7 + 5) % 12]);
    // The remainder runs from 0 to 3, giving jaw factors from 0.96 to 1.04. Model 2 gets 6 % 4 =
    // 2, so 0.96 + 0.08 * 2 / 3, about 1.013.
    l.jaw = 0.96 + 0.08 * ((m * 3) % 4) / 3.0;
    return l;
}

namespace {

// Right half of the figure; the left half mirrors it about x = 130.
const std::vector<Pt> kTorsoRight = {{140, 652}, {158, 645}, {172, 639}, {179, 628}, {174, 606}, {169, 586}, {163, 556},
                                     {156, 522}, {160, 492}, {169, 462}, {173, 440}, {168, 418}, {150, 404}};
const std::vector<Pt> kArmRight = {{176, 634}, {186, 612}, {190, 570}, {193, 505}, {196, 450}, {200, 406},
                                   {203, 392}, {205, 374}, {201, 357}, {194, 355}, {190, 366}, {190, 392},
                                   {188, 406}, {184, 452}, {180, 505}, {176, 552}, {170, 596}};
const std::vector<Pt> kLegRight = {{172, 442}, {173, 400}, {169, 340}, {162, 290}, {158, 250}, {160, 210},
                                   {158, 160}, {151, 100}, {148, 62},  {151, 44},  {156, 22},  {152, 7},
                                   {142, 6},   {137, 20},  {136, 44},  {137, 62},  {138, 112}, {137, 170},
                                   {139, 250}, {137, 300}, {134, 360}, {131, 402}, {150, 410}};
// Unlike the lists above, this is the complete head outline and is not mirrored.
const std::vector<Pt> kHead = {{100, 716}, {104, 738}, {116, 750}, {130, 753}, {144, 750}, {156, 738}, {160, 716},
                               {158, 698}, {150, 682}, {140, 674}, {130, 671}, {120, 674}, {110, 682}, {102, 698}};

// Joins the right half, one point at the bottom centre and the mirrored half into a single ring.
// smoothPath closes it across the neck, from (120, 652) to (140, 652).
std::vector<Pt> torso() {
    std::vector<Pt> t = kTorsoRight;
    t.push_back({130, 401});
    auto l = mirrored(kTorsoRight);
    t.insert(t.end(), l.begin(), l.end());
    return t;
}

// Scales only the points below y = 712 towards or away from the centre line, so the jaw changes
// while the skull keeps its width and still fits the hair. With jaw 0.96, the point at x = 150
// moves to 130 + 20 * 0.96 = 149.2.
std::vector<Pt> headShape(double jaw) {
    std::vector<Pt> h = kHead;
    for (auto& p : h)
        if (p.y < 712) p.x = 130 + (p.x - 130) * jaw;
    return h;
}

// Each shape is drawn on its own: overlapping shapes of opposite winding would cancel.
void bodyShapes(cairo_t* cr, const ModelLook& l, const std::function<void()>& paint) {
    // The paint callback has to consume the current path, as cairo_stroke and cairo_fill do.
    // Otherwise each shape would be added to the next one.
    smoothPath(cr, torso());
    paint();
    smoothPath(cr, kArmRight);
    paint();
    smoothPath(cr, mirrored(kArmRight));
    paint();
    smoothPath(cr, kLegRight);
    paint();
    smoothPath(cr, mirrored(kLegRight));
    paint();
    // The neck overlaps both the torso and the chin, so no gap opens between them.
    cairo_rectangle(cr, 121, 638, 18, 48);
    paint();
    smoothPath(cr, headShape(l.jaw));
    paint();
    ellipsePath(cr, 100, 705, 4.5, 8.5);
    paint();
    ellipsePath(cr, 160, 705, 4.5, 8.5);
    paint();
}

} // namespace

// Paints from back to front, so the order of the steps decides what stays visible. The context is
// expected to be in model space already, and its state is restored at the end.
void drawBody(cairo_t* cr, int model) {
    ModelLook l = modelLook(model);
    Rgb line = darken(l.skin, 0.38);
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Hair gathered behind the head, so a model without a hair item is not bald.
    setColor(cr, darken(l.hair, 0.1));
    // Drawn before the head, which later hides its lower part. The model number varies the height
    // by up to 4 units and the half-width from 14 to 17.
    ellipsePath(cr, 130, 758 - (model % 3) * 2, 14 + (model % 4), 11);
    cairo_fill(cr);
    // outline pass, then the fill covers the inner seams
    setColor(cr, line);
    cairo_set_line_width(cr, 2.6);
    // All outlines are stroked before anything is filled. The fill pass then hides the inner half
    // of each line and every line inside the joined figure, leaving a rim of about 1.3 units
    // around the silhouette.
    bodyShapes(cr, l, [cr] { cairo_stroke(cr); });
    // The gradient runs across the figure and is centred on x = 130. Its light stop at 0.45 falls
    // at x = 122, a little left of centre, and both sides darken.
    cairo_pattern_t* g = cairo_pattern_create_linear(50, 0, 210, 0);
    Rgb e = darken(l.skin, 0.12), c = lighten(l.skin, 0.12);
    cairo_pattern_add_color_stop_rgb(g, 0, e.r, e.g, e.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, e.r, e.g, e.b);
    cairo_set_source(cr, g);
    bodyShapes(cr, l, [cr] { cairo_fill(cr); });
    // The context holds its own reference to the pattern, so this only releases the one taken at
    // creation.
    cairo_pattern_destroy(g);
    // hair cap above the hairline
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 92, 700);
    cairo_line_to(cr, 99, 716);
    cairo_curve_to(cr, 104, 738, 118, 741, 130, 741);
    cairo_curve_to(cr, 142, 741, 156, 738, 161, 716);
    cairo_line_to(cr, 168, 700);
    cairo_line_to(cr, 168, 780);
    cairo_line_to(cr, 92, 780);
    cairo_close_path(cr);
    // The clip keeps what lies above the hairline curve, so the full ellipse drawn next shows only
    // as a cap, about y 741 to 757 at the centre. The surrounding save and restore stop the clip
    // from affecting later details.
    cairo_clip(cr);
    ellipsePath(cr, 130, 716, 33, 41);
    setVGradient(cr, 757, 705, lighten(l.hair, 0.15), darken(l.hair, 0.15));
    cairo_fill(cr);
    cairo_restore(cr);
    // details
    cairo_set_line_width(cr, 1.0);
    setColor(cr, line, 0.6);
    cairo_move_to(cr, 112, 640);
    cairo_curve_to(cr, 118, 636, 124, 636, 128, 638);
    cairo_move_to(cr, 148, 640);
    cairo_curve_to(cr, 142, 636, 136, 636, 132, 638);
    cairo_stroke(cr);
    ellipsePath(cr, 130, 498, 1.6, 2.6);
    cairo_stroke(cr);
    // s is -1 for the left side and 1 for the right; offsets multiplied by it mirror a detail
    // about the centre line. The same pattern is used throughout the face functions.
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 130 + s * 19, 256);
        cairo_curve_to(cr, 130 + s * 22, 252, 130 + s * 25, 252, 130 + s * 27, 256);
    }
    cairo_stroke(cr);
    // nose and cheeks; eyes, brows and lips are their own images
    setColor(cr, line, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, 131, 708);
    cairo_curve_to(cr, 133, 702, 134, 700, 130, 698);
    cairo_stroke(cr);
    for (int s : {-1, 1}) {
        // The colour is the same at both ends and only the opacity falls from 0.5 to 0, so the
        // blush has no visible edge.
        setRadial(cr, 130 + s * 17, 698, 8, l.cheeks, l.cheeks, 0.5, 0.0);
        cairo_arc(cr, 130 + s * 17, 698, 8, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // underwear
    setColor(cr, l.underwear);
    // The two ellipses span x 99 to 129 and 131 to 161. As they do not overlap, one fill can take
    // both.
    for (int s : {-1, 1}) ellipsePath(cr, 130 + s * 16, 588, 15, 11);
    cairo_fill(cr);
    cairo_rectangle(cr, 100, 576, 60, 5);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    for (int s : {-1, 1}) {
        cairo_move_to(cr, 130 + s * 22, 596);
        cairo_line_to(cr, 130 + s * 30, 641);
    }
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 89, 458);
    cairo_line_to(cr, 171, 458);
    cairo_curve_to(cr, 160, 440, 146, 416, 136, 403);
    cairo_line_to(cr, 124, 403);
    cairo_curve_to(cr, 114, 416, 100, 440, 89, 458);
    cairo_close_path(cr);
    // The path is kept so that the same outline can be stroked in the darker shade.
    cairo_fill_preserve(cr);
    setColor(cr, darken(l.underwear, 0.25));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Item 0 draws bare eyes; a higher item adds a coloured shadow behind them. The iris keeps the
// model's own colour in either case.
void drawEyes(cairo_t* cr, int model, int item) {
    ModelLook l = modelLook(model);
    static const uint32_t shadow[] = {0, 0x3a3a46, 0x3fae6a, 0x9a55c9, 0xf2c230, 0x3b8fe0};
    cairo_save(cr);
    for (int s : {-1, 1}) {
        double cx = 130 + s * 14, cy = 713;
        if (item > 0) {
            Rgb sc = hex(shadow[item % 6]);
            setRadial(cr, cx, cy + 3, 12, sc, sc, 0.85, 0.0);
            ellipsePath(cr, cx, cy + 3, 11, 6.5);
            cairo_fill(cr);
        }
        // eye white
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 8, cy);
        cairo_curve_to(cr, cx - 4, cy + 5, cx + 4, cy + 5, cx + 8, cy + 0.5);
        cairo_curve_to(cr, cx + 4, cy - 3.5, cx - 4, cy - 3.5, cx - 8, cy);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The path must survive this fill because it becomes the clip for the iris. The iris spans
        // cy - 3.3 to cy + 4.3, while the white reaches only about cy - 2.6 to cy + 3.8, so the
        // lids cut it at top and bottom.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        setRadial(cr, cx, cy + 0.5, 4, lighten(l.eyes, 0.25), darken(l.eyes, 0.2));
        cairo_arc(cr, cx, cy + 0.5, 3.8, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.05, 0.03, 0.03);
        cairo_arc(cr, cx, cy + 0.5, 1.7, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The offset is not multiplied by s, so both highlights sit on the same side, as if lit by
        // one source.
        cairo_arc(cr, cx + 1.2, cy + 1.8, 0.9, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        // upper lid line and lashes
        cairo_set_source_rgb(cr, 0.12, 0.07, 0.07);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - 8.5, cy - 0.2);
        cairo_curve_to(cr, cx - 4, cy + 5.4, cx + 4, cy + 5.4, cx + 8.8, cy + 1.2);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.9);
        // The lashes do use s, so they point away from the nose: they start at x = 107.5 on the
        // left eye and 152.5 on the right.
        double outer = cx + s * 8.5;
        cairo_move_to(cr, outer, cy + 1);
        cairo_line_to(cr, outer + s * 2.5, cy + 3.2);
        cairo_move_to(cr, outer - s * 2, cy + 3);
        cairo_line_to(cr, outer + s * 0.5, cy + 5.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Item 0 uses the brow colour derived from the model's hair; other items choose from the table.
// The shape is the same for all of them: 3 units thick at the inner end and tapering to a point at
// the outer end.
void drawEyebrows(cairo_t* cr, int model, int item) {
    ModelLook l = modelLook(model);
    static const uint32_t colors[] = {0, 0x1c1512, 0x6b4325, 0x9a3f22, 0x9c7a22, 0xe0b84a};
    Rgb c = item == 0 ? l.brows : hex(colors[item % 6]);
    cairo_save(cr);
    for (int s : {-1, 1}) {
        double inner = 130 + s * 5, outer = 130 + s * 26;
        cairo_new_path(cr);
        cairo_move_to(cr, inner, 723.5);
        cairo_curve_to(cr, 130 + s * 12, 728.5, 130 + s * 20, 729, outer, 724);
        cairo_curve_to(cr, 130 + s * 20, 726.5, 130 + s * 12, 725.5, inner, 720.5);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Item 0 uses the model's natural lip colour. The upper edge is two curves meeting in a dip at the
// centre, the lower edge is one curve, and the darker line where the lips meet is stroked over the
// fill.
void drawLips(cairo_t* cr, int model, int item) {
    ModelLook l = modelLook(model);
    static const uint32_t colors[] = {0, 0xf08a3c, 0x8c1c2c, 0xd8232f, 0xf27fae, 0x9a3fa0};
    Rgb c = item == 0 ? l.lips : hex(colors[item % 6]);
    cairo_save(cr);
    double cx = 130, cy = 691;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 10, cy);
    cairo_curve_to(cr, cx - 6, cy + 4.5, cx - 2, cy + 4.5, cx, cy + 2.8);
    cairo_curve_to(cr, cx + 2, cy + 4.5, cx + 6, cy + 4.5, cx + 10, cy);
    cairo_curve_to(cr, cx + 6, cy - 5, cx - 6, cy - 5, cx - 10, cy);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    setColor(cr, darken(c, 0.35));
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, cx - 9.5, cy + 0.2);
    cairo_curve_to(cr, cx - 4, cy + 1.2, cx + 4, cy + 1.2, cx + 9.5, cy + 0.2);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    ellipsePath(cr, cx + 2.5, cy - 2, 3, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Builds a hairstyle from remainders with different periods, so models that share colours can
// still differ in hair. Model 3 gets length 600, volume 6, bangs 1, updo 1 and wave 0.
HairStyle hairForModel(int m) {
    ModelLook l = modelLook(m);
    HairStyle s;
    s.color = l.hair;
    static const double lengths[] = {640, 560, 690, 600, 530, 660};
    // The length is the y coordinate of the tips, not a distance, so a smaller value means longer
    // hair: 530 is the longest here and 690 the shortest.
    s.length = lengths[m % 6];
    s.volume = (m % 5) * 2.0;
    s.bangs = (m / 2) % 4;
    s.updo = (m % 7 == 3) ? 1 : (m % 7 == 5 ? 2 : 0);
    s.wave = (m % 3) * 3.0;
    s.ornament = 0;
    s.ornamentColor = {1, 1, 1};
    return s;
}

// Builds the hair in layers: crown, falls or tails, strand lines, face opening, fringe, ornament.
// The opening has to be cut after the strands and before the fringe, or strands would cross the
// face or the fringe would be erased.
void drawHair(cairo_t* cr, const HairStyle& s) {
    cairo_save(cr);
    // The hair is drawn into a separate group because the ATOP and CLEAR operators used below must
    // act on the hair alone. Applied directly to the context, CLEAR would also erase whatever was
    // already drawn there.
    cairo_push_group(cr);
    Rgb base = s.color, hi = lighten(s.color, 0.3), lo = darken(s.color, 0.3);
    double v = s.volume;
    // crown
    smoothPath(cr, {{96 - v, 712},
                    {98 - v, 742},
                    {112, 764 + v * 0.6},
                    {130, 770 + v * 0.7},
                    {148, 764 + v * 0.6},
                    {162 + v, 742},
                    {164 + v, 712},
                    {150, 732},
                    {110, 732}});
    setVGradient(cr, 775, 700, hi, base);
    cairo_fill(cr);
    double L = s.length;
    if (s.updo == 4) { // mohawk: a crest of spikes, shaved sides
        cairo_new_path(cr);
        cairo_move_to(cr, 116, 745);
        // Seven spikes run from x = 116 to 144, with tips alternating between 778 and 784 plus the
        // volume and valleys at 752.
        for (int i = 0; i <= 6; ++i) {
            double x = 116 + i * 28.0 / 6;
            cairo_line_to(cr, x - 2, 778 + (i % 2) * 6 + v);
            cairo_line_to(cr, x + 2.3, 752);
        }
        cairo_line_to(cr, 144, 745);
        cairo_close_path(cr);
        setVGradient(cr, 790, 740, hi, base);
        cairo_fill(cr);
        // Raising the tip height to 705 makes the test below skip the side falls.
        L = 705;
    }
    // side falls framing the face
    if (L < 705) {
        for (int side : {-1, 1}) {
            auto X = [&](double dx) { return 130 + side * dx; };
            double w = s.wave;
            std::vector<Pt> fall = {{X(33 + v), 725},
                                    {X(36 + v), 700},
                                    {X(38 + v * 1.4), 660},
                                    {X(42 + v * 1.6), std::max(L + 40, 600.0)},
                                    {X(44 + v * 1.8 + w), L + 8},
                                    {X(38 + v), L},
                                    {X(30 + w), L + 6},
                                    {X(24), std::min(L + 40, 650.0)},
                                    {X(26), 680},
                                    {X(27.5), 712}};
            // The longer outline has fixed points at y = 660. With L = 690 the tips would lie
            // above them and the outline would fold over itself, so short hair uses a list whose
            // points stay in order.
            if (L >= 640)
                fall = {{X(33 + v), 725}, {X(36 + v), 700}, {X(38 + v + w), L + 4},
                        {X(30), L},       {X(27), 690},     {X(27.5), 712}};
            smoothPath(cr, fall);
            setVGradient(cr, 730, L, base, lo);
            cairo_fill(cr);
        }
    }
    if (s.updo == 1) { // top bun
        ellipsePath(cr, 130, 774 + v * 0.5, 16, 12);
        setVGradient(cr, 788, 762, hi, base);
        cairo_fill(cr);
    } else if (s.updo == 2 || s.updo == 3 || s.updo == 5) { // tails
        // Style 3 has a tail on both sides, while styles 2 and 5 have one on the right only.
        for (int side : (s.updo == 3 ? std::vector<int>{-1, 1} : std::vector<int>{1})) {
            auto X = [&](double dx) { return 130 + side * dx; };
            double bottom = s.updo == 5 ? 560 : 610;
            smoothPath(cr, {{X(28), 752},
                            {X(46), 748},
                            {X(56 + v), 710},
                            {X(58 + v + s.wave), 660},
                            {X(52), bottom},
                            {X(46), bottom + 30},
                            {X(44), 690},
                            {X(36), 735}});
            setVGradient(cr, 760, bottom, base, lo);
            cairo_fill(cr);
            if (s.updo == 5) {
                setColor(cr, lo, 0.7);
                cairo_set_line_width(cr, 1.2);
                // Slanted marks suggest a plait. With bottom at 560 they start at y = 700 and the
                // last is at 592, which keeps them off the tip.
                for (double y = 700; y > bottom + 20; y -= 12) {
                    cairo_move_to(cr, X(44), y);
                    cairo_line_to(cr, X(56), y - 6);
                }
                cairo_stroke(cr);
            }
        }
    }
    // strand lines inside what is drawn so far
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    setColor(cr, lo, 0.35);
    cairo_set_line_width(cr, 1.0);
    for (int i = 0; i < 9; ++i) {
        double x = 100 + i * 7.5;
        cairo_move_to(cr, 130 + (x - 130) * 0.3, 768);
        // Strands start close together and spread downwards: the one for x = 100 begins at 121 and
        // ends at 92.5. They stop at y = 560 even when the hair reaches lower.
        cairo_curve_to(cr, x - 4, 745, x + (x - 130) * 0.3, 720, 130 + (x - 130) * 1.25, std::max(L, 560.0));
    }
    cairo_stroke(cr);
    setColor(cr, {1, 1, 1}, 0.22);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 112, 752);
    cairo_curve_to(cr, 120, 760, 140, 762, 150, 754);
    cairo_stroke(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // keep the face clear below the hairline
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The hairline peaks at y = 735, above the brows. The area inside this outline becomes
    // transparent, letting the face layers beneath show through.
    double hairline = 734;
    cairo_new_path(cr);
    cairo_move_to(cr, 101.5, 700);
    cairo_curve_to(cr, 101, 722, 108, hairline, 130, hairline + 1);
    cairo_curve_to(cr, 152, hairline, 159, 722, 158.5, 700);
    cairo_curve_to(cr, 157, 680, 145, 668, 130, 664);
    cairo_curve_to(cr, 115, 668, 103, 680, 101.5, 700);
    cairo_close_path(cr);
    cairo_fill(cr);
    // The rectangle reaches up to y = 670, past the chin of the opening at 664, so no strip of
    // hair is left between the two.
    cairo_rectangle(cr, 118, 560, 24, 110); // the neck
    cairo_fill(cr);
    // Normal painting has to return here, as the fringe and ornament would otherwise erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // fringe over the forehead, always above the brows
    setVGradient(cr, 760, 728, base, darken(base, 0.1));
    cairo_new_path(cr);
    switch (s.bangs) {
    case 1: // swept to one side
        cairo_move_to(cr, 100, 728);
        cairo_curve_to(cr, 112, 740, 140, 752, 162, 734);
        cairo_curve_to(cr, 150, 745, 120, 742, 100, 728);
        break;
    case 2: // full fringe
        cairo_move_to(cr, 101, 733);
        // Seven scallops, each 58 / 7 wide, cover x = 101 to 159 and sag from 733 to about 730.75.
        for (int i = 0; i < 7; ++i) {
            double x0 = 101 + i * 58.0 / 7;
            cairo_curve_to(cr, x0 + 2, 730, x0 + 5, 730, x0 + 58.0 / 7, 733);
        }
        cairo_line_to(cr, 159, 750);
        cairo_curve_to(cr, 145, 760, 115, 760, 101, 750);
        break;
    case 3: // centre part
        cairo_move_to(cr, 130, 752);
        cairo_curve_to(cr, 118, 748, 106, 740, 101, 722);
        cairo_line_to(cr, 106, 730);
        cairo_curve_to(cr, 114, 740, 124, 745, 130, 748);
        cairo_curve_to(cr, 136, 745, 146, 740, 154, 730);
        cairo_line_to(cr, 159, 722);
        cairo_curve_to(cr, 154, 740, 142, 748, 130, 752);
        break;
    // Other values leave the path empty, so the close and fill below draw nothing.
    default: break;
    }
    cairo_close_path(cr);
    cairo_fill(cr);
    // ornament
    if (s.ornament) {
        double ox = 152, oy = 752;
        if (s.ornament == 1) {
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * M_PI / 5;
                setColor(cr, s.ornamentColor);
                cairo_arc(cr, ox + 4 * std::cos(a), oy + 4 * std::sin(a), 3.2, 0, 2 * M_PI);
                cairo_fill(cr);
            }
            cairo_set_source_rgb(cr, 1, 0.85, 0.3);
            cairo_arc(cr, ox, oy, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
        } else if (s.ornament == 2) {
            setColor(cr, s.ornamentColor);
            cairo_move_to(cr, ox, oy);
            cairo_line_to(cr, ox - 9, oy + 6);
            cairo_line_to(cr, ox - 9, oy - 6);
            cairo_close_path(cr);
            cairo_move_to(cr, ox, oy);
            cairo_line_to(cr, ox + 9, oy + 6);
            cairo_line_to(cr, ox + 9, oy - 6);
            cairo_close_path(cr);
            cairo_fill(cr);
        } else {
            for (int i = 0; i < 7; ++i) {
                cairo_set_source_rgb(cr, 0.98, 0.96, 0.92);
                cairo_arc(cr, 108 + i * 7.3, 752 + std::sin(i * 0.5) * 4, 1.8, 0, 2 * M_PI);
                cairo_fill(cr);
            }
        }
    }
    // The finished hair is painted onto the context in one step, with the cleared areas still
    // transparent.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    cairo_restore(cr);
}

void drawStandardHair(cairo_t* cr, int model) { drawHair(cr, hairForModel(model)); }

// Styles 0 to 3 are dresses and styles 4 and 5 are trousers with a blouse. Among the dresses, even
// styles are longer, with the hem at y = 300 instead of 360.
void drawStandardClothes(cairo_t* cr, int model) {
    ModelLook l = modelLook(model);
    Rgb c = l.outfit, c2 = l.outfit2;
    cairo_save(cr);
    int style = l.outfitStyle;
    double hem = (style % 2 == 0) ? 300 : 360;
    // a simple day dress: bodice following the torso, flared skirt
    std::vector<Pt> right = {{142, 640}, {160, 640}, {174, 632}, {172, 604},      {168, 584}, {160, 540},
                             {158, 520}, {166, 470}, {180, 400}, {196, hem + 10}, {200, hem}};
    if (style >= 4)
        right = {{142, 640}, {160, 640}, {174, 632}, {172, 604}, {168, 584}, {160, 540}, {158, 520},
                 {170, 470}, {178, 440}, {176, 420}, {172, 350}, {166, 250}, {164, 70},  {146, 60}};
    std::vector<Pt> pts = right;
    // For a dress, this centre point sits 4 units below the hem's side points, which gives the hem
    // a slight curve.
    pts.push_back({130, style >= 4 ? 400.0 : hem - 4});
    auto left = mirrored(right);
    pts.insert(pts.end(), left.begin(), left.end());
    if (style >= 4) { // trousers and a blouse
        std::vector<Pt> legs = {{168, 480}, {174, 430}, {172, 340}, {165, 250}, {164, 70},  {140, 66},
                                {139, 250}, {135, 380}, {130, 400}, {125, 380}, {121, 250}, {120, 66},
                                {96, 70},   {95, 250},  {88, 340},  {86, 430},  {92, 480}};
        smoothPath(cr, legs);
        setColor(cr, c2);
        cairo_fill_preserve(cr);
        setColor(cr, darken(c2, 0.3));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        std::vector<Pt> top = {{142, 640}, {160, 640}, {176, 632}, {188, 590}, {192, 555}, {180, 552}, {172, 585},
                               {160, 540}, {166, 470}, {130, 462}, {94, 470},  {100, 540}, {88, 585},  {80, 552},
                               {68, 555},  {72, 590},  {84, 632},  {100, 640}, {118, 640}, {130, 626}};
        // The blouse is drawn after the trousers and reaches down to about y = 462, below their
        // top edge at 480, so it covers the waistband.
        smoothPath(cr, top);
        setVGradient(cr, 640, 460, lighten(c, 0.2), c);
        cairo_fill_preserve(cr);
        setColor(cr, darken(c, 0.3));
        cairo_stroke(cr);
    } else {
        // smoothPath adds to the current path, so it is emptied first.
        cairo_new_path(cr);
        smoothPath(cr, pts);
        setVGradient(cr, 640, hem, lighten(c, 0.25), darken(c, 0.05));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        // The clip limits the pattern to the dress, which lets the loops below cover a plain
        // rectangle wider than the waist.
        cairo_clip_preserve(cr);
        // polka dots or stripes
        setColor(cr, {1, 1, 1}, 0.55);
        // Styles 0 and 3 get dots, style 1 stripes, and style 2 stays plain.
        if (style % 3 == 0) {
            for (double y = hem; y < 640; y += 16)
                for (double x = 60 + (static_cast<int>(y) / 16 % 2) * 8; x < 200; x += 16) {
                    cairo_arc(cr, x, y, 2.4, 0, 2 * M_PI);
                    cairo_fill(cr);
                }
        } else if (style % 3 == 1) {
            cairo_set_line_width(cr, 4);
            for (double y = hem; y < 640; y += 18) {
                cairo_move_to(cr, 40, y);
                cairo_line_to(cr, 220, y);
            }
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        setColor(cr, darken(c, 0.3));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // belt
        setColor(cr, c2);
        // The belt spans x = 102 to 158, matching the dress outline at its waist point (158, 520)
        // and the mirrored one.
        cairo_rectangle(cr, 102, 517, 56, 7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

} // namespace artgen

/*
 * Checks how a model layer dresses a paper-doll figure from the shared store: which picture, place
 * and depth an item gets, how taps put items on and take them off, and when an unowned item
 * becomes a purchase offer. Each fixture test boots a scene, writes theme, room and item indices
 * into the store, then builds a layer that reads them as it is created, so most store writes must
 * come before the build. Later taps go through setMakeup, and results are read back from the
 * layer's slots, the store fields and, in the last test, rendered pixels. Exact file names,
 * positions and depths serve as the expected values, so changing an item table means changing them
 * here too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "scene_test_app.h"
#include "store/DataManager.h"
#include "store/ItemLooks.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

// SetUp boots the scene before fetching the store, and each test gets a new harness. Tests write
// the store through dm and own nothing but h; the layers they build belong to the node tree.
class ModelLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
    }
    void TearDown() override { h.reset(); }

    // A model layer on the running scene, built from the store as it is now.
    ModelLayer* make() {
        // The local reference ends on return, so the returned raw pointer lives only as long as
        // the scene holds the layer. Callers must not use it after removeFromParent. The check
        // below is an EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        RefPtr<ModelLayer> layer = ModelLayer::create();
        EXPECT_TRUE(layer);
        h->scene()->addChild(layer, 1);
        return layer.get();
    }

    // Compares texture pointers, not names: asking the cache for the same image is expected to
    // give the very texture the sprite already uses. A null sprite counts as not showing the
    // image, so callers may pass an empty slot.
    static bool shows(Sprite* s, const std::string& image) {
        return s && s->getTexture() == TextureCache::getInstance()->addImage(image);
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
};

// Stands in for the makeup room: records what the model layer asks of it.
class FakeMakeupRoom : public Layer, public MakeupStrokeHost {
public:
    void removeMakeup() override { calls.push_back("remove"); }
    // Slots are logged as plain numbers, so an eyebrow request reads "touch 3", and the stick for
    // its colour 3 reads "stick 3 3".
    void touchMakeup(ModelSprite slot) override { calls.push_back("touch " + std::to_string(int(slot))); }
    void createMakeUpStick(ModelSprite slot, int item) override {
        calls.push_back("stick " + std::to_string(int(slot)) + " " + std::to_string(item));
    }
    // One entry per call in arrival order, so a comparison with an expected list checks the order
    // and the absence of extra calls at once.
    std::vector<std::string> calls;
};

} // namespace

TEST_F(ModelLayerTest, IsTaggedAndScalesAboutItsOrigin) {
    ModelLayer* layer = make();
    EXPECT_EQ(layer->getTag(), 1000000);
    // An anchor is a fraction of the content size, so with a zero size it adds no offset and
    // scaling leaves the layer's origin where setPosition put it.
    EXPECT_EQ(layer->getContentSize(), Size(0, 0));
    layer->setPosition(100, 50);
    layer->setScale(0.5f);
    // Model point (x, y) lands on p + s * (x, y).
    Sprite* body = layer->getSlot(ModelSprite::Body);
    ASSERT_TRUE(body);
    const Vec2 corner = body->convertToWorldSpace({0, 0});
    EXPECT_NEAR(corner.x, 100, 0.5f);
    EXPECT_NEAR(corner.y, 50, 0.5f);
    // Worked through: 100 + 0.5 * 129 = 164.5 and 50 + 0.5 * 717.5 = 408.75. The half unit of
    // tolerance absorbs float rounding.
    const Vec2 head = body->convertToWorldSpace({129, 717.5f});
    EXPECT_NEAR(head.x, 100 + 0.5f * 129, 0.5f);
    EXPECT_NEAR(head.y, 50 + 0.5f * 717.5f, 0.5f);
}

// One row pins a slot, theme and index to the exact picture and placement.
TEST_F(ModelLayerTest, SlotTableGivesImagePlaceAndDepth) {
    struct Case {
        ModelSprite slot;
        int theme;
        int index;
        // The number in the name is not always the index. In theme 0 the ball pictures of hair,
        // dresses, earrings and shoes start at index 8, so hair 9 is ball_hair_1 (9 - 8 = 1).
        // Bouquets, gloves and veils use wedding pictures even when another theme is current.
        const char* image;
        Vec2 position;
        // Depth can vary within one slot and theme, because some pictures must pass behind the
        // body or other clothes: hip bag 3 is at 10 while hip bag 2 is at 1, and back veils (_b)
        // are at -1 while front veils (_f) are at 5.
        int z;
    };
    const Case cases[] = {
        {ModelSprite::Hair, 0, 9, "ball_hair_1.png", {131.5f, 648}, 5},
        {ModelSprite::Hair, 3, 2, "punk_hair_2.png", {131.5f, 648}, 5},
        {ModelSprite::Dress, 0, 3, "masquerade_dress3.png", {119, 288.5f}, 3},
        {ModelSprite::Dress, 0, 8, "ball_dress_0.png", {280, 309.5f}, 3},
        {ModelSprite::Dress, 1, 4, "jeans_upclo_4.png", {115, 500}, 3},
        {ModelSprite::Dress, 4, 2, "wedding_dress_2.png", {167, 327.5f}, 3},
        {ModelSprite::Mask, 0, 1, "masquerade_mask_1.png", {126, 709}, 6},
        {ModelSprite::Mask, 2, 5, "hip_hat_5.png", {123, 745.5f}, 6},
        {ModelSprite::Earring, 0, 8, "ball_earring_0.png", {128, 692.5f}, 5},
        {ModelSprite::Earring, 2, 1, "hip_earring_1.png", {128, 690.5f}, 5},
        {ModelSprite::Earring, 4, 1, "wedding_earring_1.png", {129, 694}, 5},
        {ModelSprite::Necklace, 0, 2, "masquerade_necklace_2.png", {130, 625}, 3},
        {ModelSprite::Necklace, 1, 0, "jeans_necklace_0.png", {129, 570.5f}, 3},
        {ModelSprite::Necklace, 4, 3, "wedding_necklace_3.png", {135, 644}, 3},
        {ModelSprite::Bracelet, 0, 1, "ball_bracelet_1.png", {21.5f, 426.5f}, 1},
        {ModelSprite::Bracelet, 3, 1, "punk_bracelet_1.png", {119, 423}, 2},
        {ModelSprite::Bracelet, 4, 0, "wedding_bracelet_0.png", {22, 400}, 1},
        {ModelSprite::Shoes, 0, 9, "ball_shoes_1.png", {155.5f, 48}, 1},
        {ModelSprite::Shoes, 1, 1, "jeans_shoes_1.png", {147, 104.5f}, 1},
        {ModelSprite::Shoes, 1, 2, "jeans_shoes_2.png", {147, 104.5f}, 1},
        {ModelSprite::Shoes, 1, 3, "jeans_shoes_3.png", {147, 104.5f}, 3},
        {ModelSprite::Shoes, 1, 0, "jeans_shoes_0.png", {147, 104.5f}, 3},
        {ModelSprite::Shoes, 2, 0, "hip_shoes_0.png", {147, 104.5f}, 2},
        {ModelSprite::Shoes, 4, 1, "wedding_shoes_1.png", {150, 51.5f}, 1},
        {ModelSprite::Crown, 0, 2, "ball_crown_2.png", {129, 745}, 5},
        {ModelSprite::Crown, 4, 2, "wedding_crown_2.png", {130, 756.5f}, 5},
        {ModelSprite::Bag, 1, 1, "jeans_bag_1.png", {91.5f, 355}, 0},
        {ModelSprite::Bag, 2, 3, "hip_bag_3.png", {91.5f, 355}, 10},
        {ModelSprite::Bag, 2, 2, "hip_bag_2.png", {91.5f, 355}, 1},
        {ModelSprite::Bag, 3, 8, "punk_bag_8.png", {91.5f, 355}, 10},
        {ModelSprite::Bag, 3, 3, "punk_bag_3.png", {91.5f, 355}, 1},
        {ModelSprite::Bouquet, 1, 2, "wedding_bouquet_2.png", {108, 381.5f}, 4},
        {ModelSprite::Glove, 0, 1, "wedding_gloves_1.png", {116.5f, 443}, 1},
        {ModelSprite::Veil, 0, 0, "wedding_veil_0_b.png", {26.5f, 431}, -1},
        {ModelSprite::Veil, 3, 3, "wedding_veil_3_f.png", {26.5f, 431}, 5},
        {ModelSprite::Veil, 4, 6, "wedding_veil_6_b.png", {26.5f, 431}, -1},
        {ModelSprite::Upperclo, 2, 1, "hip_upperclo_1.png", {119, 529.5f}, 4},
        {ModelSprite::Downclo, 3, 9, "punk_downclo_9.png", {116, 261}, 0},
        {ModelSprite::Downclo, 3, 8, "punk_downclo_8.png", {116, 261}, 2},
        {ModelSprite::Glasses, 1, 2, "jeans_sunglasses_2.png", {129, 708.5f}, 5},
        {ModelSprite::Socks, 3, 1, "punk_socks_1.png", {122.5f, 238}, 0},
    };
    ModelLayer* layer = make();
    for (const Case& c : cases) {
        // The same layer serves every row, so buildItem has to look up the theme at the time of
        // the call rather than keep the one the layer was created with.
        dm->currentTheme = c.theme;
        RefPtr<Sprite> s = layer->buildItem(c.slot, c.index);
        // This must stop the test on failure, since the checks below dereference the sprite.
        ASSERT_TRUE(s) << c.image;
        EXPECT_TRUE(shows(s, c.image)) << c.image;
        EXPECT_EQ(s->getPosition(), c.position) << c.image;
        EXPECT_EQ(s->getZOrder(), c.z) << c.image;
        // Building an item also records its index in the slot's store field, even though this test
        // never puts the sprite on the model.
        EXPECT_EQ(*ModelLayer::outfitField(c.slot), c.index) << c.image;
    }
}

// The worn image is the catalog's for every run but the wedding bracelets, whose catalog
// entries name bouquet pictures 9..12 while the model wears bracelet pictures.
TEST(ItemLooks, WornImagesAreTheCatalogsButForTheWeddingBracelets) {
    int runs = 0, differing = 0;
    // Starting at Hair leaves out the root, body and face slots, which come earlier in the enum.
    for (int slot = int(ModelSprite::Hair); slot < kModelSpriteCount; ++slot) {
        for (int theme = 0; theme < kWearableThemeCount; ++theme) {
            ItemLook look;
            // The loop has no upper bound of its own: itemLook returns false once the index passes
            // the end of the list, and at once for a theme with nothing in that slot.
            for (int i = 0; itemLook(ModelSprite(slot), theme, i, look); ++i) {
                // Adds one only for the first item, so this counts the slot and theme pairs that
                // have at least one item.
                runs += i == 0;
                EXPECT_EQ(look.thumbnail, itemThumbnailName(look.runTheme, look.runSlot, i));
                if (look.image == itemImageName(look.runTheme, look.runSlot, i)) continue;
                ++differing;
                EXPECT_EQ(look.runTheme, ThemeType::Wedding);
                EXPECT_EQ(look.runSlot, ItemSlot::Bracelet);
                // The catalog numbers these bouquets from 9, so bracelet 0 is listed as
                // wedding_bouquet_9 and bracelet 3 as wedding_bouquet_12.
                EXPECT_EQ(itemImageName(look.runTheme, look.runSlot, i),
                          "wedding_bouquet_" + std::to_string(i + 9) + ".png");
            }
        }
    }
    EXPECT_EQ(differing, 4);
    // A lower bound, so that the test cannot pass merely because the loops found next to nothing
    // to compare.
    EXPECT_GT(runs, 40);
}

// Two kinds of request must yield an empty pointer: a slot that the theme has no pictures for,
// such as a bag in theme 0, and an index outside the list, whether too high, such as dress 19, or
// negative, such as earring -3.
TEST_F(ModelLayerTest, ThemesWithoutAFamilyOrIndicesPastTheListGiveNothing) {
    struct Case {
        ModelSprite slot;
        int theme;
        int index;
    };
    const Case cases[] = {
        {ModelSprite::Bag, 0, 0},      {ModelSprite::Bag, 4, 0},      {ModelSprite::Mask, 1, 0},
        {ModelSprite::Mask, 4, 0},     {ModelSprite::Crown, 2, 0},    {ModelSprite::Socks, 1, 0},
        {ModelSprite::Upperclo, 0, 0}, {ModelSprite::Downclo, 4, 0},  {ModelSprite::Glasses, 0, 0},
        {ModelSprite::Dress, 0, 19},   {ModelSprite::Hair, 0, 17},    {ModelSprite::Veil, 4, 11},
        {ModelSprite::Shoes, 1, 14},   {ModelSprite::Bracelet, 0, 4}, {ModelSprite::Earring, 0, -3},
    };
    ModelLayer* layer = make();
    for (const Case& c : cases) {
        dm->currentTheme = c.theme;
        EXPECT_FALSE(layer->buildItem(c.slot, c.index)) << int(c.slot) << " theme " << c.theme << " #" << c.index;
    }
}

// Tapping the item already worn takes it off, and lastWorn is what tells the two taps apart: it
// holds the index after the first tap and -1 after the second. The store field is separate, and
// for dress, hair, upperclo and downclo it still holds the index after the item is off.
TEST_F(ModelLayerTest, SecondTapTakesOffAndOnlySomeSlotsForgetTheIndex) {
    struct Case {
        ModelSprite slot;
        int theme;
        int index;
        bool keepsIndex;
    };
    const Case cases[] = {
        {ModelSprite::Dress, 0, 2, true},    {ModelSprite::Hair, 1, 3, true},      {ModelSprite::Upperclo, 2, 1, true},
        {ModelSprite::Downclo, 3, 4, true},  {ModelSprite::Necklace, 0, 1, false}, {ModelSprite::Mask, 0, 2, false},
        {ModelSprite::Shoes, 4, 0, false},   {ModelSprite::Veil, 4, 3, false},     {ModelSprite::Socks, 2, 1, false},
        {ModelSprite::Glasses, 1, 0, false},
    };
    for (const Case& c : cases) {
        dm->currentTheme = c.theme;
        // Each row needs its own layer, because a lastWorn left by an earlier row would turn a
        // first tap into a second one.
        ModelLayer* layer = make();
        // Points into the store itself, so reading it again after each tap gives the current
        // value.
        int32_t* field = ModelLayer::outfitField(c.slot);

        layer->setMakeup(c.slot, c.index);
        Sprite* first = layer->getSlot(c.slot);
        ASSERT_TRUE(first) << int(c.slot);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->getParent(), layer->getRoot());
        EXPECT_EQ(layer->lastWorn[int(c.slot)], c.index);
        EXPECT_EQ(*field, c.index);
        // Taken as a baseline instead of a fixed number, because indices that earlier rows left in
        // the store may also be drawn on this layer.
        const size_t childrenWorn = layer->getRoot()->getChildrenCount();

        layer->setMakeup(c.slot, c.index);
        Sprite* second = layer->getSlot(c.slot);
        ASSERT_TRUE(second);
        // Taking an item off leaves a hidden sprite in the slot rather than an empty slot, so code
        // that asks whether something is worn must look at visibility, not just at the pointer.
        EXPECT_FALSE(second->isVisible()) << int(c.slot);
        EXPECT_EQ(layer->lastWorn[int(c.slot)], -1);
        // For example, dress 2 leaves 2 in the store, while necklace 1 leaves -1.
        EXPECT_EQ(*field, c.keepsIndex ? c.index : -1) << int(c.slot);
        // The old sprite went: the model holds one sprite per slot.
        EXPECT_EQ(layer->getRoot()->getChildrenCount(), childrenWorn);

        // A third tap puts it back on.
        layer->setMakeup(c.slot, c.index);
        EXPECT_TRUE(layer->getSlot(c.slot)->isVisible());
        EXPECT_EQ(*field, c.index);
        layer->removeFromParent(true);
    }
}

// Hair and dress tint from black to white, while the earring fades in from zero opacity. The first
// checks run before any time is advanced, so they see the starting values.
TEST_F(ModelLayerTest, ItemsComeInDarkOrTransparentAndSettle) {
    dm->currentTheme = 1;
    ModelLayer* layer = make();
    layer->setMakeup(ModelSprite::Hair, 1);
    layer->setMakeup(ModelSprite::Dress, 1);
    layer->setMakeup(ModelSprite::Earring, 1);
    Sprite* hair = layer->getSlot(ModelSprite::Hair);
    Sprite* dress = layer->getSlot(ModelSprite::Dress);
    Sprite* earring = layer->getSlot(ModelSprite::Earring);
    EXPECT_EQ(hair->getColor(), Color3B::black());
    EXPECT_EQ(dress->getColor(), Color3B::black());
    EXPECT_EQ(earring->getOpacity(), 0);
    h->advance(0.25f);
    EXPECT_EQ(hair->getColor(), Color3B::white());
    EXPECT_EQ(earring->getOpacity(), 255);
    // The dress takes longer than the hair: it is still tinting at 0.25 s and must have finished
    // by 0.55 s, the sum of both advances.
    EXPECT_NE(dress->getColor(), Color3B::white());
    h->advance(0.3f);
    EXPECT_EQ(dress->getColor(), Color3B::white());
}

TEST_F(ModelLayerTest, VeilAndShoeDepthsOrderThePartsOnScreen) {
    dm->currentTheme = 4;
    // Set before the layer is built, so this veil is drawn from the store and not by a tap.
    dm->veilIndex = 1; // a back veil
    ModelLayer* layer = make();
    Sprite* root = layer->getRoot();
    Sprite* body = layer->getSlot(ModelSprite::Body);
    Sprite* veil = layer->getSlot(ModelSprite::Veil);
    ASSERT_TRUE(veil && body);
    EXPECT_TRUE(shows(veil, "wedding_veil_1_b.png"));
    EXPECT_EQ(veil->getZOrder(), -1);
    // Children are kept in draw order: the back veil comes before the body.
    const auto& kids = root->getChildren();
    // Gives a node's place in the root's child list, or -1 if it is not there. The list is held by
    // reference, so sprites added by later taps are found without fetching it again.
    auto indexOf = [&](Node* n) {
        for (size_t i = 0; i < kids.size(); ++i) {
            if (kids[i].get() == n) {
                return int(i);
            }
        }
        return -1;
    };
    EXPECT_LT(indexOf(veil), indexOf(body));
    layer->setMakeup(ModelSprite::Veil, 4); // a front veil
    EXPECT_EQ(layer->getSlot(ModelSprite::Veil)->getZOrder(), 5);
    EXPECT_GT(indexOf(layer->getSlot(ModelSprite::Veil)), indexOf(body));

    // Jeans boots 1 and 2 go under the trousers (depth 2), other jeans shoes over them.
    dm->currentTheme = 1;
    layer->setMakeup(ModelSprite::Downclo, 0);
    layer->setMakeup(ModelSprite::Shoes, 2);
    EXPECT_LT(indexOf(layer->getSlot(ModelSprite::Shoes)), indexOf(layer->getSlot(ModelSprite::Downclo)));
    layer->setMakeup(ModelSprite::Shoes, 5);
    EXPECT_GT(indexOf(layer->getSlot(ModelSprite::Shoes)), indexOf(layer->getSlot(ModelSprite::Downclo)));
}

TEST_F(ModelLayerTest, RoomDecidesHowMuchOfTheOutfitIsDrawn) {
    // Theme 2 and an index for each slot below make every one of these items available, so
    // whatever is absent from a layer is absent because of the room.
    dm->currentTheme = 2;
    dm->hairIndex = 1;
    dm->dressIndex = 1;
    dm->maskIndex = 1;
    dm->necklaceIndex = 1;
    dm->shoesIndex = 1;
    dm->socksIndex = 1;
    dm->eyeIndex = 2;
    struct Case {
        int room;
        std::vector<ModelSprite> drawn;
    };
    // Kept in enum order, because the drawn list is collected by rising slot number and vectors
    // compare equal only in the same order. Pieces passed to plus must follow that order too.
    const std::vector<ModelSprite> face = {ModelSprite::Root, ModelSprite::Body, ModelSprite::Eye, ModelSprite::EyeBrow,
                                           ModelSprite::Lips};
    auto plus = [&](std::vector<ModelSprite> more) {
        std::vector<ModelSprite> v = face;
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    // Room 1 shows the bare face, room 2 adds hair, room 0 adds dress and mask, and rooms 3 and 5
    // show the whole outfit.
    const Case cases[] = {
        {1, face},
        {2, plus({ModelSprite::Hair})},
        {0, plus({ModelSprite::Hair, ModelSprite::Dress, ModelSprite::Mask})},
        {3, plus({ModelSprite::Hair, ModelSprite::Dress, ModelSprite::Mask, ModelSprite::Necklace, ModelSprite::Shoes,
                  ModelSprite::Socks})},
        {5, plus({ModelSprite::Hair, ModelSprite::Dress, ModelSprite::Mask, ModelSprite::Necklace, ModelSprite::Shoes,
                  ModelSprite::Socks})},
    };
    for (const Case& c : cases) {
        dm->currentRoom = c.room;
        ModelLayer* layer = make();
        std::vector<ModelSprite> drawn;
        for (int s = 0; s < kModelSpriteCount; ++s) {
            if (layer->sprites[s]) {
                drawn.push_back(ModelSprite(s));
            }
        }
        EXPECT_EQ(drawn, c.drawn) << "room " << c.room;
        // Root is in the expected list but is not its own child, hence the minus one: five slots
        // in room 1 mean four children.
        EXPECT_EQ(layer->getRoot()->getChildrenCount(), c.drawn.size() - 1) << "room " << c.room;
        EXPECT_TRUE(shows(layer->getSlot(ModelSprite::Eye), "guest0_eyes2.png"));
        EXPECT_EQ(layer->getSlot(ModelSprite::Eye)->getZOrder(), 1);
        // Drawing the face from the store must not arm a makeup stroke; only a tap does.
        EXPECT_EQ(layer->pendingMakeupSlot, kNoModelSprite);
        layer->removeFromParent(true);
    }
}

TEST_F(ModelLayerTest, MixedFittingDrawsEachSlotInItsOwnTheme) {
    dm->currentTheme = 0;
    dm->maskIndex = 1;
    dm->dressIndex = 2;
    // The per-slot themes use their own numbering, not the enum value, so the index has to come
    // from slotThemeIndex: 12 for the mask and 0 for the dress.
    dm->slotTheme[ModelLayer::slotThemeIndex(ModelSprite::Mask)] = 2;
    dm->slotTheme[ModelLayer::slotThemeIndex(ModelSprite::Dress)] = 4;
    EXPECT_EQ(ModelLayer::slotThemeIndex(ModelSprite::Mask), 12);
    EXPECT_EQ(ModelLayer::slotThemeIndex(ModelSprite::Dress), 0);

    dm->mixedThemeOutfit = 1;
    ModelLayer* mixed = make();
    EXPECT_TRUE(shows(mixed->getSlot(ModelSprite::Mask), "hip_hat_1.png"));
    EXPECT_TRUE(shows(mixed->getSlot(ModelSprite::Dress), "wedding_dress_2.png"));
    // The position follows the slot's own theme along with the picture; these are the wedding
    // dress coordinates from the slot table.
    EXPECT_EQ(mixed->getSlot(ModelSprite::Dress)->getPosition(), Vec2(167, 327.5f));

    // The per-slot themes stay filled in, which shows that with the flag off they are ignored and
    // theme 0 decides for both slots.
    dm->mixedThemeOutfit = 0;
    ModelLayer* plain = make();
    EXPECT_TRUE(shows(plain->getSlot(ModelSprite::Mask), "masquerade_mask_1.png"));
    EXPECT_TRUE(shows(plain->getSlot(ModelSprite::Dress), "masquerade_dress2.png"));
}

// The index alone does not identify a product, so the offer has to carry the catalog id. Dress 3
// of theme 1 is 202, which puts the start of that run at 199. Bouquets, gloves and veils resolve
// to the same wedding runs whatever theme is current.
TEST_F(ModelLayerTest, UnownedItemIsOfferedAndLeavesTheSlotEmpty) {
    // Catalog ids the offer must name: first id of the (theme, slot) run plus the index.
    struct Case {
        ModelSprite slot;
        int theme;
        int index;
        int id;
    };
    const Case cases[] = {
        {ModelSprite::Dress, 0, 5, 5},      {ModelSprite::Dress, 1, 3, 202},    {ModelSprite::Dress, 2, 0, 344},
        {ModelSprite::Dress, 3, 1, 485},    {ModelSprite::Dress, 4, 4, 541},    {ModelSprite::Mask, 0, 3, 54},
        {ModelSprite::Mask, 2, 2, 286},     {ModelSprite::Mask, 3, 0, 429},     {ModelSprite::Shoes, 0, 2, 92},
        {ModelSprite::Shoes, 1, 3, 178},    {ModelSprite::Shoes, 2, 1, 309},    {ModelSprite::Shoes, 3, 0, 449},
        {ModelSprite::Shoes, 4, 4, 593},    {ModelSprite::Crown, 0, 2, 82},     {ModelSprite::Crown, 4, 0, 528},
        {ModelSprite::Bag, 1, 2, 111},      {ModelSprite::Bag, 2, 0, 227},      {ModelSprite::Bag, 3, 1, 373},
        {ModelSprite::Bouquet, 0, 3, 518},  {ModelSprite::Glove, 2, 2, 566},    {ModelSprite::Veil, 1, 5, 607},
        {ModelSprite::Upperclo, 1, 0, 215}, {ModelSprite::Upperclo, 2, 1, 359}, {ModelSprite::Upperclo, 3, 2, 502},
        {ModelSprite::Downclo, 1, 0, 129},  {ModelSprite::Downclo, 2, 1, 249},  {ModelSprite::Downclo, 3, 2, 394},
        {ModelSprite::Glasses, 1, 0, 189},  {ModelSprite::Glasses, 2, 1, 335},  {ModelSprite::Glasses, 3, 2, 476},
        {ModelSprite::Socks, 2, 0, 324},    {ModelSprite::Socks, 3, 1, 466},
    };
    ModelLayer* layer = make();
    for (const Case& c : cases) {
        dm->currentTheme = c.theme;
        dm->items[c.id].state = kItemForCoins;
        // Cleared for each row so that an id left by the previous offer cannot satisfy the check.
        dm->pendingPurchaseItem = -1;
        layer->setMakeup(c.slot, c.index);
        EXPECT_EQ(dm->pendingPurchaseItem, c.id) << int(c.slot) << " theme " << c.theme;
        EXPECT_FALSE(layer->getSlot(c.slot));
        // The index is stored although nothing is worn, so the store field alone does not prove
        // that the item is on the model.
        EXPECT_EQ(*ModelLayer::outfitField(c.slot), c.index);
        dm->items[c.id].state = kItemOwned;
    }
    // Hair, jewellery and bracelets are never checked.
    dm->currentTheme = 0;
    dm->items[36].state = kItemForCoins; // couture hair 2
    dm->items[21].state = kItemForCoins; // couture earring 2
    dm->pendingPurchaseItem = -1;
    layer->setMakeup(ModelSprite::Hair, 2);
    layer->setMakeup(ModelSprite::Earring, 2);
    EXPECT_TRUE(layer->getSlot(ModelSprite::Hair));
    EXPECT_TRUE(layer->getSlot(ModelSprite::Earring));
    EXPECT_EQ(dm->pendingPurchaseItem, -1);

    // Offers go to the dress room layer of the running scene, and only there.
    EXPECT_EQ(ModelLayer::getDressRoom(), nullptr);
    RefPtr<Layer> room = Layer::create();
    // The third argument is the tag, and the room is found by it: this is a plain Layer with no
    // dress room code. The offers above were recorded without any such layer in the scene.
    h->scene()->addChild(room, 0, 100000);
    EXPECT_EQ(ModelLayer::getDressRoom(), room.get());
    // An item priced in diamonds is held back in the same way as one priced in coins.
    dm->items[5].state = kItemForDiamonds;
    layer->setMakeup(ModelSprite::Dress, 5);
    EXPECT_EQ(dm->pendingPurchaseItem, 5);
    EXPECT_FALSE(layer->getSlot(ModelSprite::Dress));
}

TEST_F(ModelLayerTest, StandardLookHangsTheFaceHairAndClothesOnTheBody) {
    dm->standardLook = 1;
    dm->currentModel = 4;
    dm->dressIndex = 3; // ignored: the standard look has its own clothes
    ModelLayer* layer = make();
    // In this look the body picture itself is the root and the layer's only child; the other parts
    // hang on it.
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    Sprite* body = layer->getRoot();
    EXPECT_TRUE(shows(body, "guest4_body.png"));
    EXPECT_EQ(body->getPosition(), Vec2(0, 0));
    EXPECT_EQ(body->getAnchorPoint(), Vec2(0.5f, 0.5f));
    struct Part {
        const char* image;
        Vec2 position;
        int z;
    };
    const Part parts[] = {{"guest4_eyes0.png", {129, 717.5f}, 1},
                          {"guest4_eyebrows0.png", {129.5f, 723}, 1},
                          {"guest4_lips0.png", {129.5f, 691.5f}, 1},
                          {"guest4_hair.png", {131.5f, 648.5f}, 3},
                          {"guest4_clothes.png", {78.5f, 342}, 2}};
    // Exactly five children, together with finding all five parts below, leaves no room for the
    // stored dress.
    ASSERT_EQ(body->getChildrenCount(), 5u);
    for (const Part& p : parts) {
        bool found = false;
        for (const auto& child : body->getChildren()) {
            // The cast gives null for a child that is not a sprite, and shows() turns that into a
            // mismatch.
            auto* s = dynamic_cast<Sprite*>(child.get());
            if (shows(s, p.image)) {
                found = true;
                EXPECT_EQ(s->getPosition(), p.position) << p.image;
                EXPECT_EQ(s->getZOrder(), p.z) << p.image;
            }
        }
        EXPECT_TRUE(found) << p.image;
    }
}

// With -1 as the model there is no figure to hang items on, in either look. Taps on a clothing
// slot and on a face slot must then pass without effect or crash.
TEST_F(ModelLayerTest, NoModelChosenDrawsNothing) {
    dm->currentModel = -1;
    dm->standardLook = 1;
    EXPECT_EQ(make()->getChildrenCount(), 0u);
    dm->standardLook = 0;
    ModelLayer* layer = make();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    layer->setMakeup(ModelSprite::Dress, 1);
    layer->setMakeup(ModelSprite::Lips, 2);
    EXPECT_FALSE(layer->getSlot(ModelSprite::Dress));
}

TEST_F(ModelLayerTest, FaceColourStartsAStrokeInTheMakeupRoom) {
    dm->currentRoom = 1;
    // adopt takes over the reference that new already holds instead of adding another. Since the
    // object is not made through create(), init() has to be called by hand.
    RefPtr<FakeMakeupRoom> room = RefPtr<FakeMakeupRoom>::adopt(new FakeMakeupRoom());
    room->init();
    h->scene()->addChild(room);
    RefPtr<ModelLayer> layer = ModelLayer::create();
    // make() would hang the layer directly on the scene; here it must sit inside the fake room,
    // whose call log is checked.
    room->addChild(layer, 5);
    Sprite* root = layer->getRoot();
    // A scale and an offset that both differ from the defaults, so touch areas that ignored either
    // one would fail the checks below.
    root->setScale(2);
    root->setPosition(-0.3f * 480, 160 - 1450);
    const Vec2 P = root->getPosition();

    layer->setMakeup(ModelSprite::EyeBrow, 3);
    // Old makeup is cleared first, then the room is told the slot, and only then is the stick
    // made.
    EXPECT_EQ(room->calls, (std::vector<std::string>{"remove", "touch 3", "stick 3 3"}));
    EXPECT_EQ(layer->pendingMakeupSlot, 3);
    EXPECT_EQ(layer->pendingMakeupValue, 3);
    // The face is only repainted when the stroke arrives.
    EXPECT_EQ(dm->eyebrowIndex, 0);

    const Rect b = layer->getSlot(ModelSprite::EyeBrow)->boundingBox();
    const Vec2 l = layer->getSlot(ModelSprite::Lips)->getPosition();
    const Vec2 e = layer->getSlot(ModelSprite::Eye)->getPosition();
    // Positions on the root are doubled and shifted by P to reach the layer's space, while the
    // sizes are not scaled. The brows get two 40 by 20 areas, one in the lower left corner of
    // their bounding box and one in the upper right.
    EXPECT_EQ(layer->makeupTouchRects[0], Rect(P.x + b.origin.x * 2, P.y + b.origin.y * 2, 40, 20));
    EXPECT_EQ(layer->makeupTouchRects[1], Rect(P.x + b.origin.x * 2 + b.size.width * 2 - 40,
                                               P.y + b.origin.y * 2 + b.size.height * 2 - 20, 40, 20));
    EXPECT_EQ(layer->makeupTouchRects[2], Rect(P.x + l.x * 2 - 25, P.y + l.y * 2 - 10, 50, 20));
    // The eye area is centred: half of 30 by 34 is taken off the scaled centre. Eyes at (129,
    // 717.5) would give a centre of (114, 145), since -144 + 258 = 114 and -1290 + 1435 = 145, and
    // so an area starting at (99, 128).
    EXPECT_EQ(layer->makeupTouchRects[3], Rect(P.x + e.x * 2 - 15, P.y + e.y * 2 - 17, 30, 34));

    // The room finishes the stroke by rebuilding the face with the pending colour.
    layer->createEyeBrow(ModelSprite::EyeBrow, layer->pendingMakeupValue);
    EXPECT_TRUE(shows(layer->getSlot(ModelSprite::EyeBrow), "guest0_eyebrows3.png"));
    EXPECT_EQ(layer->getSlot(ModelSprite::EyeBrow)->getZOrder(), 2);
    EXPECT_EQ(dm->eyebrowIndex, 3);
    EXPECT_EQ(layer->lastWorn[int(ModelSprite::EyeBrow)], 3);

    // The clean face needs no stroke.
    room->calls.clear();
    // A non-zero colour in the store makes the reset to 0 visible.
    dm->lipsIndex = 4;
    layer->setMakeup(ModelSprite::Lips, 0);
    EXPECT_EQ(room->calls, (std::vector<std::string>{"remove", "remove"}));
    EXPECT_TRUE(shows(layer->getSlot(ModelSprite::Lips), "guest0_lips0.png"));
    EXPECT_EQ(dm->lipsIndex, 0);
    // Index 0 repaints the lips at once and does not touch the pending stroke, which still names
    // the eyebrow slot from the earlier tap.
    EXPECT_EQ(layer->pendingMakeupSlot, 3);
}

// There is no makeup room to call here, yet the pending slot and value must still be set, and
// index 0 must still repaint at once.
TEST_F(ModelLayerTest, FaceColourOutsideTheMakeupRoomStillArmsTheStroke) {
    dm->currentRoom = 1;
    ModelLayer* layer = make();
    layer->setMakeup(ModelSprite::Eye, 2);
    EXPECT_EQ(layer->pendingMakeupSlot, int(ModelSprite::Eye));
    EXPECT_EQ(layer->pendingMakeupValue, 2);
    layer->setMakeup(ModelSprite::Eye, 0);
    EXPECT_TRUE(shows(layer->getSlot(ModelSprite::Eye), "guest0_eyes0.png"));
    // Root and Body are not pickers' slots.
    layer->setMakeup(ModelSprite::Body, 3);
    layer->setMakeup(ModelSprite::Root, 3);
    EXPECT_TRUE(layer->getSlot(ModelSprite::Body));
}

TEST_F(ModelLayerTest, DressedModelLandsOnScreenWherePlaced) {
    // pixelAt reads rendered output, so without a GL context nothing below has a meaning.
    ASSERT_TRUE(h->hasGL());
    dm->currentTheme = 2;
    dm->hairIndex = 2;
    dm->dressIndex = 1;
    dm->downcloIndex = 2;
    dm->shoesIndex = 3;
    dm->maskIndex = 1;
    dm->necklaceIndex = 1;
    dm->bagIndex = 1;
    const Color4B paper{250, 240, 245, 255};
    // The paper is at depth 0 and make() adds the model at depth 1, so any pixel the model does
    // not cover keeps the paper colour.
    h->scene()->addChild(ColorLayer::create(paper), 0);
    ModelLayer* layer = make();
    const Vec2 p(190, 10);
    const float s = 0.38f;
    layer->setPosition(p);
    layer->setScale(s);
    auto onScreen = [&](Vec2 model) { return Vec2(p.x + s * model.x, p.y + s * model.y); };
    // Long enough for the tints to settle; sampling earlier could catch a half-dark dress.
    h->advance(0.6f);

    // The top's centre shows the top; off to the left of the body there is only paper.
    const Vec2 top = onScreen({115, 500});
    const Color4B dressed = h->pixelAt(top);
    EXPECT_NE(dressed, paper);
    EXPECT_EQ(h->pixelAt(onScreen({-60, 400})), paper);
    // Screenshots are optional and change no result; they are written only when the variable names
    // a directory.
    if (const char* dir = std::getenv("GLAMDRIFT_SHOTS_DIR")) {
        h->saveScreenshot(std::string(dir) + "/model_hiphop.png");
    }

    // Taking the top off uncovers what lies under it.
    layer->setMakeup(ModelSprite::Dress, 1);
    layer->setMakeup(ModelSprite::Dress, 1);
    h->advance(0.6f);
    EXPECT_NE(h->pixelAt(top), dressed);
    if (const char* dir = std::getenv("GLAMDRIFT_SHOTS_DIR")) {
        h->saveScreenshot(std::string(dir) + "/model_hiphop_no_top.png");
    }
}

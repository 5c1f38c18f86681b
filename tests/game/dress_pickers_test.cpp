/*
 * Drives the dress room's pickers by taps, as a player would, and checks what comes of it in the
 * store, on the model and in the picker. One table describes the pickers by theme and tab; open()
 * builds a room for such a pair and returns the picker it shows. From there a tap on a thumbnail
 * either wears the item and moves the row's frame, or opens the purchase popup when the item costs
 * diamonds. The store is shared by the rooms a test opens in turn, so the outfit, the theme and
 * the gate flags carry over until the test resets them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DrawnNumbers.h"
#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "office/PopUpInApp.h"
#include "pickers/BagLayer.h"
#include "pickers/BouquetLayer.h"
#include "pickers/CrownLayer.h"
#include "pickers/DressLayer.h"
#include "pickers/JewelLayer.h"
#include "pickers/ShoesLayer.h"
#include "scene_test_app.h"
#include "store/DataManager.h"
#include "store/_PreDefine.h"

using namespace engine;
using M = ModelSprite;

namespace {

using Place = Vec2 (*)(int);

// One row as the player sees it: the slot it dresses, its catalog run, how it pages, where
// its thumbnails and arrows stand, its frame and its purchase code.
struct RowCase {
    M slot;
    // Catalog id of the row's first item; item k of the row has the id firstId + k.
    int firstId;
    int items;
    int perPage;
    std::string firstThumbnail;
    Place place;
    // Height of the row's two arrows relative to the window's centre, positive upwards.
    float arrowDy;
    int frameTag;
    // Picks the frame picture: 1 for bg_3_selectline.png, 2 for the bg_3_selectline_s.png of the
    // three-row panels.
    int frameType;
    // The value the store's purchaseHighlight must hold once an item of this row is offered for
    // sale.
    int code;
};

// Theme and tab say what to open, and the rest is what must be found there. A tab number does not
// name a picker by itself: the shoes are under tab 3 in theme 0 but under tab 2 in the others.
struct PickerCase {
    const char* name;
    int theme;
    int tab;
    // Several pickers share -1 and so cannot be told apart by tag; the tests reach a picker
    // through the room's own pointer.
    int tag;
    int purchaseKind;
    bool touchesDuringTutorial;
    std::vector<RowCase> rows;
};

// The Place type selects the one-argument form of each layout function, which reads the director's
// window when it is called. The table can therefore hold functions and still match the window in
// use at the time of the check.
constexpr Place kGrid = _PreDefine::SumnailType1Position;
constexpr Place kUpper = _PreDefine::Sumnail_2_Type_1;
constexpr Place kLower = _PreDefine::Sumnail_2_Type_2;
constexpr Place kTop3 = _PreDefine::DressRoom_Sumnail_3_type_1;
constexpr Place kMid3 = _PreDefine::DressRoom_Sumnail_3_type_2;
constexpr Place kLow3 = _PreDefine::DressRoom_Sumnail_3_type_3;

// A picker with a single row shows it as a grid of six, with the arrows 32 below the centre.
RowCase grid(M slot, int id, int items, std::string thumb, int code) {
    return {slot, id, items, 6, thumb, kGrid, -32, 9830, 1, code};
}
// Upper half of a two-row panel, three thumbnails a page. It differs from the lower half in frame
// tag and purchase code as well as in place, because each row keeps a frame of its own.
RowCase upperRow(M slot, int id, int items, std::string thumb) {
    return {slot, id, items, 3, thumb, kUpper, 24.5f, 9830, 1, 1};
}
RowCase lowerRow(M slot, int id, int items, std::string thumb) {
    return {slot, id, items, 3, thumb, kLower, -70.5f, 9873, 1, 2};
}
// The three-row panel: top (upper wear, earrings), middle (tops, necklaces), bottom.
RowCase topRow(M slot, int id, int items, std::string thumb, int tag, int code) {
    return {slot, id, items, 3, thumb, kTop3, 40, tag, 2, code};
}
RowCase midRow(M slot, int id, int items, std::string thumb, int tag, int code) {
    return {slot, id, items, 3, thumb, kMid3, -25.5f, tag, 2, code};
}
RowCase lowRow(M slot, int id, int items, std::string thumb) {
    return {slot, id, items, 3, thumb, kLow3, -86, 38427, 2, 5};
}

// The numbers come in pairs of first id and item count. The rows are listed in the picker's order,
// not from top to bottom: the middle row comes first, then the bottom one, then the top one. Frame
// tag 9830 belongs to the first row in that order, so it sits on the middle row here and on the
// top row for jewels.
std::vector<RowCase> streetClothes(int top, int tops, int low, int lows, int up, int ups, const std::string& p) {
    return {midRow(M::Dress, top, tops, p + "_upclo_0_sub.png", 9830, 3),
            lowRow(M::Downclo, low, lows, p + "_downclo_0_sub.png"),
            topRow(M::Upperclo, up, ups, p + "_upperclo_0_sub.png", 9873, 4)};
}

// Thumbnail names are passed in whole, since a common prefix would not do: in theme 0 the earrings
// are named masquerade but the bracelets ball.
std::vector<RowCase> jewels(int e, int ne, int n, int nn, int b, int nb, const char* et, const char* nt,
                            const char* bt) {
    return {topRow(M::Earring, e, ne, et, 9830, 3), midRow(M::Necklace, n, nn, nt, 9873, 4),
            lowRow(M::Bracelet, b, nb, bt)};
}

// Themes 0 and 4 have full dresses in one grid, while themes 1 to 3 have three rows of separate
// clothes. Hats are offered by the mask picker and worn in the Mask slot. The item counts are what
// the picker offers, which may be less than the catalog run holds.
std::vector<PickerCase> pickerCases() {
    std::vector<PickerCase> c = {
        {"DressLayer", 0, 0, 111110, 3, false, {grid(M::Dress, 0, 19, "masquerade_dress0_sub.png", 0)}},
        {"DressLayer", 4, 0, 111110, 3, false, {grid(M::Dress, 537, 14, "wedding_dress_0_sub.png", 0)}},
    };
    c.push_back({"DressLayer", 1, 0, 111110, 3, false, streetClothes(199, 16, 129, 16, 215, 12, "jeans")});
    c.push_back({"DressLayer", 2, 0, 111110, 3, false, streetClothes(344, 14, 248, 14, 358, 14, "hip")});
    c.push_back({"DressLayer", 3, 0, 111110, 3, false, streetClothes(484, 16, 392, 15, 500, 15, "punk")});
    const std::vector<PickerCase> rest = {
        {"JewelLayer", 0, 1, 111111, 4, false,
         jewels(19, 15, 60, 16, 76, 4, "masquerade_earring_0_sub.png", "masquerade_necklace_0_sub.png",
                "ball_bracelet_0_sub.png")},
        {"JewelLayer", 1, 1, 111111, 4, false,
         jewels(145, 10, 165, 10, 120, 9, "jeans_earring_0_sub.png", "jeans_necklace_0_sub.png",
                "jeans_bracelet_0_sub.png")},
        {"JewelLayer", 2, 1, 111111, 4, false,
         jewels(262, 10, 295, 13, 239, 9, "hip_earring_0_sub.png", "hip_necklace_0_sub.png", "hip_bracelet_0_sub.png")},
        {"JewelLayer", 3, 1, 111111, 4, false,
         jewels(407, 10, 436, 13, 383, 9, "punk_earring_0_sub.png", "punk_necklace_0_sub.png",
                "punk_bracelet_0_sub.png")},
        {"JewelLayer", 4, 1, 111111, 4, false,
         jewels(551, 13, 582, 7, 524, 4, "wedding_earring_0_sub.png", "wedding_necklace_0_sub.png",
                "wedding_bracelet_0_sub.png")},
        {"ShoesLayer", 0, 3, 111114, 6, false, {grid(M::Shoes, 90, 19, "masquerade_shoes_0_sub.png", 1)}},
        {"ShoesLayer", 1, 2, 111114, 6, false, {grid(M::Shoes, 175, 14, "jeans_shoes_0_sub.png", 1)}},
        {"ShoesLayer",
         2,
         2,
         111114,
         6,
         false,
         {upperRow(M::Shoes, 308, 16, "hip_shoes_0_sub.png"), lowerRow(M::Socks, 324, 10, "hip_socks_0_sub.png")}},
        {"ShoesLayer",
         3,
         2,
         111114,
         6,
         false,
         {upperRow(M::Shoes, 449, 16, "punk_shoes_0_sub.png"), lowerRow(M::Socks, 465, 9, "punk_socks_0_sub.png")}},
        {"ShoesLayer", 4, 2, 111114, 6, false, {grid(M::Shoes, 589, 13, "wedding_shoes_0_sub.png", 1)}},
        {"MaskLayer", 0, 2, 111113, 5, false, {grid(M::Mask, 51, 9, "masquerade_mask_0_sub.png", 0)}},
        {"MaskLayer", 2, 5, 111113, 5, false, {grid(M::Mask, 284, 11, "hip_hat_0_sub.png", 0)}},
        {"MaskLayer", 3, 5, 111113, 5, false, {grid(M::Mask, 429, 7, "punk_hat_0_sub.png", 0)}},
        {"GlassesLayer", 1, 3, -1, 7, false, {grid(M::Glasses, 189, 10, "jeans_sunglasses_0_sub.png", 0)}},
        {"GlassesLayer", 2, 3, -1, 7, false, {grid(M::Glasses, 334, 10, "hip_sunglasses_0_sub.png", 0)}},
        {"GlassesLayer", 3, 3, -1, 7, false, {grid(M::Glasses, 474, 10, "punk_sunglasses_0_sub.png", 0)}},
        // The jeans and punk bags stop at ten: their eleventh is never offered.
        {"BagLayer", 1, 4, -1, 9, true, {grid(M::Bag, 109, 10, "jeans_bag_0_sub.png", 0)}},
        {"BagLayer", 2, 4, -1, 9, true, {grid(M::Bag, 227, 12, "hip_bag_0_sub.png", 0)}},
        {"BagLayer", 3, 4, -1, 9, true, {grid(M::Bag, 372, 10, "punk_bag_0_sub.png", 0)}},
        {"CrownLayer", 0, 4, 111118, 8, false, {grid(M::Crown, 80, 10, "ball_crown_0_sub.png", 1)}},
        {"CrownLayer",
         4,
         3,
         111118,
         8,
         false,
         {upperRow(M::Crown, 528, 9, "wedding_crown_0_sub.png"),
          lowerRow(M::Veil, 602, 11, "wedding_veil_0_b_sub.png")}},
        {"BouquetLayer",
         4,
         4,
         -1,
         10,
         true,
         {upperRow(M::Bouquet, 515, 9, "wedding_bouquet_0_sub.png"),
          lowerRow(M::Glove, 564, 4, "wedding_gloves_0_sub.png")}},
    };
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

class DressPickersTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        // Sounds go to a recorder, so a test can tell a working arrow from a greyed one by the
        // effect it played.
        recorder = AudioEngine::getInstance()->useRecorder();
        harness::forgetOpened();
    }
    void TearDown() override { h.reset(); }

    // A new dress room of `theme` with `tab` selected the way a player selects it.
    PickerLayer* open(int theme, int tab) {
        // The theme must be in the store before the room is created, because the room builds its
        // tabs and picker from it. Opening another room replaces this one, so a picker pointer
        // from an earlier call must not be used afterwards.
        dm->currentTheme = theme;
        Director::getInstance()->replaceScene(DressRoom::scene());
        h->step();
        room = h->find<DressRoom>(kDressRoomTag);
        if (!room) return nullptr;
        // Tab 0 is already selected in a new room and needs no tap. The others are tapped 8 points
        // below their upper edge, not in the middle.
        if (tab != 0) {
            const Rect box = room->tabs[tab]->boundingBox();
            h->tap({box.midX(), box.maxY() - 8});
        }
        // The picker is read only after this wait, when the tab change has had time to finish. The
        // cast gives null if the room has no picker, which the callers check.
        h->advance(0.6f);
        return dynamic_cast<PickerLayer*>(room->picker);
    }

    void tapThumbnail(PickerLayer* p, int row, int column) {
        Sprite* thumb = p->thumbnailAt(row, column);
        ASSERT_TRUE(thumb);
        // Thumbnail positions are in the picker's space, while taps are given in screen points.
        h->tap(p->convertToWorldSpace(thumb->getPosition()));
        h->step();
    }

    // The arrow of `row` on screen at `which` (next or previous, live or greyed), or null.
    static MenuItem* arrow(PickerLayer* p, int row, PickerLayer::Arrow which) {
        // A row keeps a menu for each of its four arrow kinds, live and greyed, but only those now
        // attached to the picker are on screen. Having the picker as parent is what decides; a
        // menu that merely exists does not count.
        Menu* menu = p->row(row).arrows[which].get();
        if (!menu || menu->getParent() != p || menu->getChildren().empty()) return nullptr;
        return dynamic_cast<MenuItem*>(menu->getChildren().front().get());
    }

    void tapArrow(PickerLayer* p, int row, bool next) {
        // Tries the live arrow first and then its greyed twin, and taps whichever is on screen. A
        // test can thus tap next on the last page without knowing which one is shown.
        for (auto which : next ? std::vector{PickerLayer::kNextArrow, PickerLayer::kNextGreyed}
                               : std::vector{PickerLayer::kPreviousArrow, PickerLayer::kPreviousGreyed}) {
            if (MenuItem* item = arrow(p, row, which)) {
                h->tap(p->convertToWorldSpace(item->getPosition()));
                h->step();
                return;
            }
        }
        ADD_FAILURE() << "no arrow on screen";
    }

    static int thumbnailsShown(PickerLayer* p, int row) {
        // On a last page that is not full, the unused places hold null and are not counted.
        const auto& t = p->row(row).thumbnails;
        return int(std::count_if(t.begin(), t.end(), [](Sprite* s) { return s != nullptr; }));
    }

    static bool shows(Node* node, const std::string& image) {
        auto* s = dynamic_cast<Sprite*>(node);
        // The cache hands out the same texture for the same file name, so comparing pointers tells
        // whether the node shows that picture. A null node or one that is no sprite gives false.
        return s && s->getTexture() == TextureCache::getInstance()->addImage(image);
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    DressRoom* room = nullptr;
};

} // namespace

TEST_F(DressPickersTest, EachTabShowsItsPickersRowsForTheTheme) {
    const Size win = Director::getInstance()->getWinSize();
    for (const PickerCase& c : pickerCases()) {
        SCOPED_TRACE(testing::Message() << c.name << " theme " << c.theme);
        PickerLayer* p = open(c.theme, c.tab);
        ASSERT_TRUE(p);
        EXPECT_STREQ(p->spec().name, c.name);
        EXPECT_EQ(p->getTag(), c.tag);
        EXPECT_EQ(p->getParent(), room);
        EXPECT_EQ(p->getZOrder(), 5);
        EXPECT_EQ(p->spec().tab, c.tab);
        EXPECT_EQ(room->modelLayer->dressRoomTab, c.tab);
        EXPECT_EQ(p->spec().purchaseKind, c.purchaseKind);
        EXPECT_EQ(p->spec().touchesDuringTutorial, c.touchesDuringTutorial);
        ASSERT_EQ(p->rowCount(), int(c.rows.size()));
        for (int i = 0; i < p->rowCount(); ++i) {
            const RowCase& r = c.rows[i];
            SCOPED_TRACE(i);
            const PickerLayer::Row& row = p->row(i);
            EXPECT_EQ(row.spec.slot, r.slot);
            EXPECT_EQ(row.firstCatalogId, r.firstId);
            EXPECT_EQ(row.spec.itemCount, r.items);
            EXPECT_EQ(row.currentPage, 1);
            // Rounds up: 19 dresses at six a page make (19 + 5) / 6 = 4 pages. The rows in the
            // table all hold more than one page, the tightest being 4 at 3 and 7 at 6, so each
            // opens with a full page and a live next arrow.
            EXPECT_EQ(row.pageCount, (r.items + r.perPage - 1) / r.perPage);
            ASSERT_EQ(thumbnailsShown(p, i), std::min(r.perPage, r.items));
            EXPECT_TRUE(shows(p->thumbnailAt(i, 0), r.firstThumbnail));
            for (int k = 0; k < r.perPage; ++k) EXPECT_EQ(p->thumbnailAt(i, k)->getPosition(), r.place(k)) << k;
            // Page 1: the next arrow is live, the previous one greyed.
            MenuItem* next = arrow(p, i, PickerLayer::kNextArrow);
            MenuItem* previous = arrow(p, i, PickerLayer::kPreviousGreyed);
            ASSERT_TRUE(next && previous);
            EXPECT_FALSE(arrow(p, i, PickerLayer::kNextGreyed));
            EXPECT_FALSE(arrow(p, i, PickerLayer::kPreviousArrow));
            // Both arrows keep their distance from the window's centre: in a window 480 wide they
            // would stand at 465.5 and 201.5.
            EXPECT_EQ(next->getPosition(), Vec2(win.width / 2 + 225.5f, win.height / 2 + r.arrowDy));
            EXPECT_EQ(previous->getPosition(), Vec2(win.width / 2 - 38.5f, win.height / 2 + r.arrowDy));

            // Wearing the first item frames it with the row's frame.
            tapThumbnail(p, i, 0);
            // The store keeps the index within the row's run, not the catalog id, so the first
            // item is 0 in every row.
            EXPECT_EQ(*ModelLayer::outfitField(r.slot), 0);
            Node* frame = p->frameOf(i);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->getTag(), r.frameTag);
            EXPECT_TRUE(shows(frame, r.frameType == 1 ? "bg_3_selectline.png" : "bg_3_selectline_s.png"));
            EXPECT_EQ(frame->getPosition(), r.place(0));

            // An item for diamonds asks the purchase popup with the row's code, and is not worn.
            dm->items[r.firstId + 1].state = kItemForDiamonds;
            harness::forgetOpened();
            tapThumbnail(p, i, 1);
            auto* offer = h->find<PopUpInApp>(kPurchasePopupTag);
            ASSERT_TRUE(offer);
            EXPECT_EQ(offer->getParent(), p);
            EXPECT_EQ(offer->getZOrder(), 1000);
            // The popup gets the catalog id, whereas purchaseItem in the store gets the index
            // within the run. For the wedding shoes that is 590 here and 1 there.
            EXPECT_EQ(offer->index, r.firstId + 1);
            EXPECT_EQ(offer->kind, c.purchaseKind);
            EXPECT_EQ(dm->purchaseHighlight, r.code);
            EXPECT_EQ(dm->purchaseItem, 1);
            EXPECT_EQ(dm->purchaseItemPart, int(r.slot));
            EXPECT_EQ(dm->purchaseThumb, p->thumbnailAt(i, 1));
            // The first item is still worn: offering the second one changes nothing on the model.
            EXPECT_EQ(*ModelLayer::outfitField(r.slot), 0);
            // The popup has to go before the next row is tried, because open popups keep the
            // pickers from reacting.
            offer->closePopup();
            h->step();
            dm->items[r.firstId + 1].state = kItemOwned;
        }
        // The outfit outlives the room. Without this, the next picker for the same slot would open
        // with its first item already worn and framed, and the tap meant to put it on would take
        // it off.
        dm->itemInit();
    }
}

TEST_F(DressPickersTest, CouturePageFourShowsTheLastGownAndItsNextArrowOnlyClicks) {
    PickerLayer* p = open(0, 0);
    ASSERT_TRUE(p);
    // Three taps lead to page 4, which starts at index 3 * 6 = 18. Only that one dress is left of
    // the 19, and its picture is ball_dress_10, since that series starts at index 8.
    for (int page = 2; page <= 4; ++page) tapArrow(p, 0, true);
    EXPECT_EQ(p->row(0).currentPage, 4);
    EXPECT_EQ(p->row(0).firstVisible, 18);
    EXPECT_EQ(thumbnailsShown(p, 0), 1);
    EXPECT_TRUE(shows(p->thumbnailAt(0, 0), "ball_dress_10_sub.png"));
    EXPECT_TRUE(arrow(p, 0, PickerLayer::kPreviousArrow));
    ASSERT_TRUE(arrow(p, 0, PickerLayer::kNextGreyed));
    EXPECT_FALSE(arrow(p, 0, PickerLayer::kNextArrow));

    // Drops the sounds of opening and paging, so the lists below start with the tap on the greyed
    // arrow.
    recorder->clearCalls();
    tapArrow(p, 0, true);
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_end.ogg"});
    EXPECT_EQ(p->row(0).currentPage, 4);
    tapArrow(p, 0, false);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_end.ogg", "button_2.ogg"}));
    EXPECT_EQ(p->row(0).currentPage, 3);
    // Page 3 starts at index 12, which is number 4 of the ball series.
    EXPECT_TRUE(shows(p->thumbnailAt(0, 0), "ball_dress_4_sub.png"));
}

TEST_F(DressPickersTest, AWornDressTappedTwiceTogglesFrameAndDress) {
    dm->dressIndex = 2;
    PickerLayer* p = open(0, 0);
    ASSERT_TRUE(p);
    // The dress she came in with is framed.
    ASSERT_TRUE(p->frameOf(0));
    EXPECT_EQ(p->frameOf(0)->getPosition(), p->thumbnailAt(0, 2)->getPosition());

    tapThumbnail(p, 0, 4);
    Sprite* dress = room->modelLayer->getSlot(M::Dress);
    ASSERT_TRUE(dress && dress->isVisible());
    EXPECT_EQ(p->frameOf(0)->getPosition(), p->thumbnailAt(0, 4)->getPosition());
    // The second tap on the framed item takes it off. The sprite stays in its slot and is only
    // hidden, so the check is for visibility and not for null; lastWorn goes back to -1 with it.
    tapThumbnail(p, 0, 4);
    EXPECT_FALSE(p->frameOf(0));
    EXPECT_FALSE(room->modelLayer->getSlot(M::Dress)->isVisible());
    EXPECT_EQ(room->modelLayer->lastWorn[int(M::Dress)], -1);
    tapThumbnail(p, 0, 4);
    ASSERT_TRUE(p->frameOf(0));
    EXPECT_TRUE(room->modelLayer->getSlot(M::Dress)->isVisible());
    EXPECT_EQ(dm->dressIndex, 4);
}

TEST_F(DressPickersTest, FreeFittingDrawsNoFramesAndRecordsTheTheme) {
    dm->fittingMode = 1;
    dm->dressIndex = 1;
    // The recorded theme starts at 0 and the room is theme 1, so the change made by wearing an
    // item can be seen.
    dm->slotTheme[0] = 0;
    PickerLayer* p = open(1, 0);
    ASSERT_TRUE(p);
    for (int i = 0; i < p->rowCount(); ++i) EXPECT_FALSE(p->frameOf(i));
    tapThumbnail(p, 0, 2);
    EXPECT_FALSE(p->frameOf(0));
    EXPECT_EQ(dm->dressIndex, 2);
    EXPECT_EQ(dm->slotTheme[0], 1);
    // The row is looked up by slot because upper wear is the third row of this picker, although it
    // stands at the top of the panel.
    tapThumbnail(p, p->rowOfSlot(M::Upperclo), 0);
    EXPECT_EQ(dm->slotTheme[1], 1);
    EXPECT_FALSE(p->frameOf(p->rowOfSlot(M::Upperclo)));
}

TEST_F(DressPickersTest, ABouquetInAFittingChangesNoSlotTheme) {
    dm->fittingMode = 1;
    // The room is theme 4, so a stray write of its theme would stand out against the 3s.
    for (int32_t& t : dm->slotTheme) t = 3;
    PickerLayer* p = open(4, 4);
    ASSERT_TRUE(p);
    tapThumbnail(p, 0, 1);
    tapThumbnail(p, 1, 0);
    EXPECT_EQ(dm->bouquetIndex, 1);
    EXPECT_EQ(dm->gloveIndex, 0);
    for (int32_t t : dm->slotTheme) EXPECT_EQ(t, 3);
    // The tiara records its theme; the veil beside it has none to record.
    p = open(4, 3);
    // The veil is tapped before the tiara, while all entries still hold 3. In the other order the
    // tiara's own entry would hide whether the veil had written anything.
    tapThumbnail(p, 1, 0);
    for (int32_t t : dm->slotTheme) EXPECT_EQ(t, 3);
    tapThumbnail(p, 0, 0);
    EXPECT_EQ(dm->slotTheme[8], 4);
}

TEST_F(DressPickersTest, WeddingTiaraAndVeilPageApartAndTheVeilsLastPageHoldsTwo) {
    PickerLayer* p = open(4, 3);
    ASSERT_TRUE(p);
    // Eleven veils at three a page make four pages; the last starts at index 9 and holds numbers 9
    // and 10. The tiara row must stay on page 1 meanwhile, as each row counts its own pages.
    for (int page = 2; page <= 4; ++page) tapArrow(p, 1, true);
    EXPECT_EQ(p->row(1).currentPage, 4);
    EXPECT_EQ(p->row(1).pageCount, 4);
    EXPECT_EQ(thumbnailsShown(p, 1), 2);
    EXPECT_TRUE(shows(p->thumbnailAt(1, 0), "wedding_veil_9_f_sub.png"));
    EXPECT_TRUE(shows(p->thumbnailAt(1, 1), "wedding_veil_10_f_sub.png"));
    EXPECT_EQ(p->row(0).currentPage, 1);
    EXPECT_TRUE(shows(p->thumbnailAt(0, 0), "wedding_crown_0_sub.png"));
    tapArrow(p, 0, true);
    EXPECT_EQ(p->row(0).currentPage, 2);
    EXPECT_EQ(p->row(1).currentPage, 4);
}

TEST_F(DressPickersTest, CoutureBraceletsAreThreeThenOne) {
    PickerLayer* p = open(0, 1);
    ASSERT_TRUE(p);
    const int bracelets = JewelLayer::kBraceletRow;
    EXPECT_EQ(thumbnailsShown(p, bracelets), 3);
    // Four bracelets at three a page leave a single one, index 3, on page 2, which is also the
    // last page and so has a greyed next arrow.
    tapArrow(p, bracelets, true);
    EXPECT_EQ(thumbnailsShown(p, bracelets), 1);
    EXPECT_TRUE(shows(p->thumbnailAt(bracelets, 0), "ball_bracelet_3_sub.png"));
    EXPECT_TRUE(arrow(p, bracelets, PickerLayer::kNextGreyed));
    // The other rows stay on their first page.
    EXPECT_EQ(p->row(JewelLayer::kEarringRow).currentPage, 1);
}

TEST_F(DressPickersTest, HipHopShoesTabHasShoesOverSocksAndJeansOneGrid) {
    PickerLayer* p = open(2, 2);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->rowCount(), 2);
    EXPECT_EQ(thumbnailsShown(p, 0), 3);
    EXPECT_EQ(thumbnailsShown(p, 1), 3);
    tapThumbnail(p, 1, 2);
    EXPECT_EQ(dm->socksIndex, 2);
    // The model wears the full picture, whose name lacks the _sub of the thumbnail that was
    // tapped.
    EXPECT_TRUE(shows(room->modelLayer->getSlot(M::Socks), "hip_socks_2.png"));
    p = open(1, 2);
    ASSERT_EQ(p->rowCount(), 1);
    EXPECT_EQ(thumbnailsShown(p, 0), 6);
}

TEST_F(DressPickersTest, APickerHearsOnlyUnderItsOwnTab) {
    PickerLayer* p = open(0, 0);
    ASSERT_TRUE(p);
    ASSERT_EQ(room->modelLayer->dressRoomTab, 0);
    // A jewel picker left over the panel while the dress tab is selected does nothing.
    RefPtr<JewelLayer> jewels = JewelLayer::create();
    // The picker is added by hand, so the room's selected tab stays 0. Its thumbnails are on
    // screen and can be hit, yet the tap must neither wear, frame nor sound.
    room->addChild(jewels, 6);
    recorder->clearCalls();
    tapThumbnail(jewels.get(), JewelLayer::kNecklaceRow, 0);
    EXPECT_EQ(dm->necklaceIndex, -1);
    EXPECT_FALSE(jewels->frameOf(JewelLayer::kNecklaceRow));
    EXPECT_TRUE(recorder->playedEffects().empty());
    // Changing this one field is enough for the same picker to react, which shows that the tab is
    // compared at the time of the tap and not when the picker is created.
    room->modelLayer->dressRoomTab = 1;
    tapThumbnail(jewels.get(), JewelLayer::kNecklaceRow, 0);
    EXPECT_EQ(dm->necklaceIndex, 0);
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button.ogg"});
}

TEST_F(DressPickersTest, TheReservedGateHoldsOnlyTheDressPicker) {
    PickerLayer* dress = open(0, 0);
    ASSERT_TRUE(dress);
    // With the gate up, the dress picker ignores both a tap and a direct call to turn the page.
    // The jewel picker still wears the item tapped and refuses only the paging.
    dm->numberGateOpen = 1;
    tapThumbnail(dress, 0, 1);
    EXPECT_EQ(dm->dressIndex, -1);
    dress->nextPage(0);
    EXPECT_EQ(dress->row(0).currentPage, 1);
    dm->numberGateOpen = 0;
    PickerLayer* jewels = open(0, 1);
    dm->numberGateOpen = 1;
    tapThumbnail(jewels, 0, 1);
    EXPECT_EQ(dm->earringIndex, 1);
    // Paging is held by the gate in every picker.
    jewels->nextPage(0);
    EXPECT_EQ(jewels->row(0).currentPage, 1);
    dm->numberGateOpen = 0;
    // Goes through the two popup flags by pointer to member. Either one alone must stop the tap,
    // so the earring worn before stays on; each is cleared again so that the next is tested by
    // itself.
    for (uint8_t DataManager::*flag : {&DataManager::popupOpen, &DataManager::purchasePopupOpen}) {
        dm->*flag = 1;
        tapThumbnail(jewels, 0, 2);
        EXPECT_EQ(dm->earringIndex, 1);
        dm->*flag = 0;
    }
}

TEST_F(DressPickersTest, DuringTheTutorialOnlyTheBagAndBouquetPickersListenAndNoneOfThemPages) {
    struct Case {
        int theme;
        int tab;
        bool listens;
    };
    const Case cases[] = {{0, 0, false}, {0, 1, false}, {0, 2, false}, {0, 3, false}, {0, 4, false},
                          {1, 3, false}, {1, 4, true},  {4, 3, false}, {4, 4, true}};
    // Set before any room is created, because a picker decides whether to accept touches with the
    // tutorial already running. The rooms are built here and not by open(), which would change
    // tabs by a tap.
    dm->tutorialActive = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theme << "/" << c.tab);
        dm->currentTheme = c.theme;
        Director::getInstance()->replaceScene(DressRoom::scene());
        h->step();
        room = h->find<DressRoom>(kDressRoomTag);
        ASSERT_TRUE(room);
        // The tutorial switches tabs through the room.
        room->setMaskqueradeSubMenu(c.tab);
        h->advance(0.6f);
        auto* p = dynamic_cast<PickerLayer*>(room->picker);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->isTouchEnabled(), c.listens);
        // Called directly, since most of these pickers take no touches. The page must still be 1
        // for those that do listen, so paging is refused apart from the touch setting.
        p->nextPage(0);
        EXPECT_EQ(p->row(0).currentPage, 1);
    }
}

TEST_F(DressPickersTest, NamedPagingReachesItsRow) {
    struct Case {
        const char* what;
        int theme;
        int tab;
        // Lambdas without captures convert to this plain function pointer. Their static casts rely
        // on theme and tab leading to the picker type named, so a case with a wrong tab would call
        // through the wrong type.
        void (*press)(PickerLayer*);
        M slot;
    };
    const Case cases[] = {
        {"dress: next", 0, 0, [](PickerLayer* p) { static_cast<DressLayer*>(p)->rightButtonSelect(); }, M::Dress},
        {"top: next", 1, 0, [](PickerLayer* p) { static_cast<DressLayer*>(p)->rightButtonSelect(); }, M::Dress},
        {"upper wear: next 2", 1, 0, [](PickerLayer* p) { static_cast<DressLayer*>(p)->rightButtonSelect2(); },
         M::Upperclo},
        {"lower wear: next 3", 2, 0, [](PickerLayer* p) { static_cast<DressLayer*>(p)->rightButtonSelect3(); },
         M::Downclo},
        {"earrings", 0, 1, [](PickerLayer* p) { static_cast<JewelLayer*>(p)->EarringRightButtonSelect(); }, M::Earring},
        {"necklaces", 3, 1, [](PickerLayer* p) { static_cast<JewelLayer*>(p)->NecklaceRightButtonSelect(); },
         M::Necklace},
        {"bracelets", 2, 1, [](PickerLayer* p) { static_cast<JewelLayer*>(p)->BraceletRightButtonSelect(); },
         M::Bracelet},
        {"socks: next 2", 3, 2, [](PickerLayer* p) { static_cast<ShoesLayer*>(p)->rightButtonSelect2(); }, M::Socks},
        {"veils: next 2", 4, 3, [](PickerLayer* p) { static_cast<CrownLayer*>(p)->rightButtonSelect2(); }, M::Veil},
        {"gloves: next 2", 4, 4, [](PickerLayer* p) { static_cast<BouquetLayer*>(p)->rightButtonSelect2(); }, M::Glove},
        {"bags", 2, 4, [](PickerLayer* p) { static_cast<BagLayer*>(p)->rightButtonSelect(); }, M::Bag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickerLayer* p = open(c.theme, c.tab);
        ASSERT_TRUE(p);
        c.press(p);
        // All rows are checked, not just the one addressed: it must be on page 2 and its
        // neighbours still on page 1.
        for (int i = 0; i < p->rowCount(); ++i)
            EXPECT_EQ(p->row(i).currentPage, p->row(i).spec.slot == c.slot ? 2 : 1) << i;
    }
    // The greyed twins only sound.
    auto* dress = dynamic_cast<DressLayer*>(open(1, 0));
    ASSERT_TRUE(dress);
    recorder->clearCalls();
    // Each greyed handler plays one end sound and leaves the pages as they are.
    dress->leftButtonDisable3();
    static_cast<DressRoomPicker*>(dress)->rightButtonDisable2();
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_end.ogg", "button_end.ogg"}));
    for (int i = 0; i < dress->rowCount(); ++i) EXPECT_EQ(dress->row(i).currentPage, 1);
}

TEST_F(DressPickersTest, ABoughtItemIsWornAndFramedAndItsRowRemembersIt) {
    // A punk necklace for diamonds, and diamonds enough.
    dm->diamonds = 20;
    // Item 4 of the punk necklaces, whose run starts at 436. At three a page it is on page 2 in
    // column 1, which is why the row is paged once before the tap.
    const int id = 436 + 4;
    dm->items[id].state = kItemForDiamonds;
    dm->items[id].diamondPrice = 3;
    dm->items[id].coinPrice = 0;
    PickerLayer* p = open(3, 1);
    ASSERT_TRUE(p);
    tapArrow(p, JewelLayer::kNecklaceRow, true);
    tapThumbnail(p, JewelLayer::kNecklaceRow, 1);
    auto* offer = h->find<PopUpInApp>(kPurchasePopupTag);
    ASSERT_TRUE(offer);
    // Asked first because buyItem() is called directly here, without a tap on the popup's button.
    ASSERT_TRUE(offer->isBuyItem());
    offer->buyItem();
    h->step();
    EXPECT_EQ(dm->items[id].state, kItemOwned);
    // The price of 3 is taken once from the 20 diamonds. The necklace is then owned and worn
    // without a further tap on its thumbnail.
    EXPECT_EQ(dm->diamonds, 17);
    EXPECT_EQ(dm->necklaceIndex, 4);
    EXPECT_TRUE(shows(room->modelLayer->getSlot(M::Necklace), "punk_necklace_4.png"));
    // The row has to take over the bought item as its selection, or the frame and a later tap
    // would still go by what was worn before.
    EXPECT_EQ(p->row(JewelLayer::kNecklaceRow).selected, 4);
    ASSERT_TRUE(p->frameOf(JewelLayer::kNecklaceRow));
    EXPECT_EQ(p->frameOf(JewelLayer::kNecklaceRow)->getPosition(),
              p->thumbnailAt(JewelLayer::kNecklaceRow, 1)->getPosition());
    // The room's counter shows what is left.
    EXPECT_EQ(harness::shownNumber(room->bar.diamondCounter), "17");
}

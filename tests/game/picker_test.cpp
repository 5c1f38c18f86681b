/*
 * Drives the thumbnail pickers of the hair, makeup and dress rooms by touch and checks their
 * pages, arrows and frames and what reaches the model and DataManager. A test calls room() for a
 * layer with the model, then add() to put a picker on it; state that matters when a picker is
 * built, such as theme or tutorial, is set before that. tap() and pressArrow() send touches
 * through the harness, and results are read from the picker's rows, DataManager, the sound
 * recorder and the last opened target. Pages count from 1, items from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "pickers/HairLayer.h"
#include "pickers/MakeupLayer.h"
#include "pickers/PickerLayer.h"
#include "scene_test_app.h"
#include "store/DataManager.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

// A picker of the dress-room kind built straight from a spec: two rows of three (tiara and
// veil of the wedding theme), listening on tab 3. It shows the mechanism as the dress room's
// pickers use it.
class TwoRowPicker : public PickerLayer {
public:
    // adopt() takes over the reference of the new object instead of adding one. If build() refuses
    // the spec, p lets the picker go on return and the caller gets null, which add() reports.
    static RefPtr<TwoRowPicker> create(bool touchesDuringTutorial) {
        RefPtr<TwoRowPicker> p = RefPtr<TwoRowPicker>::adopt(new TwoRowPicker());
        PickerSpec spec;
        spec.name = "TwoRowPicker";
        spec.tag = kCrownPickerTag;
        spec.roomTag = kDressRoomTag;
        spec.tab = 3;
        spec.purchaseKind = 8;
        spec.touchesDuringTutorial = touchesDuringTutorial;
        PickerRowSpec tiara;
        tiara.slot = ModelSprite::Crown;
        tiara.runTheme = ThemeType::Wedding;
        tiara.runSlot = ItemSlot::Crown;
        // Nine items at three a page make three pages; the veil row's eleven make four, the last
        // holding only items 9 and 10.
        tiara.itemCount = 9;
        tiara.perPage = 3;
        tiara.thumbnailPosition = _PreDefine::Sumnail_2_Type_1;
        tiara.previousArrow = {201.5f, 184.5f};
        tiara.nextArrow = {465.5f, 184.5f};
        tiara.frameTag = kFrameTagFirstRow;
        tiara.purchaseHighlight = 1;
        // Starts as a copy, so runTheme and perPage carry over from the tiara row. A field that
        // both rows share must be set on tiara above this line.
        PickerRowSpec veil = tiara;
        veil.slot = ModelSprite::Veil;
        veil.runSlot = ItemSlot::Veil;
        veil.itemCount = 11;
        veil.thumbnailPosition = _PreDefine::Sumnail_2_Type_2;
        veil.previousArrow = {201.5f, 89.5f};
        veil.nextArrow = {465.5f, 89.5f};
        veil.frameTag = kFrameTagSecondRow;
        veil.purchaseHighlight = 2;
        // The order here gives the row numbers used in the tests: 0 is the tiara, 1 the veil.
        spec.rows = {tiara, veil};
        if (!p->build(spec)) return nullptr;
        return p;
    }
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = AudioEngine::getInstance()->useRecorder();
        // Drops any target left from before, so takeOpened() sees only what the test itself opens.
        harness::forgetOpened();
    }
    void TearDown() override { h.reset(); }

    // A room layer with the current model on the running scene; pickers go on it.
    Layer* room(int tag, int32_t currentRoom) {
        dm->currentRoom = currentRoom;
        RefPtr<Layer> layer = Layer::create();
        layer->setTag(tag);
        h->scene()->addChild(layer);
        RefPtr<ModelLayer> model = ModelLayer::create();
        // The layer holds the model; this raw pointer follows the newest room and must not be used
        // once that room is removed.
        modelLayer = model.get();
        layer->addChild(model, 2);
        // The RefPtr ends here, but the scene has the layer as a child and keeps it alive for the
        // caller.
        return layer.get();
    }

    template <typename P> P* add(Layer* host, RefPtr<P> picker) {
        // EXPECT rather than ASSERT, because gtest's fatal checks return without a value and so
        // compile only in void functions.
        EXPECT_TRUE(picker);
        host->addChild(picker, 3);
        h->step();
        return picker.get();
    }

    void tap(Node* node) {
        ASSERT_TRUE(node);
        // A node's position is in its parent's space, so the parent does the conversion. That also
        // suits arrow items, whose parent is the menu and not the picker.
        h->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
        h->step();
    }

    // The live menu of an arrow, or null when its twin is the one attached.
    static Menu* attached(const PickerLayer* p, int row, PickerLayer::Arrow a) {
        // The row keeps both twins of an arrow, so a non-null menu proves nothing; the one in use
        // is the one whose parent is the picker.
        Menu* m = p->row(row).arrows[size_t(a)].get();
        return m && m->getParent() == p ? m : nullptr;
    }
    void pressArrow(const PickerLayer* p, int row, PickerLayer::Arrow a) {
        Menu* m = attached(p, row, a);
        ASSERT_TRUE(m) << "arrow " << a << " of row " << row << " is not on the picker";
        tap(m->getChildren().front().get());
    }

    // The textures of the page's thumbnails, compared with the images they should show.
    static std::vector<Texture*> shownThumbnails(const PickerLayer* p, int row) {
        std::vector<Texture*> out;
        for (Sprite* s : p->row(row).thumbnails) {
            // Empty places are skipped, so the size is the number of items on the page and a short
            // last page gives fewer entries.
            if (s) out.push_back(s->getTexture());
        }
        return out;
    }
    // The cache hands out one texture per file name, so comparing pointers is enough to compare
    // images.
    static Texture* image(const std::string& name) { return TextureCache::getInstance()->addImage(name); }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    ModelLayer* modelLayer = nullptr;
};

} // namespace

TEST_F(PickerTest, CoutureHairPagesSixSixFiveWithArrowsSwappingAtTheEnds) {
    HairLayer* hair = add(room(kHairRoomTag, kRoomHair), HairLayer::create());
    EXPECT_EQ(hair->getTag(), kHairPickerTag);
    EXPECT_EQ(hair->pageCount(), 3);
    EXPECT_EQ(hair->firstCatalogueId(), 34);
    EXPECT_TRUE(attached(hair, 0, PickerLayer::kNextArrow));
    EXPECT_TRUE(attached(hair, 0, PickerLayer::kPreviousGreyed));
    EXPECT_FALSE(attached(hair, 0, PickerLayer::kPreviousArrow));

    // Seventeen items at six a page make 6 + 6 + 5. The one row runs on from the masquerade names
    // into the ball names, which is why the last thumbnail is ball_hair_8.
    std::vector<size_t> perPage{shownThumbnails(hair, 0).size()};
    EXPECT_EQ(shownThumbnails(hair, 0).front(), image("masquerade_hair_0_sub.png"));
    pressArrow(hair, 0, PickerLayer::kNextArrow);
    // Leaving the first page brings the live previous arrow.
    EXPECT_TRUE(attached(hair, 0, PickerLayer::kPreviousArrow));
    EXPECT_FALSE(attached(hair, 0, PickerLayer::kPreviousGreyed));
    perPage.push_back(shownThumbnails(hair, 0).size());
    EXPECT_EQ(shownThumbnails(hair, 0).front(), image("masquerade_hair_6_sub.png"));
    pressArrow(hair, 0, PickerLayer::kNextArrow);
    perPage.push_back(shownThumbnails(hair, 0).size());
    EXPECT_EQ(perPage, (std::vector<size_t>{6, 6, 5}));
    EXPECT_EQ(shownThumbnails(hair, 0).back(), image("ball_hair_8_sub.png"));
    EXPECT_EQ(hair->thumbnailAt(0, 5), nullptr);
    EXPECT_TRUE(attached(hair, 0, PickerLayer::kNextGreyed));
    EXPECT_FALSE(attached(hair, 0, PickerLayer::kNextArrow));

    // The greyed twin only sounds; the page stays.
    recorder->clearCalls();
    pressArrow(hair, 0, PickerLayer::kNextGreyed);
    EXPECT_EQ(hair->currentPage(), 3);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_end.ogg"}));
    pressArrow(hair, 0, PickerLayer::kPreviousArrow);
    EXPECT_EQ(hair->currentPage(), 2);
    EXPECT_EQ(hair->firstVisible(), 6);
}

TEST_F(PickerTest, HairTappedTwiceComesOffAndItsFrameGoes) {
    HairLayer* hair = add(room(kHairRoomTag, kRoomHair), HairLayer::create());
    EXPECT_FALSE(hair->frameOf(0));
    recorder->clearCalls();
    tap(hair->thumbnailAt(0, 2));
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button.ogg"}));
    ASSERT_TRUE(modelLayer->getSlot(ModelSprite::Hair));
    EXPECT_TRUE(modelLayer->getSlot(ModelSprite::Hair)->isVisible());
    EXPECT_EQ(dm->hairIndex, 2);
    EXPECT_EQ(hair->lastChosen(), 2);
    ASSERT_TRUE(hair->frameOf(0));
    EXPECT_EQ(hair->frameOf(0)->getPosition(), hair->thumbnailAt(0, 2)->getPosition());

    tap(hair->thumbnailAt(0, 2));
    // Taking hair off hides its sprite but leaves it in the slot, so worn means visible, not
    // merely present. The model's lastWorn and the picker's lastChosen both go back to -1.
    EXPECT_FALSE(modelLayer->getSlot(ModelSprite::Hair)->isVisible());
    EXPECT_EQ(modelLayer->lastWorn[int(ModelSprite::Hair)], -1);
    EXPECT_EQ(hair->lastChosen(), -1);
    EXPECT_FALSE(hair->frameOf(0));

    // Another style after that is worn and framed.
    tap(hair->thumbnailAt(0, 4));
    EXPECT_TRUE(modelLayer->getSlot(ModelSprite::Hair)->isVisible());
    EXPECT_EQ(hair->frameOf(0)->getPosition(), hair->thumbnailAt(0, 4)->getPosition());
}

TEST_F(PickerTest, PagingDropsTheFrameAndTheWornItemsPageFramesItAgain) {
    HairLayer* hair = add(room(kHairRoomTag, kRoomHair), HairLayer::create());
    tap(hair->thumbnailAt(0, 1));
    ASSERT_TRUE(hair->frameOf(0));
    pressArrow(hair, 0, PickerLayer::kNextArrow);
    // The choice, item 1, is remembered, but page 2 shows items 6 to 11, so there is nothing to
    // frame until page 1 returns. Makeup rows differ here: they do not frame a colour again after
    // paging.
    EXPECT_FALSE(hair->frameOf(0));
    pressArrow(hair, 0, PickerLayer::kPreviousArrow);
    ASSERT_TRUE(hair->frameOf(0));
    EXPECT_EQ(hair->frameOf(0)->getPosition(), hair->thumbnailAt(0, 1)->getPosition());
}

TEST_F(PickerTest, FittingModeNeverFramesAndRecordsTheHairsTheme) {
    dm->fittingMode = 1;
    dm->currentTheme = 3;
    dm->hairIndex = 1;
    Layer* host = room(kHairRoomTag, kRoomHair);
    HairLayer* hair = add(host, HairLayer::create());
    EXPECT_TRUE(modelLayer->getSlot(ModelSprite::Hair));
    EXPECT_FALSE(hair->frameOf(0));
    EXPECT_EQ(shownThumbnails(hair, 0).front(), image("punk_hair_0_sub.png"));
    EXPECT_EQ(hair->pageCount(), 2);
    tap(hair->thumbnailAt(0, 3));
    EXPECT_FALSE(hair->frameOf(0));
    // Entry 5 of slotTheme belongs to the hair. The theme is kept beside the index because index 3
    // alone names another style in another theme.
    EXPECT_EQ(dm->slotTheme[5], 3);
    EXPECT_EQ(dm->hairIndex, 3);
}

TEST_F(PickerTest, AfterAThemeChangeTheSameIndexIsAnotherStyleAndIsWorn) {
    dm->fittingMode = 1;
    Layer* host = room(kHairRoomTag, kRoomHair);
    HairLayer* hair = add(host, HairLayer::create());
    tap(hair->thumbnailAt(0, 2));
    // Index 2 is already worn when the theme changes. If indices alone were compared, the next tap
    // on 2 would count as a second tap and take the hair off. The picker is built again for the
    // new theme, while the model layer stays and remembers what it wears.
    dm->currentTheme = 4;
    hair->removeFromParent(true);
    hair = add(host, HairLayer::create());
    tap(hair->thumbnailAt(0, 2));
    Sprite* worn = modelLayer->getSlot(ModelSprite::Hair);
    ASSERT_TRUE(worn);
    EXPECT_TRUE(worn->isVisible());
    EXPECT_EQ(worn->getTexture(), TextureCache::getInstance()->addImage("wedding_hair_2.png"));
    EXPECT_EQ(dm->slotTheme[5], 4);
}

TEST_F(PickerTest, LockedItemRecordsThePurchaseAndLeavesTheModelAlone) {
    // This picker's catalogue ids start at 34, so item 3 is entry 37. The lock is set before the
    // picker is built.
    dm->items[34 + 3].state = kItemForCoins;
    HairLayer* hair = add(room(kHairRoomTag, kRoomHair), HairLayer::create());
    tap(hair->thumbnailAt(0, 3));
    EXPECT_EQ(dm->purchaseHighlight, 0);
    EXPECT_EQ(dm->purchaseThumb, hair->thumbnailAt(0, 3));
    // The index within the row, 3, and not the catalogue id 37.
    EXPECT_EQ(dm->purchaseItem, 3);
    EXPECT_EQ(dm->purchaseItemPart, int(ModelSprite::Hair));
    // The tap opens the purchase popup instead of dressing the model: the slot stays empty and
    // hairIndex keeps its -1.
    EXPECT_EQ(harness::takeOpened(), layerDestination(kPurchasePopupTag, ""));
    EXPECT_FALSE(modelLayer->getSlot(ModelSprite::Hair));
    EXPECT_EQ(dm->hairIndex, -1);
    EXPECT_FALSE(hair->frameOf(0));
}

TEST_F(PickerTest, BlockersStopTapsAndPagingButGreyedArrowsStillSound) {
    struct Case {
        const char* name;
        uint8_t DataManager::*flag;
        bool tapBlocked;
        bool pageBlocked;
    };
    const Case cases[] = {
        {"popup", &DataManager::popupOpen, true, true},
        {"purchase", &DataManager::purchasePopupOpen, true, true},
        {"reward", &DataManager::rewardOpen, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layer* host = room(kHairRoomTag, kRoomHair);
        HairLayer* hair = add(host, HairLayer::create());
        // The flag is raised only after the picker is up, so the block has to work at the moment
        // of the touch. Flag, index and room are all taken back below, or the next case would
        // start with hair already chosen.
        dm->*c.flag = 1;
        recorder->clearCalls();
        tap(hair->thumbnailAt(0, 0));
        EXPECT_EQ(dm->hairIndex == 0, !c.tapBlocked);
        pressArrow(hair, 0, PickerLayer::kNextArrow);
        EXPECT_EQ(hair->currentPage(), c.pageBlocked ? 1 : 2);
        dm->*c.flag = 0;
        dm->hairIndex = -1;
        host->removeFromParent(true);
        h->step();
    }

    // The tutorial: the picker listens to nothing and its arrows do not page, while a
    // greyed arrow still answers with its sound.
    dm->tutorialActive = 1;
    HairLayer* hair = add(room(kHairRoomTag, kRoomHair), HairLayer::create());
    EXPECT_FALSE(hair->isTouchEnabled());
    tap(hair->thumbnailAt(0, 0));
    EXPECT_EQ(dm->hairIndex, -1);
    recorder->clearCalls();
    pressArrow(hair, 0, PickerLayer::kNextArrow);
    // The blocked press leaves page 1 in place, so the greyed previous arrow is still attached for
    // the next press. The single sound expected below is that arrow's: the blocked live one stays
    // silent.
    EXPECT_EQ(hair->currentPage(), 1);
    pressArrow(hair, 0, PickerLayer::kPreviousGreyed);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_end.ogg"}));
}

TEST_F(PickerTest, DressRoomPickerListensOnlyOnItsTabAndPagesRowsApart) {
    dm->currentTheme = 4;
    Layer* host = room(kDressRoomTag, kRoomDress);
    TwoRowPicker* picker = add(host, TwoRowPicker::create(false));
    EXPECT_EQ(picker->row(1).pageCount, 4);

    // The picker listens on tab 3. On tab 0 the same tap must not reach it, so crownIndex stays
    // -1.
    modelLayer->dressRoomTab = 0;
    tap(picker->thumbnailAt(0, 1));
    EXPECT_EQ(dm->crownIndex, -1);
    modelLayer->dressRoomTab = 3;
    tap(picker->thumbnailAt(0, 1));
    EXPECT_EQ(dm->crownIndex, 1);
    tap(picker->thumbnailAt(1, 0));
    EXPECT_EQ(dm->veilIndex, 0);
    ASSERT_TRUE(picker->frameOf(0));
    ASSERT_TRUE(picker->frameOf(1));

    // The veil row pages on its own to its last page of two; the tiara row keeps its frame.
    for (int i = 0; i < 3; ++i) pressArrow(picker, 1, PickerLayer::kNextArrow);
    // Three presses lead from page 1 to page 4, whose first item is (4 - 1) * 3 = 9.
    EXPECT_EQ(shownThumbnails(picker, 1),
              (std::vector<Texture*>{image("wedding_veil_9_f_sub.png"), image("wedding_veil_10_f_sub.png")}));
    EXPECT_FALSE(picker->frameOf(1));
    EXPECT_TRUE(picker->frameOf(0));
    EXPECT_EQ(picker->row(0).currentPage, 1);

    // A tiara taken off forgets its index; the row does too.
    tap(picker->thumbnailAt(0, 1));
    EXPECT_EQ(dm->crownIndex, -1);
    // The index in the outfit is cleared along with the row's, unlike hair, which keeps hairIndex
    // after it is taken off.
    EXPECT_EQ(picker->row(0).selected, -1);
    EXPECT_FALSE(picker->frameOf(0));
}

TEST_F(PickerTest, OnlyBagAndBouquetPickersListenDuringTheTutorial) {
    dm->tutorialActive = 1;
    dm->currentTheme = 4;
    Layer* host = room(kDressRoomTag, kRoomDress);
    EXPECT_FALSE(add(host, TwoRowPicker::create(false))->isTouchEnabled());
    EXPECT_TRUE(add(host, TwoRowPicker::create(true))->isTouchEnabled());
}

TEST_F(PickerTest, HairTakenOffIsNotFramedWhenThePickerIsBuiltAgain) {
    // Hair taken off keeps its index in the outfit, but a picker built again (after the
    // theme popup) frames only what the model wears.
    Layer* host = room(kHairRoomTag, kRoomHair);
    // The first call puts hair 2 on and the same call further down takes it off again: repeating
    // the worn index toggles it.
    modelLayer->setMakeup(ModelSprite::Hair, 2);
    HairLayer* hair = add(host, HairLayer::create());
    ASSERT_TRUE(hair->frameOf(0));
    EXPECT_EQ(hair->lastChosen(), 2);
    modelLayer->setMakeup(ModelSprite::Hair, 2);
    ASSERT_EQ(dm->hairIndex, 2);
    hair->removeFromParent(true);
    hair = add(host, HairLayer::create());
    // hairIndex is still 2, so it cannot tell the picker what to frame; what the model visibly
    // wears decides.
    EXPECT_FALSE(hair->frameOf(0));
    EXPECT_EQ(hair->lastChosen(), -1);
    // A tap then wears it again, and frames it.
    tap(hair->thumbnailAt(0, 2));
    EXPECT_TRUE(modelLayer->getSlot(ModelSprite::Hair)->isVisible());
    EXPECT_TRUE(hair->frameOf(0));
}

TEST_F(PickerTest, MakeupRowsFrameTheSavedColourOnlyWhereItIsShown) {
    // Saved colours must be set before the picker is built. At three a page, eyebrow 4 lies on
    // page 4 / 3 + 1 = 2 and has no frame at first, while eye 1 and lip 0 are on page 1.
    dm->eyeIndex = 1;
    dm->eyebrowIndex = 4; // on the second page
    dm->lipsIndex = 0;
    Layer* host = room(kMakeupRoomTag, kRoomMakeup);
    MakeupLayer* makeup = add(host, MakeupLayer::create());
    EXPECT_EQ(makeup->getTag(), kMakeupPickerTag);
    ASSERT_EQ(makeup->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(makeup->row(row).pageCount, 2);
        EXPECT_EQ(shownThumbnails(makeup, row).size(), 3u);
    }
    EXPECT_EQ(shownThumbnails(makeup, 1).front(), image("makeup_eyebrows_defult_s.png"));
    ASSERT_TRUE(makeup->frameOf(MakeupLayer::kEyesRow));
    EXPECT_EQ(makeup->frameOf(MakeupLayer::kEyesRow)->getPosition(), makeup->thumbnailAt(0, 1)->getPosition());
    EXPECT_FALSE(makeup->frameOf(MakeupLayer::kEyebrowsRow));
    ASSERT_TRUE(makeup->frameOf(MakeupLayer::kLipsRow));

    // Paging a row takes its frame away for good; only a new choice brings one back.
    makeup->rightButtonSelect();
    // Both button calls work on the eyes row alone: its frame stays away even on the page that
    // holds colour 1, and the lips keep theirs.
    EXPECT_FALSE(makeup->frameOf(MakeupLayer::kEyesRow));
    makeup->leftButtonSelect();
    EXPECT_FALSE(makeup->frameOf(MakeupLayer::kEyesRow));
    EXPECT_TRUE(makeup->frameOf(MakeupLayer::kLipsRow));
}

// Each makeup row has two pages of three: one move swaps both of its arrows, and the
// other rows stay where they are.
TEST_F(PickerTest, MakeupRowsPageApartAndTwoPagesSwapBothArrowsAtOnce) {
    MakeupLayer* makeup = add(room(kMakeupRoomTag, kRoomMakeup), MakeupLayer::create());
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(attached(makeup, row, PickerLayer::kNextArrow));
        EXPECT_TRUE(attached(makeup, row, PickerLayer::kPreviousGreyed));
        const std::vector<Texture*> first = shownThumbnails(makeup, row);
        pressArrow(makeup, row, PickerLayer::kNextArrow);
        EXPECT_EQ(makeup->row(row).currentPage, 2);
        EXPECT_EQ(makeup->row(row).firstVisible, 3);
        EXPECT_EQ(shownThumbnails(makeup, row).size(), 3u);
        EXPECT_NE(shownThumbnails(makeup, row), first);
        EXPECT_TRUE(attached(makeup, row, PickerLayer::kNextGreyed));
        EXPECT_FALSE(attached(makeup, row, PickerLayer::kNextArrow));
        EXPECT_TRUE(attached(makeup, row, PickerLayer::kPreviousArrow));
        EXPECT_FALSE(attached(makeup, row, PickerLayer::kPreviousGreyed));
        // The later rows are enough here, as the earlier ones have already been paged forth and
        // back.
        for (int other = row + 1; other < 3; ++other) EXPECT_EQ(makeup->row(other).currentPage, 1);
        pressArrow(makeup, row, PickerLayer::kPreviousArrow);
        EXPECT_EQ(shownThumbnails(makeup, row), first);
        EXPECT_TRUE(attached(makeup, row, PickerLayer::kNextArrow));
        EXPECT_TRUE(attached(makeup, row, PickerLayer::kPreviousGreyed));
    }
}

TEST_F(PickerTest, FaceSpritesOfTheMakeupPickerRecordTheColourAndSitOnTheFace) {
    struct Case {
        RefPtr<Sprite> (*build)(int, int);
        int32_t DataManager::*saved;
        const char* image;
        Vec2 at;
    };
    const Case cases[] = {
        {MakeupLayer::setMasqueradeEyes, &DataManager::eyeIndex, "guest5_eyes3.png", {129, 717.5f}},
        {MakeupLayer::setMasqueradeEyebrows, &DataManager::eyebrowIndex, "guest5_eyebrows3.png", {129.5f, 723}},
        {MakeupLayer::setMasqueradeLips, &DataManager::lipsIndex, "guest5_lips3.png", {129.5f, 691.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // Starts from 0, so that the 3 found afterwards must have been written by the builder.
        dm->*c.saved = 0;
        // Both arguments go into the file name, so 5 and 3 give guest5_eyes3.png; the second is
        // the colour that lands in DataManager.
        RefPtr<Sprite> face = c.build(5, 3);
        ASSERT_TRUE(face);
        EXPECT_EQ(dm->*c.saved, 3);
        EXPECT_EQ(face->getTexture(), image(c.image));
        EXPECT_EQ(face->getPosition(), c.at);
        EXPECT_EQ(face->getZOrder(), 2);
        // The builder hands back a loose sprite; attaching it to a parent is left to the caller.
        EXPECT_FALSE(face->getParent());
    }
}

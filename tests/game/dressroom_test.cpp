/*
 * Boots the whole app for each test, opens a dress room in it and drives that room mostly as a
 * player would, with taps at screen points and simulated time passing. The fixture holds the app,
 * the shared data store and a log of played sounds; tests set the store's fields, enter the room,
 * act, then read the room's nodes, the store, the sound log or the record of opened popups and
 * scenes. Entering comes after the store is prepared, because the room takes its theme, outfit and
 * counters from it. Animated steps need time advanced before their end state can be read, and the
 * logs are cleared just before the action under test so that only its own effects are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DrawnNumbers.h"
#include "HostCallLog.h"
#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "common/TopBar.h"
#include "dress/DressRoom.h"
#include "engine/AudioEngine.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "makeup/HairRoom.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "pickers/PickerLayer.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "store/_PreDefine.h"
#include "tutorial/TutorialLayer.h"
#include "tutorial/TutorialSteps.h"

using namespace engine;

namespace {

// The pointers to the store, the recorder and the room are plain borrowed ones; only the app
// harness is owned here. Helpers that use the room need a successful enter() first.
class DressRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Booting comes first: the store, the audio engine and the director used afterwards are
        // taken from the running app.
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = AudioEngine::getInstance()->useRecorder();
        // Drops any opening already on record, so a test that reads the record sees only what it
        // caused itself.
        harness::forgetOpened();
    }
    void TearDown() override {
        // Handlers can hold on to a test's local data, as the yes/no box log does with its vector,
        // so they are removed before the next test runs.
        Bridge::registry().unregisterAll();
        h.reset();
    }

    // Replaces the running scene with a new dress room and lets the replacement happen.
    DressRoom* enter() {
        Director::getInstance()->replaceScene(DressRoom::scene());
        h->step();
        // Looked up afresh after each replacement, because the former room has left the stage. The
        // result is null when no dress room came up, which is why callers wrap enter() in
        // ASSERT_TRUE.
        room = h->find<DressRoom>(kDressRoomTag);
        return room;
    }

    Vec2 centre() const {
        const Size w = Director::getInstance()->getWinSize();
        return {w.width / 2, w.height / 2};
    }

    // A point a player taps to select tab i: inside its touch area (the box raised by 40).
    Vec2 tabPoint(int i) const {
        const Rect box = room->tabs[i]->boundingBox();
        // Eight points below the picture's top edge. The touch area runs from 40 above the bottom
        // edge to 40 above the top edge, so this point is inside it for a tab taller than 48
        // points.
        return {box.midX(), box.maxY() - 8};
    }

    void tapTab(int i) {
        h->tap(tabPoint(i));
        // Long enough for the tab's movement and the model's zoom to end. Until then the room
        // ignores touches, so a second tap made too early would be lost.
        h->advance(0.6f);
    }

    void tapZoomButton() {
        // Asks the room which of the two buttons is on screen at this moment, so the same helper
        // zooms in or out depending on the current state.
        const Rect box = room->shownZoomButton()->boundingBox();
        h->tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        h->advance(0.6f);
    }

    // Taps a button of the panel front's menus, given where it sits on the panel.
    void tapPanel(Vec2 onPanel) {
        // The point is relative to the panel front, and the conversion turns it into the screen
        // point that a tap needs, wherever the panel stands.
        h->tap(room->panelFront->convertToWorldSpace(onPanel));
        h->step();
    }
    void tapComplete() { tapPanel({230, 36.5f}); }
    // In fitting mode the theme button occupies 142.5, and Back moves left to 66.5.
    void tapBack() { tapPanel({dm->fittingMode ? 66.5f : 142.5f, 36.5f}); }

    // The popup over the room, if one is open.
    PopupLayer* popup() const { return h->find<PopupLayer>(kPopupLayerTag); }
    void closePopups() {
        // The popup is searched for again on each round, so stacked popups are closed one by one;
        // the step lets the closed one leave before the next search.
        while (PopupLayer* p = popup()) {
            p->closePopup();
            h->step();
        }
    }
    // The first menu item tagged `tag` under `root`.
    static MenuItem* item(Node* root, int tag) {
        // Searches depth first: a child is tested before its own descendants, and the descendants
        // before the next sibling. Null means that the subtree has no such item.
        for (const auto& child : root->getChildren()) {
            // The cast matters as much as the tag, since nodes of other kinds may carry the same
            // small number; tabs, for instance, are tagged from 0 upwards.
            if (auto* i = dynamic_cast<MenuItem*>(child.get()); i && i->getTag() == tag) return i;
            if (MenuItem* inner = item(child.get(), tag)) return inner;
        }
        return nullptr;
    }
    // Every text label under `root`, in draw order.
    static std::vector<std::string> texts(Node* root) {
        std::vector<std::string> out;
        for (const auto& child : root->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child.get())) out.push_back(label->getString());
            // A label's own text goes in before the texts beneath it, so the result follows the
            // tree from parent to child.
            const std::vector<std::string> inner = texts(child.get());
            out.insert(out.end(), inner.begin(), inner.end());
        }
        return out;
    }

    // Wears an item the way a picker does.
    void wear(ModelSprite slot, int index) { room->modelLayer->setMakeup(slot, index); }

    static bool shows(Sprite* s, const std::string& image) {
        // Compares texture identity, not pixels: asking the cache for the same file name yields
        // the texture already loaded. A null sprite counts as not showing the image.
        return s && s->getTexture() == TextureCache::getInstance()->addImage(image);
    }

    // Zooming scales the root inside the model layer. The layer itself keeps its own scale of
    // 0.29, so an unzoomed model reads 1 here.
    [[nodiscard]] float rootScale() const { return room->modelLayer->getRoot()->getScale(); }
    [[nodiscard]] Vec2 rootPosition() const { return room->modelLayer->getRoot()->getPosition(); }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    DressRoom* room = nullptr;
};

} // namespace

TEST_F(DressRoomTest, EntersAsTheDressRoomWithTheModelSmallOnTheLeft) {
    // Starts from another room's value, so that finding the dress room's value later proves that
    // entering wrote it.
    dm->currentRoom = kRoomHair;
    dm->coins = 340;
    dm->diamonds = 12;
    dm->fameLevel = 9;
    ASSERT_TRUE(enter());
    EXPECT_EQ(dm->currentRoom, kRoomDress);
    EXPECT_EQ(roomWithTag(kDressRoomTag), static_cast<Room*>(room));
    EXPECT_EQ(runningRoom(), static_cast<Room*>(room));
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_TRUE(room->isKeypadEnabled());

    const Vec2 c = centre();
    ASSERT_TRUE(room->modelLayer);
    EXPECT_EQ(room->modelLayer->getParent(), room);
    EXPECT_FLOAT_EQ(room->modelLayer->getScale(), 0.29f);
    EXPECT_EQ(room->modelLayer->getPosition(), Vec2(c.x - 209.5f, c.y - 120.5f));
    // The whole dressed room is drawn: every slot of the outfit, not only the office's few.
    dm->shoesIndex = 2;
    dm->dressIndex = 3;
    // A second entry builds the model from the indices just stored; the expected pictures carry
    // the same numbers, shoes 2 and dress 3.
    enter();
    EXPECT_TRUE(shows(room->modelLayer->getSlot(ModelSprite::Shoes), "masquerade_shoes_2.png"));
    EXPECT_TRUE(shows(room->modelLayer->getSlot(ModelSprite::Dress), "masquerade_dress3.png"));

    EXPECT_EQ(room->clothesPanel->getPosition(), Vec2(c.x + 92.5f, c.y - 18));
    EXPECT_EQ(room->panelFront->getPosition(), Vec2(c.x + 92.5f, c.y - 32.5f));
    EXPECT_EQ(room->panelFront->getZOrder(), 3);
    // Twice the centre's height is the window's top edge, so the bar must touch it exactly.
    EXPECT_FLOAT_EQ(room->topBar->boundingBox().maxY(), 2 * c.y);

    // The menu bar shows the store's counters and level.
    EXPECT_EQ(harness::shownNumber(room->bar.coinCounter), "340");
    EXPECT_EQ(harness::shownNumber(room->bar.diamondCounter), "12");
    EXPECT_EQ(harness::shownLevel(room->bar.levelButton, false), "9");
    // Two thirds of the half width is one third of the full width.
    EXPECT_EQ(room->bar.coinCounter->getPosition(), Vec2(2 * c.x / 3, room->topBar->getPositionY() + 1.5f));

    // The zoom-in button is the one on screen.
    EXPECT_EQ(room->zoomInButton->getParent(), room);
    // The button not in use still exists as a member of the room; having no parent is what keeps
    // it off the screen.
    EXPECT_FALSE(room->zoomOutButton->getParent());
    EXPECT_EQ(room->zoomInButton->getPosition(), Vec2(c.x - 72, c.y + 108));
}

TEST_F(DressRoomTest, TabsFollowTheTheme) {
    struct Case {
        int theme;
        std::vector<std::string> images;
    };
    // A tab's index has no fixed meaning across themes: shoes are tab 3 in theme 0 but tab 2 in
    // themes 1 to 4. The later tests choose their tab numbers from these lists.
    const Case cases[] = {
        {0, {"bg_1_dress.png", "bg_1_jewel.png", "bg_1_mask.png", "bg_1_shoes.png", "bg_1_veil.png"}},
        {1, {"bg_1_dress.png", "bg_1_jewel.png", "bg_1_shoes.png", "bg_1_glasses.png", "bg_1_bag.png"}},
        {2, {"bg_1_dress.png", "bg_1_jewel.png", "bg_1_shoes.png", "bg_1_glasses.png", "bg_1_bag.png", "bg_1_hat.png"}},
        {3, {"bg_1_dress.png", "bg_1_jewel.png", "bg_1_shoes.png", "bg_1_glasses.png", "bg_1_bag.png", "bg_1_hat.png"}},
        {4, {"bg_1_dress.png", "bg_1_jewel.png", "bg_1_shoes.png", "bg_1_veil.png", "bg_1_bouquet.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        dm->currentTheme = c.theme;
        ASSERT_TRUE(enter());
        ASSERT_EQ(room->tabCount(), int(c.images.size()));
        for (int i = 0; i < room->tabCount(); ++i) {
            Sprite* tab = room->tabs[i].get();
            EXPECT_TRUE(shows(tab, c.images[i])) << i;
            // The tag is the tab's index, so a search for tag 0 can later reveal a leftover first
            // tab.
            EXPECT_EQ(tab->getTag(), i);
            EXPECT_EQ(tab->getParent(), room);
            EXPECT_EQ(tab->getPosition(), _PreDefine::SubMenuPosition(i));
            // The selected tab is drawn above its neighbours, and a new room begins with tab 0
            // selected.
            EXPECT_EQ(tab->getZOrder(), i == 0 ? 3 : 1);
        }
        EXPECT_EQ(room->selectedTab, 0);
        EXPECT_EQ(room->modelLayer->dressRoomTab, 0);
    }
}

TEST_F(DressRoomTest, WeddingShoesTabSeesThroughTheDressToTheFeetAndTheDressTabRestoresIt) {
    dm->currentTheme = 4;
    ASSERT_TRUE(enter());
    // The dress must be worn before the shoes tab is opened, since the fading under test applies
    // to the garment that hides the feet.
    wear(ModelSprite::Dress, 2);
    h->advance(0.6f);
    Sprite* dress = room->modelLayer->getSlot(ModelSprite::Dress);
    ASSERT_TRUE(shows(dress, "wedding_dress_2.png"));

    recorder->clearCalls();
    tapTab(2);
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_2.ogg"});
    EXPECT_EQ(room->selectedTab, 2);
    EXPECT_EQ(room->modelLayer->dressRoomTab, 2);
    // Faded to 100 out of 255, so the garment remains visible while the shoes show through it.
    EXPECT_EQ(dress->getOpacity(), 100);
    EXPECT_TRUE(room->feetZoom);
    EXPECT_TRUE(room->zoomed);
    const Size w = Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(rootScale(), 2);
    // In a window of 480 by 320 this gives x = 480 - 480 - 140 = -140 and y = 160 - 100 = 60.
    EXPECT_EQ(rootPosition(), Vec2(480 - w.width - 140 * w.width / 480, w.height / 2 - 100));
    EXPECT_EQ(room->shownZoomButton(), room->zoomOutButton.get());
    EXPECT_EQ(room->zoomOutButton->getParent(), room);
    EXPECT_FALSE(room->zoomInButton->getParent());

    tapTab(0);
    // Leaving the shoes tab has to undo both of its effects, the fading and the feet zoom;
    // otherwise the dress would stay half transparent on the other tabs.
    EXPECT_EQ(dress->getOpacity(), 255);
    EXPECT_FALSE(room->feetZoom);
    EXPECT_FALSE(room->zoomed);
    EXPECT_FLOAT_EQ(rootScale(), 1);
    EXPECT_EQ(rootPosition(), Vec2(0, 0));
    EXPECT_EQ(room->shownZoomButton(), room->zoomInButton.get());
}

TEST_F(DressRoomTest, StreetShoesTabSeesThroughTheLowerWear) {
    dm->currentTheme = 1;
    ASSERT_TRUE(enter());
    wear(ModelSprite::Dress, 0);
    wear(ModelSprite::Downclo, 1);
    h->advance(0.6f);
    tapTab(2);
    // In a street theme the lower wear is what covers the feet, so it alone fades while the top in
    // the dress slot stays at 255.
    EXPECT_EQ(room->modelLayer->getSlot(ModelSprite::Downclo)->getOpacity(), 100);
    EXPECT_EQ(room->modelLayer->getSlot(ModelSprite::Dress)->getOpacity(), 255);
    // The jewel tab keeps the upper zoom and shows the lower wear again.
    tapTab(1);
    EXPECT_EQ(room->modelLayer->getSlot(ModelSprite::Downclo)->getOpacity(), 255);
    EXPECT_FALSE(room->feetZoom);
    EXPECT_TRUE(room->zoomed);
    // The model goes from one zoom straight to the other, from scale 2 at the feet to 3.338276 at
    // the upper body, so zoomed stays true throughout.
    EXPECT_FLOAT_EQ(rootScale(), 3.338276f);
}

TEST_F(DressRoomTest, JewelTabWhileZoomedInKeepsTheZoom) {
    ASSERT_TRUE(enter());
    // On the dress tab the button gives the upper zoom, which has the same scale and place that
    // the jewel tab asks for.
    tapZoomButton();
    ASSERT_TRUE(room->zoomed);
    ASSERT_EQ(room->shownZoomButton(), room->zoomOutButton.get());
    const Size w = Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(rootScale(), 3.338276f);
    // In a window of 480 by 320 this is (-140, -1840): the same x as the feet zoom, but far lower,
    // which brings the upper body into view.
    EXPECT_EQ(rootPosition(), Vec2(480 - w.width - 140 * w.width / 480, w.height / 2 - 2000));

    tapTab(1);
    // No new zoom was started: the model is already where the jewel tab wants it.
    EXPECT_FALSE(room->modelLayer->getRoot()->getNumberOfRunningActions());
    EXPECT_TRUE(room->zoomed);
    EXPECT_EQ(room->shownZoomButton(), room->zoomOutButton.get());
    EXPECT_FLOAT_EQ(rootScale(), 3.338276f);
}

TEST_F(DressRoomTest, ZoomButtonSwapsBetweenInAndOut) {
    ASSERT_TRUE(enter());
    recorder->clearCalls();
    tapZoomButton();
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_2.ogg"});
    EXPECT_TRUE(room->zoomed);
    EXPECT_EQ(room->zoomOutButton->getParent(), room);
    EXPECT_EQ(room->zoomOutButton->getZOrder(), 3);
    EXPECT_FALSE(room->zoomInButton->getParent());
    tapZoomButton();
    EXPECT_FALSE(room->zoomed);
    EXPECT_FLOAT_EQ(rootScale(), 1);
    EXPECT_EQ(room->zoomInButton->getParent(), room);
    EXPECT_FALSE(room->zoomOutButton->getParent());

    // On the shoes tab zooming in again goes back to the feet.
    tapTab(3);
    ASSERT_TRUE(room->feetZoom);
    tapZoomButton();
    EXPECT_FALSE(room->zoomed);
    tapZoomButton();
    EXPECT_TRUE(room->zoomed);
    EXPECT_FLOAT_EQ(rootScale(), 2);
}

TEST_F(DressRoomTest, TouchesAreOffWhileTheModelZoomsAndTheTabsMove) {
    ASSERT_TRUE(enter());
    // Taps directly instead of through tapTab, whose waiting time would let the animation finish
    // before the check.
    h->tap(tabPoint(1));
    EXPECT_FALSE(room->isTouchEnabled());
    // Mid-animation a tap on another tab is not heard.
    h->tap(tabPoint(3));
    EXPECT_EQ(room->selectedTab, 1);
    h->advance(0.6f);
    EXPECT_TRUE(room->isTouchEnabled());
    EXPECT_FLOAT_EQ(rootScale(), 3.338276f);
}

TEST_F(DressRoomTest, SelectedTabRisesAndThePreviousOneGoesDown) {
    ASSERT_TRUE(enter());
    const Vec2 tab0 = room->tabs[0]->getPosition();
    const Vec2 tab2 = room->tabs[2]->getPosition();
    tapTab(2);
    // The tab selected at the start already stands 10 points high, so losing the selection takes
    // it down by 10, while the new one climbs by 10. The small tolerance allows for rounding in
    // the animated movement.
    EXPECT_NEAR(room->tabs[0]->getPositionY(), tab0.y - 10, 1e-3);
    EXPECT_NEAR(room->tabs[2]->getPositionY(), tab2.y + 10, 1e-3);
    EXPECT_EQ(room->tabs[0]->getZOrder(), 1);
    EXPECT_EQ(room->tabs[2]->getZOrder(), 3);
    // The tutorial lowers a tab the same way.
    room->goCall_Tutorial(room->tabs[2].get());
    h->advance(0.4f);
    // Ten up from the tap and ten down from this call bring the tab back to its starting height.
    EXPECT_NEAR(room->tabs[2]->getPositionY(), tab2.y, 1e-3);
    EXPECT_EQ(room->tabs[2]->getZOrder(), 1);
}

TEST_F(DressRoomTest, TappingTheSelectedTabOnlyClicks) {
    ASSERT_TRUE(enter());
    tapTab(1);
    Layer* picker = room->picker;
    const Vec2 before = room->tabs[1]->getPosition();
    recorder->clearCalls();
    tapTab(1);
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_2.ogg"});
    // The same picker object is still in place, so a repeated tap does not rebuild it and a page
    // the player has turned to is not lost.
    EXPECT_EQ(room->picker, picker);
    EXPECT_EQ(room->tabs[1]->getPosition(), before);
    EXPECT_TRUE(room->isTouchEnabled());
}

TEST_F(DressRoomTest, TabTouchAreaIsRaisedAboveTheTab) {
    ASSERT_TRUE(enter());
    const Rect box = room->tabs[2]->boundingBox();
    // The lowest 40 points of the picture do not select it; just above its top still does.
    h->tap({box.midX(), box.origin.y + 20});
    h->advance(0.6f);
    EXPECT_EQ(room->selectedTab, 0);
    h->tap({box.midX(), box.maxY() + 15});
    h->advance(0.6f);
    EXPECT_EQ(room->selectedTab, 2);
}

TEST_F(DressRoomTest, ModalFlagsSilenceTabsAndZoom) {
    ASSERT_TRUE(enter());
    // Pointers to members let one body run for four flags. Only one is raised at a time, which
    // shows that each is enough by itself to silence the room.
    for (uint8_t DataManager::*flag : {&DataManager::popupOpen, &DataManager::purchasePopupOpen,
                                       &DataManager::rewardOpen, &DataManager::numberGateOpen}) {
        dm->*flag = 1;
        recorder->clearCalls();
        tapTab(2);
        tapZoomButton();
        EXPECT_EQ(room->selectedTab, 0);
        EXPECT_FALSE(room->zoomed);
        EXPECT_TRUE(recorder->playedEffects().empty());
        dm->*flag = 0;
    }
}

TEST_F(DressRoomTest, CompleteButtonChecksTheOutfitOfTheThemeAndMode) {
    using M = ModelSprite;
    struct Case {
        const char* what;
        int theme;
        bool fitting;
        int dressTheme; // slotTheme of the dress slot
        std::vector<M> worn;
        int popup;
    };
    // Themes 0 and 4 need only the dress: 14 with it, 16 without. Themes 1 to 3 are checked in the
    // order top, lower wear, outer wear, and the first one lacking decides between 17, 18 and 19;
    // lower and outer wear without a top therefore gives 17. In fitting mode the worn dress's own
    // theme decides what is needed, a full outfit gives 23, and wearing nothing gives 17.
    const Case cases[] = {
        {"couture, nothing on", 0, false, 0, {}, 16},
        {"couture gown", 0, false, 0, {M::Dress}, 14},
        {"couture separates do not count", 0, false, 0, {M::Shoes, M::Earring}, 16},
        {"wedding, nothing on", 4, false, 0, {}, 16},
        {"wedding dress", 4, false, 0, {M::Dress}, 14},
        {"jeans, nothing on", 1, false, 0, {}, 17},
        {"jeans top only", 1, false, 0, {M::Dress}, 18},
        {"jeans without outer wear", 1, false, 0, {M::Dress, M::Downclo}, 19},
        {"jeans lower and outer wear, no top", 1, false, 0, {M::Downclo, M::Upperclo}, 17},
        {"jeans, all three", 1, false, 0, {M::Dress, M::Downclo, M::Upperclo}, 14},
        {"hip-hop, all three", 2, false, 0, {M::Dress, M::Downclo, M::Upperclo}, 14},
        {"punk without lower wear", 3, false, 0, {M::Dress, M::Upperclo}, 18},
        {"fitting: couture gown", 0, true, 0, {M::Dress}, 23},
        {"fitting: wedding dress over the punk theme", 3, true, 4, {M::Dress}, 23},
        {"fitting: couture theme of the dress, none on", 2, true, 0, {}, 17},
        {"fitting: jeans top needs the rest", 2, true, 1, {M::Dress}, 18},
        {"fitting: street outfit", 1, true, 1, {M::Dress, M::Downclo, M::Upperclo}, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dm->currentTheme = c.theme;
        dm->fittingMode = c.fitting;
        // Slot 0 holds the theme the dress came from. With current theme 3 and a dress of theme 4,
        // the dress alone is enough in fitting mode.
        dm->slotTheme[0] = c.dressTheme;
        ASSERT_TRUE(enter());
        // Index 0 is a real garment, not an empty slot; the store marks an empty slot with -1.
        for (M slot : c.worn) wear(slot, 0);
        h->advance(0.6f);
        recorder->clearCalls();
        harness::forgetOpened();
        tapComplete();
        // 14 and 23 are the two popups that let the player go on. Any other number here is a
        // refusal, told apart by the alert sound.
        const bool refused = c.popup != 14 && c.popup != 23;
        EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{refused ? "alert.mp3" : "button_2.ogg"});
        EXPECT_EQ(harness::takeOpened(), popupDestination(c.popup, ""));
    }
}

TEST_F(DressRoomTest, JeansWithoutOuterWearAsksForIt) {
    dm->currentTheme = 1;
    ASSERT_TRUE(enter());
    wear(ModelSprite::Dress, 2);
    wear(ModelSprite::Downclo, 3);
    h->advance(0.6f);
    recorder->clearCalls();
    tapComplete();
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"alert.mp3"});
    PopupLayer* notice = popup();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, 19);
    EXPECT_EQ(notice->getParent(), room);
    // The whole list is compared, so the notice must hold this one label and no further text.
    EXPECT_EQ(texts(notice), std::vector<std::string>{"Select outer upper wear."});
}

TEST_F(DressRoomTest, AGarmentTakenOffAgainDoesNotCount) {
    ASSERT_TRUE(enter());
    wear(ModelSprite::Dress, 1);
    // Choosing the garment already worn takes it off. Completion must therefore look at what the
    // model wears, since the stored index alone would still suggest a dress.
    wear(ModelSprite::Dress, 1);
    h->advance(0.6f);
    // The outfit keeps the index but the model wears nothing.
    EXPECT_EQ(dm->dressIndex, 1);
    tapComplete();
    EXPECT_EQ(harness::takeOpened(), popupDestination(16, ""));
}

TEST_F(DressRoomTest, ButtonsAreSilentUnderAModalLayer) {
    ASSERT_TRUE(enter());
    wear(ModelSprite::Dress, 0);
    dm->hairIndex = 3;
    for (uint8_t DataManager::*flag : {&DataManager::popupOpen, &DataManager::purchasePopupOpen,
                                       &DataManager::rewardOpen, &DataManager::numberGateOpen}) {
        dm->*flag = 1;
        recorder->clearCalls();
        harness::forgetOpened();
        // The handlers are called directly, so the silence comes from their own check of the flags
        // and not from a menu that missed the tap.
        room->nextTouched();
        room->backButtonClicked();
        EXPECT_TRUE(recorder->playedEffects().empty());
        EXPECT_FALSE(harness::takeOpened());
        // Back clears the hair when it acts, so an untouched index shows that it stopped before
        // changing the store.
        EXPECT_EQ(dm->hairIndex, 3);
        dm->*flag = 0;
    }
}

TEST_F(DressRoomTest, BackClearsHairClothesAndAccessoriesButKeepsTheMakeup) {
    dm->eyeIndex = 2;
    dm->eyebrowIndex = 4;
    dm->lipsIndex = 5;
    dm->hairIndex = 3;
    dm->dressIndex = 1;
    dm->shoesIndex = 2;
    dm->socksIndex = 1;
    // Zero is a worn veil, so this also checks that the first item of a kind is cleared and not
    // mistaken for none.
    dm->veilIndex = 0;
    ASSERT_TRUE(enter());
    recorder->clearCalls();
    tapBack();
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_2.ogg"});
    EXPECT_EQ(dm->eyeIndex, 2);
    EXPECT_EQ(dm->eyebrowIndex, 4);
    EXPECT_EQ(dm->lipsIndex, 5);
    // Walks the store's fields in memory from hairIndex to socksIndex, which relies on them being
    // 32-bit integers declared side by side. A field added between those two is expected to be -1
    // after Back as well.
    for (int32_t* field = &dm->hairIndex; field <= &dm->socksIndex; ++field) EXPECT_EQ(*field, -1);
    // The store is cleared at once, but the hair room takes a moment to replace this one.
    h->advance(0.6f);
    EXPECT_TRUE(h->find<HairRoom>(kHairRoomTag));
    EXPECT_FALSE(h->find(kDressRoomTag));
    EXPECT_EQ(dm->eyeIndex, 2);
}

TEST_F(DressRoomTest, FreeFittingMovesBackAsideForTheThemeButton) {
    dm->fittingMode = 1;
    ASSERT_TRUE(enter());
    ASSERT_TRUE(room->themeMenu);
    EXPECT_EQ(room->themeMenu->getParent(), room->panelFront);
    recorder->clearCalls();
    // This is where Back sits outside fitting mode; here the same spot belongs to the theme
    // button.
    tapPanel({142.5f, 36.5f});
    EXPECT_EQ(recorder->playedEffects(), std::vector<std::string>{"button_2.ogg"});
    PopupLayer* themes = popup();
    ASSERT_TRUE(themes);
    EXPECT_EQ(themes->kind, 4);
    EXPECT_EQ(themes->getParent(), room);
    EXPECT_EQ(themes->getZOrder(), 88737);
    // While it is open a second press opens no second one.
    room->ThemeSelect();
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 1u);
    // The punk theme's select button: the room takes the punk tabs.
    MenuItem* punk = item(themes, 3);
    ASSERT_TRUE(punk);
    themes->buttonTouch(punk);
    h->step();
    EXPECT_EQ(dm->currentTheme, 3);
    EXPECT_FALSE(popup());
    EXPECT_EQ(room->tabCount(), 6);
    EXPECT_TRUE(shows(room->tabs[5].get(), "bg_1_hat.png"));

    // The reward layer does not hold the theme button.
    dm->rewardOpen = 1;
    room->ThemeSelect();
    EXPECT_TRUE(popup());
    // Back does obey this flag, unlike the theme button, so it has to be lowered before Back is
    // tapped below.
    dm->rewardOpen = 0;
    closePopups();

    tapBack();
    h->advance(0.6f);
    EXPECT_TRUE(h->find<HairRoom>(kHairRoomTag));

    dm->fittingMode = 0;
    enter();
    // Outside fitting mode the theme menu is not made at all, and the tap at 142.5 reaches Back
    // again.
    EXPECT_FALSE(room->themeMenu);
    tapPanel({142.5f, 36.5f});
    h->advance(0.6f);
    EXPECT_TRUE(h->find<HairRoom>(kHairRoomTag));
}

TEST_F(DressRoomTest, SoundButtonOpensTheOptionsOrStandsAsideForAPopup) {
    ASSERT_TRUE(enter());
    // Uses the item's position in its menu as a screen point, which holds as long as the menu
    // itself sits at the origin.
    const Vec2 sound = room->bar.soundMenu->getChildren().front()->getPosition();
    h->tap(sound);
    h->step();
    PopupLayer* options = popup();
    ASSERT_TRUE(options);
    EXPECT_EQ(options->kind, 22);
    EXPECT_EQ(options->getZOrder(), 1000);
    // It comes down from 100 points up.
    EXPECT_GT(options->getPositionY(), 90);
    h->advance(0.6f);
    EXPECT_EQ(options->getPosition(), Vec2(0, 0));

    // Under the open popup the sound button only stands aside.
    recorder->clearCalls();
    h->tap(sound);
    h->step();
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 1u);
    EXPECT_TRUE(recorder->playedEffects().empty());
    // The press that finds a popup open disables the sound menu instead of opening a second popup.
    EXPECT_FALSE(room->bar.soundMenu->isEnabled());
    // Closing the popup gives the menu back.
    options->closePopup();
    h->step();
    EXPECT_TRUE(room->bar.soundMenu->isEnabled());

    dm->numberGateOpen = 1;
    // The number gate is different from an open popup: the press does nothing, and the menu stays
    // enabled.
    room->soundMute(nullptr);
    EXPECT_FALSE(popup());
    EXPECT_TRUE(room->bar.soundMenu->isEnabled());
}

TEST_F(DressRoomTest, TheFinalizePopupsLeadToTheShowOrTheCamera) {
    struct Case {
        uint8_t fitting;
        int kind;
        int okTag;
        Destination to;
    };
    // Normal play ends with popup 14 and leads to the fashion show; fitting mode ends with popup
    // 23 and leads to the camera. Each popup has its own tag for the button that goes on.
    for (const Case& c : {Case{0, 14, kPopupOkTag, sceneDestination(kFashionShowTag, "")},
                          Case{1, 23, kPopupPhotoHintTag, SceneFactory::destinationOf(SceneId::CameraUI)}}) {
        SCOPED_TRACE(c.kind);
        dm->fittingMode = c.fitting;
        ASSERT_TRUE(enter());
        wear(ModelSprite::Dress, 0);
        tapComplete();
        PopupLayer* finalize = popup();
        ASSERT_TRUE(finalize);
        EXPECT_EQ(finalize->kind, c.kind);
        EXPECT_EQ(finalize->getZOrder(), 10);
        MenuItem* ok = item(finalize, c.okTag);
        ASSERT_TRUE(ok);
        harness::forgetOpened();
        finalize->buttonTouch(ok);
        const std::optional<Destination> opened = harness::takeOpened();
        EXPECT_EQ(opened, c.to) << harness::describe(opened);
        // Lets the scene change finish before the next case enters its own dress room.
        h->advance(1.2f);
    }
}

TEST_F(DressRoomTest, CountsCoinsUpAndFillsTheLevelBarWithALevelUp) {
    dm->coins = 180;
    dm->lastCoinGain = 50;
    ASSERT_TRUE(enter());
    runningRoom()->NumberSchedule();
    h->advance(0.1f);
    h->step();
    // With 180 coins and a last gain of 50 there were 130 before the gain. The counter has reached
    // 140 a moment after the start and must stop exactly at 180.
    EXPECT_EQ(room->bar.countValue, 140);
    h->advance(1.0f);
    EXPECT_EQ(room->bar.countValue, 180);
    EXPECT_FALSE(room->bar.isCounting());

    dm->levelBarPending = 1;
    dm->levelUpPending = 1;
    // The new percentage is lower than the old one because a level was passed in between: the bar
    // runs up from 60, popup 13 announces the level, and the bar comes to rest at 30.
    dm->previousLevelPercent = 60;
    dm->levelPercent = 30;
    dm->fameLevel = 4;
    harness::forgetOpened();
    runningRoom()->levelVarEvent();
    // The pending mark is cleared as soon as the animation starts, so a second call does not play
    // it again.
    EXPECT_EQ(dm->levelBarPending, 0);
    h->advance(1.6f);
    EXPECT_EQ(harness::takeOpened(), popupDestination(13, ""));
    h->advance(2.6f);
    EXPECT_FLOAT_EQ(room->bar.levelBar->getPercentage(), 30);
}

TEST_F(DressRoomTest, TutorialTakesTheRoomsTouchesAndItsButtons) {
    dm->tutorialActive = 1;
    ASSERT_TRUE(enter());
    auto* tutorial = h->find<TutorialLayer>(kTutorialLayerTag);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->getParent(), room);
    EXPECT_EQ(tutorial->stage, kTutorialDress);
    EXPECT_EQ(tutorial->getZOrder(), 100);
    EXPECT_FALSE(room->isTouchEnabled());
    EXPECT_FALSE(room->buttonMenu->isEnabled());
    // The tutorial switches tabs itself; the zooms leave the touches off.
    room->setMaskqueradeSubMenu(1);
    h->advance(0.6f);
    EXPECT_TRUE(room->zoomed);
    EXPECT_FALSE(room->isTouchEnabled());
    // Even a direct call to this method must leave the touches off while the tutorial holds them.
    room->touchedStateFalse();
    EXPECT_FALSE(room->isTouchEnabled());
}

TEST_F(DressRoomTest, BackKeyAsksWhetherToQuit) {
    std::vector<std::string> calls;
    logYesNoBox(Bridge::registry(), calls);
    ASSERT_TRUE(enter());
    h->back();
    // The log joins the call's name and its arguments with bars and is compared whole, so any
    // change of wording in the room's question has to be repeated here.
    EXPECT_EQ(calls, (std::vector<std::string>{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"}));
    // Asking changes nothing by itself: with no answer given, the same room is still running.
    EXPECT_EQ(h->find<DressRoom>(kDressRoomTag), room);
}

TEST_F(DressRoomTest, AThemeChangeRebuildsTheTabsAndAThemeOpeningThePicker) {
    ASSERT_TRUE(enter());
    wear(ModelSprite::Dress, 3);
    tapTab(3);
    ASSERT_TRUE(room->feetZoom);
    // The theme popup switches to hip-hop and has the room rebuild.
    dm->currentTheme = 2;
    // Rebuilding reads the current theme from the store, so the theme has to be set before this
    // call.
    runningRoom()->rebuildPicker();
    EXPECT_EQ(room->tabCount(), 6);
    EXPECT_TRUE(shows(room->tabs[5].get(), "bg_1_hat.png"));
    EXPECT_EQ(room->selectedTab, 0);
    EXPECT_EQ(room->modelLayer->dressRoomTab, 0);
    // Tabs carry their index as tag, so a single node tagged 0 means that the old row was removed
    // and not left beneath the new one.
    EXPECT_EQ(h->findAll(0).size(), 1u);
    // The couture gown she wears stays on, seen whole again.
    Sprite* dress = room->modelLayer->getSlot(ModelSprite::Dress);
    // A worn garment keeps the theme it came from: the room now shows theme 2's tabs, yet the
    // picture is still the masquerade one.
    ASSERT_TRUE(shows(dress, "masquerade_dress3.png"));
    EXPECT_EQ(dress->getOpacity(), 255);
    h->advance(0.6f);
    EXPECT_FALSE(room->zoomed);
    EXPECT_FLOAT_EQ(rootScale(), 1);
    EXPECT_EQ(h->findAll(kDressPickerTag).size(), 1u);

    // Opening the theme on show draws its picker again, from its first page.
    auto* tops = dynamic_cast<PickerLayer*>(room->picker);
    ASSERT_TRUE(tops);
    tops->nextPage(0);
    // Pages count from 1, so one step forward from the first page gives 2.
    ASSERT_EQ(tops->row(0).currentPage, 2);
    dm->openTheme(ThemeType::HipHop);
    h->step();
    // Fetched again because the picker was rebuilt, and the earlier pointer belongs to the one it
    // replaced.
    tops = dynamic_cast<PickerLayer*>(room->picker);
    ASSERT_TRUE(tops);
    EXPECT_EQ(tops->row(0).currentPage, 1);
    EXPECT_EQ(h->findAll(kDressPickerTag).size(), 1u);
}

TEST_F(DressRoomTest, ATabCutOffInItsRiseByAThemeChangeLeavesTheTouchesOn) {
    dm->currentTheme = 1;
    ASSERT_TRUE(enter());
    // The bag tab shows the whole model, as the dress tab did: only the tab moves. The theme
    // popup's choice lands while it is still rising (the theme button is a menu of its own,
    // not held by the room's touches).
    h->tap(tabPoint(4));
    ASSERT_FALSE(room->isTouchEnabled());
    ASSERT_FALSE(room->zoomed);
    dm->currentTheme = 4;
    // The rebuild replaces the rising tab before its movement ends, so the touches cannot depend
    // on that movement finishing to be turned on again.
    room->rebuildPicker();
    h->advance(0.6f);
    EXPECT_TRUE(room->isTouchEnabled());
    // A real tap confirms that the room hears touches again, beyond the flag alone.
    tapTab(2);
    EXPECT_EQ(room->selectedTab, 2);
}

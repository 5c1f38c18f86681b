#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "dress/DressRoom.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "makeup/HairRoom.h"
#include "makeup/MakeupRoom.h"
#include "model/ModelLayer.h"
#include "office/PopUpInApp.h"
#include "office/PopupLayer.h"
#include "pickers/HairLayer.h"
#include "pickers/MakeupLayer.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

class HairRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = AudioEngine::getInstance()->useRecorder();
        harness::forgetOpened();
    }
    void TearDown() override { h.reset(); }

    HairRoom* enter() {
        Director::getInstance()->replaceScene(HairRoom::scene());
        h->step();
        room = h->find<HairRoom>(kHairRoomTag);
        return room;
    }

    void wear(int column) {
        Sprite* thumb = room->hairLayer->thumbnailAt(0, column);
        ASSERT_TRUE(thumb);
        h->tap(thumb->getPosition());
        h->step();
    }

    // The menu item of `menu` at `index`, tapped where the player sees it.
    void press(Menu* menu, size_t index) {
        ASSERT_TRUE(menu);
        ASSERT_LT(index, menu->getChildren().size());
        Node* item = menu->getChildren()[index].get();
        h->tap(menu->convertToWorldSpace(item->getPosition()));
        h->step();
    }
    void next() { press(room->buttonMenu, 0); }
    void back() { press(room->buttonMenu, 1); }

    Sprite* wornHair() const { return room->modelLayer->getSlot(ModelSprite::Hair); }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    AudioRecorder* recorder = nullptr;
    HairRoom* room = nullptr;
};

} // namespace

TEST_F(HairRoomTest, LayoutByModeAndTheWholeModelAtFullSize) {
    for (uint8_t fitting : {0, 1}) {
        SCOPED_TRACE(int(fitting));
        dm->fittingMode = fitting;
        ASSERT_TRUE(enter());
        EXPECT_EQ(dm->currentRoom, kRoomHair);
        Sprite* root = room->modelLayer->getRoot();
        ASSERT_TRUE(root);
        EXPECT_FLOAT_EQ(root->getScale(), 1);
        EXPECT_EQ(root->getPosition(), Vec2(240 - 270, 160 - 700));
        EXPECT_EQ(room->hairLayer->getParent(), room);
        EXPECT_EQ(room->hairLayer->getTag(), kHairPickerTag);
        EXPECT_EQ(room->bar.levelButton->getZOrder(), 2);
        Node* backItem = room->buttonMenu->getChildren()[1].get();
        EXPECT_FLOAT_EQ(backItem->getPositionX(), fitting ? 80.5f : 156.5f);
        EXPECT_EQ(room->themeMenu != nullptr, bool(fitting));
        if (fitting) {
            harness::forgetOpened();
            press(room->themeMenu, 0);
            EXPECT_EQ(harness::takeOpened(), popupDestination(4, ""));
        }
    }
}

TEST_F(HairRoomTest, NextWithoutHairAsksForHairAndHairTappedTwiceCountsAsNone) {
    ASSERT_TRUE(enter());
    next();
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"alert.mp3"}));
    EXPECT_EQ(harness::takeOpened(), popupDestination(15, ""));
    auto* notice = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getParent(), room);
    EXPECT_EQ(notice->getZOrder(), 100);
    notice->closePopup();
    h->step();

    wear(1);
    wear(1);
    ASSERT_TRUE(wornHair());
    EXPECT_FALSE(wornHair()->isVisible());
    EXPECT_EQ(dm->hairIndex, 1);
    recorder->clearCalls();
    next();
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"alert.mp3"}));
    EXPECT_EQ(harness::takeOpened(), popupDestination(15, ""));
    EXPECT_EQ(room->nextPressed, 0);
}

TEST_F(HairRoomTest, NextWithHairLeadsToTheDressRoomOnce) {
    ASSERT_TRUE(enter());
    wear(3);
    recorder->clearCalls();
    next();
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    EXPECT_EQ(room->nextPressed, 1);
    EXPECT_FALSE(room->modelLayer);
    recorder->clearCalls();
    next();
    EXPECT_TRUE(recorder->playedEffects().empty());
    h->advance(0.6f);
    // One dress room, wearing the hair she chose.
    ASSERT_EQ(h->findAll(kDressRoomTag).size(), 1u);
    auto* dress = h->find<DressRoom>(kDressRoomTag);
    ASSERT_TRUE(dress && dress->modelLayer);
    EXPECT_EQ(dm->currentRoom, kRoomDress);
    EXPECT_EQ(dress->modelLayer->getSlot(ModelSprite::Hair)->getTexture(),
              TextureCache::getInstance()->addImage("masquerade_hair_3.png"));
}

TEST_F(HairRoomTest, AThemeChangeThenNextCarriesTheWornHairsTheme) {
    dm->fittingMode = 1;
    ASSERT_TRUE(enter());
    wear(2);
    EXPECT_EQ(dm->slotTheme[5], 0);
    // The theme popup switches to wedding and has the room rebuild its picker.
    dm->currentTheme = 4;
    Room* asRoom = roomWithTag(kHairRoomTag);
    ASSERT_EQ(asRoom, static_cast<Room*>(room));
    asRoom->rebuildPicker();
    EXPECT_EQ(h->findAll(kHairPickerTag).size(), 1u);
    EXPECT_EQ(room->hairLayer->itemCount(), 14);
    EXPECT_EQ(room->hairLayer->thumbnailAt(0, 0)->getTexture(),
              TextureCache::getInstance()->addImage("wedding_hair_0_sub.png"));
    // She keeps the couture hair on.
    ASSERT_TRUE(wornHair());
    EXPECT_TRUE(wornHair()->isVisible());
    EXPECT_EQ(wornHair()->getTexture(), TextureCache::getInstance()->addImage("masquerade_hair_2.png"));
    next();
    EXPECT_EQ(dm->currentTheme, 0);
    h->advance(0.6f);
    auto* dress = h->find<DressRoom>(kDressRoomTag);
    ASSERT_TRUE(dress);
    EXPECT_EQ(dress->tabCount(), 5);
    EXPECT_EQ(dress->tabs[2]->getTexture(), TextureCache::getInstance()->addImage("bg_1_mask.png"));
}

TEST_F(HairRoomTest, BackResetsTheOutfitInBothModesAndAFittingSkipsTheModelSelect) {
    for (uint8_t fitting : {0, 1}) {
        SCOPED_TRACE(int(fitting));
        dm->fittingMode = fitting;
        dm->eyeIndex = 2;
        dm->lipsIndex = 1;
        ASSERT_TRUE(enter());
        wear(0);
        harness::forgetOpened();
        back();
        EXPECT_EQ(dm->hairIndex, -1);
        EXPECT_EQ(dm->eyeIndex, 0);
        EXPECT_EQ(dm->lipsIndex, 0);
        h->advance(0.6f);
        EXPECT_TRUE(h->find<MakeupRoom>(kMakeupRoomTag));
        // The makeup room, and nothing it asked for as it opened: no model select.
        EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(SceneId::MakeupRoom));
        EXPECT_EQ(dm->hairRoomVisited, 0);
    }
}

TEST_F(HairRoomTest, ButtonsAreDeadUnderAPopup) {
    ASSERT_TRUE(enter());
    wear(0);
    dm->popupOpen = 1;
    recorder->clearCalls();
    next();
    back();
    EXPECT_FALSE(harness::takeOpened());
    EXPECT_TRUE(recorder->playedEffects().empty());
    h->advance(0.6f);
    EXPECT_TRUE(h->find(kHairRoomTag));
}

// While the tutorial runs, the rooms leave their buttons and pickers to it: the back button
// is dimmed, the next/back menu and the picker take no touches, and the tutorial's layer is
// asked for with the room's stage.
TEST_F(HairRoomTest, BothRoomsLeaveTheirButtonsToTheTutorial) {
    dm->tutorialActive = 1;
    dm->popupOpen = 1;
    Director::getInstance()->replaceScene(MakeupRoom::scene());
    h->step();
    auto* makeup = h->find<MakeupRoom>(kMakeupRoomTag);
    ASSERT_TRUE(makeup);
    EXPECT_EQ(dm->popupOpen, 0);
    EXPECT_EQ(harness::takeOpened(), layerDestination(kTutorialLayerTag, ""));
    EXPECT_FALSE(makeup->buttonMenu->isEnabled());
    EXPECT_EQ(makeup->buttonMenu->getChildren()[1]->getOpacity(), 100);
    EXPECT_FALSE(makeup->makeupLayer->isTouchEnabled());
    EXPECT_TRUE(makeup->isTouchEnabled());

    ASSERT_TRUE(enter());
    EXPECT_EQ(harness::takeOpened(), layerDestination(kTutorialLayerTag, ""));
    EXPECT_FALSE(room->buttonMenu->isEnabled());
    EXPECT_EQ(room->buttonMenu->getChildren()[1]->getOpacity(), 100);
    EXPECT_FALSE(room->hairLayer->isTouchEnabled());
    // The tutorial puts the hair on itself and presses next.
    room->modelLayer->setMakeup(ModelSprite::Hair, 0);
    room->nextTouched();
    // The dress room that comes in asks for its own tutorial stage; what the hair room opened
    // is the dress room itself.
    EXPECT_EQ(harness::takeOpenedScene(), sceneDestination(kDressRoomTag, ""));
}

namespace {
Node* findTagged(Node* root, int tag) {
    for (const RefPtr<Node>& child : root->getChildren()) {
        if (child->getTag() == tag) return child.get();
        if (Node* inner = findTagged(child.get(), tag)) return inner;
    }
    return nullptr;
}
} // namespace

// A style for sale (none is in play, every theme being open): bought through the popup on
// the picker, it is worn, framed and remembered by the picker at once.
TEST_F(HairRoomTest, AStyleBoughtIsWornFramedAndRemembered) {
    dm->items[34 + 4].state = kItemForCoins; // 50 coins
    dm->coins = 60;
    ASSERT_TRUE(enter());
    wear(4);
    auto* offer = dynamic_cast<PopUpInApp*>(room->hairLayer->getChildByTag(kPurchasePopupTag));
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->kind, 2);
    EXPECT_EQ(offer->index, 38);
    EXPECT_FALSE(wornHair());
    offer->buttonTouch(findTagged(offer, kPurchaseConfirmTag));
    EXPECT_EQ(dm->coins, 10);
    ASSERT_TRUE(wornHair());
    EXPECT_TRUE(wornHair()->isVisible());
    EXPECT_EQ(dm->hairIndex, 4);
    EXPECT_EQ(room->hairLayer->lastChosen(), 4);
    ASSERT_TRUE(room->hairLayer->frameOf(0));
    EXPECT_EQ(room->hairLayer->frameOf(0)->getPosition(), room->hairLayer->thumbnailAt(0, 4)->getPosition());
    offer->buttonTouch(findTagged(offer, kPurchaseCloseTag));
    h->step();
    // A second tap on it now takes it off, as for any style worn.
    wear(4);
    EXPECT_FALSE(wornHair()->isVisible());
    EXPECT_FALSE(room->hairLayer->frameOf(0));
}

// The theme button's popup: choosing jeans rebuilds the picker with the jeans styles and
// keeps her hair; next then carries the hair's own theme on.
TEST_F(HairRoomTest, TheThemePopupRebuildsThePicker) {
    dm->fittingMode = 1;
    ASSERT_TRUE(enter());
    wear(5);
    room->ThemeSelect();
    auto* themes = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(themes);
    EXPECT_EQ(themes->kind, 4);
    EXPECT_EQ(themes->getZOrder(), 88737);
    // Held, so the rebuilt picker cannot take the old one's address.
    RefPtr<HairLayer> before(room->hairLayer);
    themes->buttonTouch(findTagged(themes, 1));
    h->step();
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_EQ(dm->currentTheme, 1);
    EXPECT_FALSE(before->getParent()) << "the old picker is gone";
    EXPECT_NE(room->hairLayer, before.get());
    EXPECT_EQ(h->findAll(kHairPickerTag).size(), 1u);
    EXPECT_EQ(room->hairLayer->pageCount(), 2);
    EXPECT_EQ(room->hairLayer->thumbnailAt(0, 0)->getTexture(),
              TextureCache::getInstance()->addImage("jeans_hair_0_sub.png"));
    EXPECT_EQ(wornHair()->getTexture(), TextureCache::getInstance()->addImage("masquerade_hair_5.png"));
    EXPECT_TRUE(wornHair()->isVisible());
    next();
    EXPECT_EQ(dm->currentTheme, 0);
}

// The reward layer pays into whichever room is running: here the hair room counts the coins
// on its own counter, fills its own bar, puts the level-up popup over itself at its own depth,
// and its sound button brings the sound options down over it.
TEST_F(HairRoomTest, CountUpLevelUpAndSoundOptionsHappenOverTheHairRoom) {
    dm->coins = 700;
    dm->lastCoinGain = 60;
    ASSERT_TRUE(enter());
    Room* asRoom = runningRoom();
    ASSERT_EQ(asRoom, static_cast<Room*>(room));
    // The number on the coin counter, read from its digit labels (ones digit tagged 147).
    const auto shownCoins = [this] {
        std::string out;
        for (int tag = 147; tag < 157; ++tag) {
            auto* label = dynamic_cast<LabelAtlas*>(room->bar.coinCounter->getChildByTag(tag));
            if (!label) break;
            out = label->getString() + out;
        }
        return out;
    };
    asRoom->NumberSchedule();
    EXPECT_TRUE(room->bar.isCounting());
    h->advance(0.11f);
    EXPECT_EQ(shownCoins(), "650");
    h->advance(3);
    EXPECT_EQ(shownCoins(), "700");
    EXPECT_FALSE(room->bar.isCounting());

    dm->levelBarPending = 1;
    dm->levelUpPending = 1;
    dm->previousLevelPercent = 40;
    dm->levelPercent = 20;
    dm->fameLevel = 9;
    asRoom->levelVarEvent();
    EXPECT_EQ(dm->levelBarPending, 0);
    h->advance(1.6f);
    auto* levelUp = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(levelUp);
    EXPECT_EQ(levelUp->kind, 13);
    EXPECT_EQ(levelUp->getParent(), room);
    EXPECT_EQ(levelUp->getZOrder(), 10);
    levelUp->closePopup();
    h->advance(2);
    ASSERT_FALSE(h->find(kPopupLayerTag));

    room->soundMute();
    auto* sound = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->kind, 22);
    EXPECT_EQ(sound->getParent(), room);
    EXPECT_EQ(sound->getZOrder(), 1000);
    h->advance(0.55f);
    EXPECT_EQ(sound->getPosition(), Vec2(0, 0));
    room->soundMute();
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 1u);
    EXPECT_FALSE(room->bar.soundMenu->isEnabled());
}

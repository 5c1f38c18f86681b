// The popup frame every kind shares, the small kinds (notices, rating prompt, sound options,
// level-up, the item offer) and how a popup closes, as the player meets them over the office.
#include "popup_fixture.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "bridge/Modeljni.h"
#include "engine/Bridge.h"
#include "engine/ColorLayer.h"
#include "engine/Menu.h"
#include "office/LevelUpPopup.h"
#include "office/MessagePopup.h"
#include "office/SoundOptionsPopup.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

class PopupLayerTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        ASSERT_TRUE(enterOffice());
    }
    void TearDown() override {
        Bridge::registry().unregisterAll();
        PopupFixture::TearDown();
    }

    // A host that gives its version and records the calls the game makes.
    void fakeHost() {
        BridgeRegistry& reg = Bridge::registry();
        reg.registerStatic(
            kHostClass, "cppCall", "()Ljava/lang/Object;",
            [&reg](BridgeObject, const std::vector<BridgeValue>&) -> BridgeValue { return reg.newObject(kHostClass); });
        for (const char* name : {"openURL", "callWebView"}) {
            reg.registerMethod(kHostClass, name, "()V", [this, name](BridgeObject, const std::vector<BridgeValue>&) {
                hostCalls.push_back(name);
                return BridgeValue{};
            });
        }
        reg.registerMethod(
            kHostClass, "getAppVersion", "()Ljava/lang/String;",
            [](BridgeObject, const std::vector<BridgeValue>&) { return BridgeValue{std::string("2.3")}; });
    }

    std::vector<std::string> hostCalls;
};

} // namespace

// Every kind dims the scene, sets the modal flag and rests its window at the centre with the
// close button where its art has room for it; the notices swap it for their own buttons.
TEST_F(PopupLayerTest, EachKindDimsTheSceneAndCentresItsWindow) {
    struct Case {
        int kind;
        const char* window;
        std::optional<Vec2> close; // in the window
        std::vector<int> buttons;  // other button tags in the window
    };
    const Case cases[] = {
        {1, "pop_questlist_bg_.png", Vec2{430, 253}, {}},      {2, "pop_theme.png", Vec2{265, 233.5f}, {}},
        {4, "pop_themeselect_.png", Vec2{453.5f, 255.5f}, {}}, {5, "pop_modelselect_.png", Vec2{453.5f, 255.5f}, {}},
        {6, "pop_window_0.png", Vec2{140 - 50, 32.5f}, {28}},  {12, "pop_model_.png", Vec2{430, 253}, {}},
        {14, "pop_window_0.png", std::nullopt, {28, 30}},      {15, "pop_window_0.png", std::nullopt, {28}},
        {19, "pop_window_0.png", std::nullopt, {28}},          {21, "pop_window_0.png", std::nullopt, {29}},
        {22, "sound_option_bg.png", Vec2{453.5f, 255.5f}, {}}, {23, "pop_window_0_long.png", std::nullopt, {34}},
    };
    dm->pendingPurchaseItem = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PopupLayer* popup = open(c.kind);
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->getTag(), kPopupLayerTag);
        EXPECT_EQ(dm->popupOpen, 1);
        ASSERT_TRUE(popup->dimmer);
        EXPECT_EQ(popup->dimmer->getZOrder(), 0);
        EXPECT_FLOAT_EQ(popup->dimmer->getScale(), 3);
        EXPECT_EQ(popup->dimmer->getOpacity(), 128);
        ASSERT_TRUE(popup->window);
        EXPECT_EQ(popup->window->getTag(), kPopupWindowTag);
        EXPECT_EQ(popup->window->getParent(), popup);
        EXPECT_EQ(popup->window->getPosition(), Vec2(240, 160));
        EXPECT_EQ(popup->window->getZOrder(), 2);
        EXPECT_EQ(popup->window->getTexture(), TextureCache::getInstance()->addImage(c.window));
        MenuItem* close = item(popup->window, kPopupCloseTag);
        if (c.close) {
            ASSERT_TRUE(close);
            EXPECT_EQ(close->getPosition(), *c.close);
        } else {
            EXPECT_FALSE(close);
        }
        for (int tag : c.buttons) EXPECT_TRUE(item(popup->window, tag)) << tag;
        ASSERT_TRUE(popup->closeMenu);
        EXPECT_EQ(popup->closeMenu->getParent(), popup->window);
        EXPECT_EQ(popup->closeMenu->getZOrder(), 10);
        EXPECT_TRUE(popup->isTouchEnabled());

        popup->closePopup();
        h->step();
        EXPECT_FALSE(h->find(kPopupLayerTag));
        EXPECT_EQ(dm->popupOpen, 0);
    }
}

// While the popup's buttons wait for something else, a press does nothing, not even click.
TEST_F(PopupLayerTest, PressesWaitForTheLevelUpThePurchaseAndTheReward) {
    struct Case {
        const char* what;
        uint8_t DataManager::*flag;
        uint8_t ratePrompt;
        bool closes;
    };
    const Case cases[] = {
        {"level-up shown", &DataManager::levelUpShown, 0, false},
        {"purchase open", &DataManager::purchasePopupOpen, 0, false},
        {"reward open", &DataManager::rewardOpen, 0, false},
        {"reward open, rating still pending", &DataManager::rewardOpen, 1, true},
        {"nothing open", nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopupLayer* popup = open(15);
        if (c.flag) dm->*c.flag = 1;
        dm->ratePromptPending = c.ratePrompt;
        recorder->clearCalls();
        press(item(popup->window, kPopupOkTag));
        EXPECT_EQ(h->find(kPopupLayerTag) == nullptr, c.closes);
        EXPECT_EQ(recorder->playedEffects().empty(), !c.closes);
        if (c.flag) dm->*c.flag = 0;
        if (!c.closes) popup->closePopup();
        h->step();
    }
}

TEST_F(PopupLayerTest, TheFirstPressAfterASceneChangeStartedIsSwallowed) {
    PopupLayer* popup = open(17);
    popup->swallowNextTap = true;
    recorder->clearCalls();
    press(item(popup->window, kPopupOkTag));
    EXPECT_EQ(h->find(kPopupLayerTag), popup);
    EXPECT_FALSE(popup->swallowNextTap);
    EXPECT_TRUE(recorder->playedEffects().empty());
    press(item(popup->window, kPopupOkTag));
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
}

// The tutorial presses the buttons itself: the popup and its close button take no touches,
// except in the sound options, which the player may always leave.
TEST_F(PopupLayerTest, InTheTutorialOnlyTheSoundOptionsCloseByTouch) {
    dm->tutorialActive = 1;
    for (int kind : {1, 2, 12, 14, 15, 21, 22}) {
        SCOPED_TRACE(kind);
        PopupLayer* popup = open(kind);
        EXPECT_FALSE(popup->isTouchEnabled());
        ASSERT_TRUE(popup->closeMenu);
        EXPECT_EQ(popup->closeMenu->isEnabled(), kind == 22);
        EXPECT_EQ(dm->tutorialTouchBlocked, kind == 22 ? 1 : 0);
        if (kind == 14) {
            // The back button is shown faded: the tutorial goes on with OK only.
            EXPECT_EQ(item(popup->window, kPopupBackTag)->getOpacity(), 100);
        }
        popup->closePopup();
        EXPECT_EQ(dm->tutorialTouchBlocked, 0);
        h->step();
    }
}

// A player's tap on the close button of any popup that has one leaves it open while the
// tutorial runs; only the sound options close.
TEST_F(PopupLayerTest, InTheTutorialATapOnACloseButtonClosesOnlyTheSoundOptions) {
    dm->tutorialActive = 1;
    dm->pendingPurchaseItem = 2;
    for (int kind : {1, 2, 4, 5, 6, 12, 22}) {
        SCOPED_TRACE(kind);
        PopupLayer* popup = open(kind);
        ASSERT_TRUE(popup);
        h->advance(0.6f);
        MenuItem* close = item(popup->window, kPopupCloseTag);
        ASSERT_TRUE(close);
        const Rect box = close->boundingBox();
        h->tap(close->getParent()->convertToWorldSpace(
            {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2}));
        h->step();
        const bool stillOpen = office->getChildByTag(kPopupLayerTag) != nullptr;
        EXPECT_EQ(stillOpen, kind != 22);
        EXPECT_EQ(dm->popupOpen, kind == 22 ? 0 : 1);
        if (stillOpen) popup->closePopup();
        h->step();
        EXPECT_EQ(dm->popupOpen, 0);
    }
}

TEST_F(PopupLayerTest, ClosingGivesTheRoomItsSoundButtonBack) {
    struct Case {
        int room;
        uint8_t tutorial;
        bool enabled;
    };
    for (const Case& c : {Case{kRoomOffice, 0, true}, Case{kRoomDress, 1, true}, Case{kRoomFashionShow, 0, true},
                          Case{kRoomFashionShow, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.room << " tutorial " << int(c.tutorial));
        Room* room = c.room == kRoomOffice ? static_cast<Room*>(enterOffice()) : enterRoom(c.room);
        Node* host = c.room == kRoomOffice ? static_cast<Node*>(office) : h->find(roomTag(c.room));
        room->statusBar().setSoundMenuEnabled(false);
        dm->tutorialActive = c.tutorial;
        PopupLayer* popup = open(16, host);
        popup->closePopup();
        EXPECT_EQ(room->statusBar().soundMenu->isEnabled(), c.enabled);
        dm->tutorialActive = 0;
        h->step();
    }

    // The tutorial's photo step ends with the first popup closed after it.
    enterOffice();
    dm->tutorialStage = 5;
    dm->tutorialSubStep = 0;
    dm->tutorialPhotoSaved = 0;
    open(15)->closePopup();
    EXPECT_EQ(dm->tutorialPhotoSaved, 1);
}

TEST_F(PopupLayerTest, NoticesSayTheirTextAndTheirButtonsLeadOn) {
    fakeHost();
    struct Case {
        int kind;
        int entry;
        float fontSize;
    };
    for (const Case& c : {Case{14, 507, 14}, Case{15, 520, 14}, Case{16, 521, 14}, Case{17, 522, 14}, Case{18, 523, 14},
                          Case{19, 524, 14}, Case{21, 650, 12}, Case{23, 651, 12}}) {
        SCOPED_TRACE(c.kind);
        PopupLayer* popup = open(c.kind);
        EXPECT_EQ(MessagePopup::textEntry(c.kind), c.entry);
        auto* text = dynamic_cast<Label*>(popup->window->getChildren().front().get());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), stringType(c.entry));
        EXPECT_FLOAT_EQ(text->getFontSize(), c.fontSize);
        EXPECT_EQ(text->getColor(), Color3B::black());
        const Size w = popup->window->getContentSize();
        EXPECT_EQ(text->getPosition(), Vec2(w.width / 2, w.height / 2 + 18));
        popup->closePopup();
        h->step();
    }

    // The finalize question: back stays, OK goes to the show, or to the camera in a fitting.
    enterOffice();
    PopupLayer* asked = open(14);
    press(item(asked->window, kPopupBackTag));
    h->step();
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_TRUE(h->find(kOfficeTag));
    for (uint8_t fitting : {0, 1}) {
        SCOPED_TRACE(int(fitting));
        enterOffice();
        dm->fittingMode = fitting;
        dm->mixedThemeOutfit = 0;
        PopupLayer* popup = open(14);
        const Size w = popup->window->getContentSize();
        EXPECT_EQ(item(popup->window, kPopupOkTag)->getPosition(), Vec2(w.width / 2 + 50, 32.5f));
        EXPECT_EQ(item(popup->window, kPopupBackTag)->getPosition(), Vec2(w.width / 2 - 50, 32.5f));
        harness::forgetOpened();
        press(item(popup->window, kPopupOkTag));
        EXPECT_EQ(harness::takeOpened(),
                  SceneFactory::destinationOf(fitting ? SceneId::CameraUI : SceneId::FashionShow));
        EXPECT_EQ(dm->mixedThemeOutfit, fitting);
        h->step(2);
        EXPECT_FALSE(h->find(kOfficeTag));
        EXPECT_EQ(h->find(kFashionShowTag) != nullptr, fitting == 0);
    }
    dm->fittingMode = 0;

    // The photo hint leads to the camera with the mixed outfit kept.
    enterOffice();
    dm->mixedThemeOutfit = 0;
    PopupLayer* hint = open(23);
    press(item(hint->window, kPopupPhotoHintTag));
    EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(SceneId::CameraUI));
    EXPECT_EQ(dm->mixedThemeOutfit, 1);
    h->step(2);
    EXPECT_FALSE(h->find(kOfficeTag));

    // The rating prompt opens the rating page and is not asked again.
    enterOffice();
    dm->ratePromptPending = 1;
    PopupLayer* rate = open(21);
    press(item(rate->window, kPopupRateTag));
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_EQ(dm->ratePromptPending, 0);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"openURL"}));
}

TEST_F(PopupLayerTest, SoundOptionsSwitchAndKeepBothSettings) {
    fakeHost();
    dm->musicOn = 1;
    dm->effectsOn = 1;
    AudioEngine::getInstance()->playBackgroundMusic("main.mp3", true);
    PopupLayer* popup = open(22);
    Node* musicSwitch = popup->window->getChildByTag(kMusicSwitchTag);
    Node* effectsSwitch = popup->window->getChildByTag(kEffectsSwitchTag);
    ASSERT_TRUE(musicSwitch && effectsSwitch);
    EXPECT_TRUE(showsImage(musicSwitch, "sound_option_on.png"));
    EXPECT_EQ(musicSwitch->getChildren().front()->getPosition(), Vec2(145, 120));
    EXPECT_EQ(effectsSwitch->getChildren().front()->getPosition(), Vec2(145, 88.5f));
    EXPECT_EQ(item(popup->window, kPopupCloseTag)->getPosition(), Vec2(453.5f, 255.5f));
    // The version as the host tells it.
    EXPECT_EQ(texts(popup->window), (std::vector<std::string>{"ver.2.3"}));

    // Music off: the tune pauses, the click still sounds, the choice is on file.
    recorder->clearCalls();
    press(musicSwitch->getChildren().front().get());
    EXPECT_EQ(dm->musicOn, 0);
    EXPECT_FALSE(recorder->isMusicPlaying());
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    musicSwitch = popup->window->getChildByTag(kMusicSwitchTag);
    EXPECT_TRUE(showsImage(musicSwitch, "sound_option_off.png"));
    EXPECT_EQ(musicSwitch->getZOrder(), 1000);

    // Effects off: the click of this very press still sounds, effects pause after it.
    recorder->clearCalls();
    press(effectsSwitch->getChildren().front().get());
    EXPECT_EQ(dm->effectsOn, 0);
    EXPECT_TRUE(recorder->areEffectsPaused());
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    EXPECT_TRUE(showsImage(popup->window->getChildByTag(kEffectsSwitchTag), "sound_option_off.png"));

    dm->musicOn = 1;
    dm->effectsOn = 1;
    ASSERT_TRUE(dm->loadAppData());
    EXPECT_EQ(dm->musicOn, 0);
    EXPECT_EQ(dm->effectsOn, 0);

    // Effects back on resume; music back on in the office is the office tune.
    press(popup->window->getChildByTag(kEffectsSwitchTag)->getChildren().front().get());
    EXPECT_FALSE(recorder->areEffectsPaused());
    press(popup->window->getChildByTag(kMusicSwitchTag)->getChildren().front().get());
    EXPECT_EQ(recorder->currentMusic(), "main.mp3");
    EXPECT_TRUE(recorder->isMusicPlaying());

    // OK, beside the close button, closes too.
    MenuItem* ok = nullptr;
    for (const auto& child : popup->closeMenu->getChildren()) {
        if (child->getPosition() == Vec2(119.5f, 47)) ok = dynamic_cast<MenuItem*>(child.get());
    }
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getTag(), kPopupCloseTag);
    press(ok);
    EXPECT_FALSE(h->find(kPopupLayerTag));
}

TEST_F(PopupLayerTest, MusicSwitchedOnOutsideTheOfficeStartsTheRoomTune) {
    for (int room : {kRoomFashionShow, kRoomMakeup}) {
        SCOPED_TRACE(room);
        enterRoom(room);
        dm->musicOn = 0;
        PopupLayer* popup = open(22, h->find(roomTag(room)));
        press(popup->window->getChildByTag(kMusicSwitchTag)->getChildren().front().get());
        EXPECT_EQ(recorder->currentMusic(), "dressroom.mp3");
        EXPECT_TRUE(recorder->isMusicPlaying());
    }
}

TEST_F(PopupLayerTest, LevelUpIgnoresPressesAndClosesByItselfWhereNobodyIsUnlocked) {
    dm->fameLevel = 7;
    PopupLayer* notice = open(15);
    recorder->clearCalls();
    PopupLayer* popup = open(13);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"levelup.ogg"}));
    EXPECT_EQ(dm->levelUpShown, 1);
    EXPECT_FALSE(popup->window);
    ASSERT_TRUE(popup->levelUpContent);
    EXPECT_EQ(popup->levelUpContent->getPosition(), Vec2(240, 160));
    EXPECT_TRUE(showsImage(popup->levelUpContent, "levelup_text.png"));

    // The notice below is not pressed while the celebration runs.
    recorder->clearCalls();
    press(item(notice->window, kPopupOkTag));
    h->advance(1);
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 2u);
    EXPECT_TRUE(recorder->playedEffects().empty());

    h->advance(1.4f);
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 2u);
    h->advance(0.2f);
    EXPECT_EQ(h->findAll(kPopupLayerTag).size(), 1u);
    EXPECT_EQ(dm->levelUpShown, 0);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    press(item(notice->window, kPopupOkTag));
    EXPECT_FALSE(h->find(kPopupLayerTag));
}

TEST_F(PopupLayerTest, LevelUpAtAnUnlockLevelShowsTheNewModel) {
    dm->fameLevel = 8;
    PopupLayer* popup = open(13);
    recorder->clearCalls();
    h->advance(2.55f);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"modelunlock.ogg"}));
    EXPECT_EQ(popup->unlockedModel, 6);
    EXPECT_EQ(popup->levelUpContent->getOpacity(), 0);
    ASSERT_TRUE(popup->unlockContainer && popup->rays);
    EXPECT_EQ(popup->unlockContainer->getPosition(), Vec2(240, 160));
    EXPECT_EQ(popup->rays->getTag(), kRaysTag);
    auto* silhouette = dynamic_cast<Sprite*>(popup->unlockContainer->getChildByTag(kUnlockSilhouetteTag));
    ASSERT_TRUE(silhouette);
    EXPECT_FLOAT_EQ(silhouette->getScale(), 1.2f);
    EXPECT_FALSE(popup->unlockContainer->getChildByTag(kUnlockPortraitTag));
    h->advance(0.5f);
    EXPECT_EQ(silhouette->getOpacity(), 255);
    EXPECT_LT(popup->rays->getOpacity(), 255);

    // Two seconds in, the rays turning round her, her own colours over the silhouette; two
    // more, the notice.
    h->advance(1.6f);
    EXPECT_EQ(popup->rays->getOpacity(), 255);
    EXPECT_GT(popup->rays->getRotation(), 0);
    auto* portrait = popup->unlockContainer->getChildByTag(kUnlockPortraitTag);
    ASSERT_TRUE(portrait);
    EXPECT_EQ(dynamic_cast<Sprite*>(portrait)->getTexture(),
              TextureCache::getInstance()->addImage("pop_model_sub_6.png"));
    EXPECT_EQ(texts(popup), std::vector<std::string>{});
    h->advance(2.1f);
    EXPECT_EQ(texts(popup), (std::vector<std::string>{stringType(519)}));
    h->advance(1);
    EXPECT_EQ(portrait->getOpacity(), 0);
    EXPECT_EQ(dm->levelUpShown, 1);

    MenuItem* ok = item(popup, kPopupOkTag);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->getPosition(), Vec2(140, 32));
    press(ok);
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_EQ(dm->levelUpShown, 0);
    EXPECT_EQ(dm->popupOpen, 0);
}

TEST_F(PopupLayerTest, UnlockLevelsOpenEveryModelButNineteenOnce) {
    std::vector<int> opened;
    for (int level = 1; level <= 99; ++level) {
        if (int m = LevelUpPopup::unlockedModelAt(level); m >= 0) opened.push_back(m);
    }
    std::vector<int> expected;
    for (int m = 1; m < 24; ++m) {
        if (m != 19) expected.push_back(m);
    }
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(LevelUpPopup::unlockedModelAt(40), 20);
    EXPECT_EQ(LevelUpPopup::unlockedModelAt(7), -1);
}

// The offer of an item that is not owned. Coins must exceed the price; diamonds need only
// reach it. Whatever happens, the offer is forgotten.
TEST_F(PopupLayerTest, TheItemOfferBuysOnlyWhatTheBalanceAllows) {
    constexpr int kCoinDress = 2;    // couture dress, 60 coins in the catalog
    constexpr int kDiamondDress = 5; // couture dress, 8 diamonds
    ASSERT_EQ(itemCatalog()[kCoinDress].state, kItemForCoins);
    ASSERT_EQ(itemCatalog()[kDiamondDress].state, kItemForDiamonds);
    struct Case {
        int item;
        int32_t coins;
        int32_t diamonds;
        bool bought;
    };
    for (const Case& c : {Case{kCoinDress, 60, 100, false}, Case{kCoinDress, 61, 0, true},
                          Case{kDiamondDress, 500, 8, true}, Case{kDiamondDress, 500, 7, false}}) {
        SCOPED_TRACE(testing::Message() << c.item << " " << c.coins << " " << c.diamonds);
        dm->initAppData();
        dm->tutorialActive = 0;
        dm->coins = c.coins;
        dm->diamonds = c.diamonds;
        dm->pendingPurchaseItem = c.item;
        // Every theme is open from the start; these two are put back on sale.
        dm->items[c.item].state = itemCatalog()[c.item].state;
        const ItemRecord before = dm->items[c.item];
        PopupLayer* popup = open(6);
        ASSERT_TRUE(popup->offerThumb);
        EXPECT_EQ(popup->offerThumb->getTexture(),
                  TextureCache::getInstance()->addImage(itemThumbnailName(
                      ThemeType::Dress, ItemSlot::Dress, c.item - firstItemId(ThemeType::Dress, ItemSlot::Dress))));
        EXPECT_TRUE(
            showsImage(popup->offerThumb, before.state == kItemForCoins ? "pop_sub_coin.png" : "pop_sub_dia.png"));
        // Held to read its mark once the offer has gone.
        RefPtr<Sprite> thumb(popup->offerThumb);
        press(item(popup->window, kPopupOkTag));
        EXPECT_EQ(dm->pendingPurchaseItem, -1);
        EXPECT_EQ(h->find(kPopupLayerTag) == nullptr, c.bought);
        EXPECT_EQ(dm->items[c.item].state, c.bought ? kItemOwned : before.state);
        EXPECT_EQ(dm->coins, c.coins - (c.bought ? before.coinPrice : 0));
        EXPECT_EQ(dm->diamonds, c.diamonds - (c.bought ? before.diamondPrice : 0));
        if (c.bought) {
            // The mark says owned, and the file agrees.
            EXPECT_TRUE(showsImage(thumb, stringType(649)));
            dm->items[c.item].state = before.state;
            ASSERT_TRUE(dm->loadAppData());
            EXPECT_EQ(dm->items[c.item].state, kItemOwned);
        } else {
            // Back closes the offer without buying.
            press(item(popup->window, kPopupCloseTag));
            EXPECT_FALSE(h->find(kPopupLayerTag));
        }
        h->step();
    }
}

// The model layer offers an item it is asked to put on but that is not owned, in the dress room.
TEST_F(PopupLayerTest, TheDressRoomModelOffersAnItemNotOwned) {
    StandInRoom* room = enterRoom(kRoomDress);
    ASSERT_TRUE(room->model);
    dm->currentTheme = 0;
    dm->items[2].state = kItemForCoins;
    room->model->setMakeup(ModelSprite::Dress, 2);
    auto* offer = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->kind, 6);
    EXPECT_EQ(offer->getParent(), room);
    EXPECT_EQ(offer->getZOrder(), 10);
    EXPECT_EQ(dm->pendingPurchaseItem, 2);
}

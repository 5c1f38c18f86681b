// The purchase popup: what it asks, the level and balance checks on the balances it copied,
// the notices of a refusal, and what a purchase changes in the store, the picker and the room.
#include "popup_fixture.h"

#include "common/PickerChoice.h"
#include "engine/Menu.h"
#include "office/PopUpInApp.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// A picker as the purchase popup meets it: the thumbnail it offered and what it remembers.
class FakePicker : public Node, public PickerChoice {
public:
    FakePicker() = default;
    void rememberChoice(ModelSprite slot, int index) override { remembered.emplace_back(slot, index); }
    std::vector<std::pair<ModelSprite, int>> remembered;
};

class PurchasePopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        dm->fameLevel = 7;
        dm->coins = 500;
        dm->diamonds = 20;
        ASSERT_TRUE(enterOffice());
    }
    PopUpInApp* offer(int index, int kind, Node* parent = nullptr) {
        RefPtr<PopUpInApp> p = PopUpInApp::create(index, kind, {240, 160});
        EXPECT_TRUE(p);
        if (!p) return nullptr;
        (parent ? parent : static_cast<Node*>(office))->addChild(p, 1000);
        h->step();
        return p.get();
    }
    std::vector<int> buttonTags(PopUpInApp* p) {
        std::vector<int> tags;
        for (const auto& child : p->buttonMenu->getChildren()) tags.push_back(child->getTag());
        return tags;
    }
};

TEST_F(PurchasePopupTest, AModelAboveTheFameLevelIsOnlyAnnounced) {
    PopUpInApp* p = offer(20, 0); // level 40
    EXPECT_EQ(p->getTag(), kPurchasePopupTag);
    EXPECT_EQ(dm->purchasePopupOpen, 1);
    EXPECT_EQ(p->getPosition(), Vec2(240, 160));
    ASSERT_TRUE(p->label);
    EXPECT_EQ(p->label->getString(), "Purchase possible \nonly at fame level 40.");
    EXPECT_EQ(buttonTags(p), (std::vector<int>{kPurchaseCloseTag}));
    EXPECT_EQ(item(p->window, kPurchaseCloseTag)->getPosition(), Vec2(140, 32.5f));
    recorder->clearCalls();
    press(item(p->window, kPurchaseCloseTag));
    EXPECT_FALSE(h->find(kPurchasePopupTag));
    EXPECT_EQ(dm->purchasePopupOpen, 0);
    EXPECT_EQ(dm->models[20].hired, 0);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
}

TEST_F(PurchasePopupTest, ItAsksToOpenAModelInTheOfficeAndToPurchaseElsewhere) {
    PopUpInApp* p = offer(4, 0);
    EXPECT_EQ(p->label->getString(), stringType(586));
    EXPECT_EQ(buttonTags(p), (std::vector<int>{kPurchaseBackTag, kPurchaseConfirmTag}));
    EXPECT_EQ(item(p->window, kPurchaseBackTag)->getPosition(), Vec2(84.5f, 32.5f));
    EXPECT_EQ(item(p->window, kPurchaseConfirmTag)->getPosition(), Vec2(195.5f, 32.5f));
    press(item(p->window, kPurchaseBackTag));
    EXPECT_FALSE(h->find(kPurchasePopupTag));

    StandInRoom* room = enterRoom(kRoomDress);
    dm->items[2].state = kItemForCoins;
    p = offer(2, 3, room);
    EXPECT_EQ(p->label->getString(), stringType(503));
    EXPECT_EQ(p->coinPrice, 60);
    EXPECT_EQ(p->requiredLevel, 0);
}

// What a refusal says, in each language, and that nothing is bought after it.
TEST_F(PurchasePopupTest, ShortBalancesAreRefusedWithTheirNotice) {
    dm->fameLevel = 45;
    struct Case {
        int32_t coins;
        int32_t diamonds;
        Shortfall notice;
    };
    // Model 20 costs 100 coins and 10 diamonds.
    const Case cases[] = {
        {50, 20, Shortfall::Coins}, {200, 5, Shortfall::Diamonds}, {50, 5, Shortfall::CoinsAndDiamonds}};
    for (int language : {0, 1, 2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << language << ": " << c.coins << "/" << c.diamonds);
            dm->languageIndex = language;
            dm->coins = c.coins;
            dm->diamonds = c.diamonds;
            PopUpInApp* p = offer(20, 0);
            // What counts is what the balances were when the popup opened.
            dm->coins = 1000;
            dm->diamonds = 1000;
            recorder->clearCalls();
            press(item(p->window, kPurchaseConfirmTag));
            EXPECT_EQ(p->label->getString(), shortfallText(c.notice));
            EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"alert.mp3"}));
            EXPECT_EQ(buttonTags(p), (std::vector<int>{kPurchaseCloseTag}));
            // However the confirm is pressed now, nothing is bought.
            RefPtr<MenuItem> confirm = makeRef<MenuItem>();
            confirm->setTag(kPurchaseConfirmTag);
            p->buttonTouch(confirm);
            EXPECT_EQ(dm->models[20].hired, 0);
            EXPECT_EQ(dm->coins, 1000);
            EXPECT_EQ(dm->diamonds, 1000);
            press(item(p->window, kPurchaseCloseTag));
            EXPECT_FALSE(h->find(kPurchasePopupTag));
        }
    }
    // The three notices differ, and each language has its own words.
    EXPECT_STRNE(shortfallText(Shortfall::Coins), shortfallText(Shortfall::Diamonds));
    dm->languageIndex = 0;
    const std::string korean = shortfallText(Shortfall::Coins);
    dm->languageIndex = 2;
    EXPECT_NE(korean, shortfallText(Shortfall::Coins));
    dm->languageIndex = 1;
}

// An item bought through a picker is owned, marked, framed and worn at once, and the picker
// remembers it; in a free fitting the frame stays and the slot keeps the theme it came from.
TEST_F(PurchasePopupTest, ABoughtItemIsMarkedFramedWornAndRemembered) {
    struct Case {
        int kind;
        int room;
        int theme;
        ModelSprite part;
        bool remembered;
        int slotTheme; // -1: none
    };
    const Case cases[] = {
        {2, kRoomHair, 0, ModelSprite::Hair, true, 5},
        {3, kRoomDress, 1, ModelSprite::Upperclo, true, 1},
        {4, kRoomDress, 0, ModelSprite::Earring, true, 3},
        {4, kRoomDress, 0, ModelSprite::Dress, false, -1}, // not a slot of the jewel picker
        {8, kRoomDress, 4, ModelSprite::Veil, true, -1},
    };
    for (uint8_t fitting : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << c.kind << " part " << int(c.part) << " fitting " << int(fitting));
            StandInRoom* room = enterRoom(c.room);
            dm->fittingMode = fitting;
            dm->currentTheme = c.theme;
            dm->coins = 500;
            dm->slotTheme[5] = dm->slotTheme[1] = dm->slotTheme[3] = 9;
            dm->items[2].state = kItemForCoins;
            RefPtr<FakePicker> picker = makeRef<FakePicker>();
            room->addChild(picker, 5);
            RefPtr<Sprite> thumb = Sprite::create("ball_dress_0_sub.png");
            thumb->setPosition(150, 90);
            picker->addChild(thumb);
            dm->purchaseThumb = thumb.get();
            dm->purchaseHighlight = 2;
            dm->purchaseItem = 1;
            dm->purchaseItemPart = static_cast<int32_t>(c.part);

            PopUpInApp* p = offer(2, c.kind, picker);
            press(item(p->window, kPurchaseConfirmTag));
            EXPECT_EQ(dm->items[2].state, kItemOwned);
            EXPECT_EQ(dm->coins, 440);
            EXPECT_TRUE(showsImage(thumb, stringType(649)));
            EXPECT_EQ(p->label->getString(), stringType(525));
            EXPECT_EQ(buttonTags(p), (std::vector<int>{kPurchaseCloseTag}));
            auto* frame = dynamic_cast<Sprite*>(picker->getChildByTag(9873));
            if (fitting) {
                EXPECT_FALSE(frame);
            } else {
                ASSERT_TRUE(frame);
                EXPECT_EQ(frame->getPosition(), Vec2(150, 90));
                EXPECT_EQ(frame->getTexture(), TextureCache::getInstance()->addImage("bg_3_selectline.png"));
            }
            // Worn at once, and the room's counters follow.
            EXPECT_EQ(room->model->lastWorn[int(c.part)], 1);
            EXPECT_EQ(atlasText(room->bar.coinCounter, 147), "0");
            EXPECT_EQ(atlasText(room->bar.coinCounter, 149), "4");
            EXPECT_EQ(picker->remembered.size(), c.remembered ? 1u : 0u);
            if (c.remembered) {
                EXPECT_EQ(picker->remembered.front(), std::make_pair(c.part, 1));
            }
            for (int entry : {1, 3, 5}) {
                const bool recorded = fitting && entry == c.slotTheme;
                EXPECT_EQ(dm->slotTheme[entry], recorded ? c.theme : 9) << entry;
            }
            press(item(p->window, kPurchaseCloseTag));
            EXPECT_FALSE(h->find(kPurchasePopupTag));
            dm->purchaseThumb = nullptr;
        }
    }
    dm->fittingMode = 0;
}

// The makeup picker lowers the stick under the popup; closing the popup puts it back on top.
TEST_F(PurchasePopupTest, ClosingAMakeupOfferPutsTheStickBackOnTop) {
    StandInRoom* room = enterRoom(kRoomMakeup);
    RefPtr<Sprite> stick = Sprite::create("null.png");
    room->addChild(stick, 8, 31231);
    PopUpInApp* p = offer(2, 1, room);
    press(item(p->window, kPurchaseBackTag));
    EXPECT_EQ(stick->getZOrder(), 10);
    EXPECT_FALSE(h->find(kPurchasePopupTag));
}

// The tutorial presses the buttons itself; the hire it makes ends with "Purchase complete!".
TEST_F(PurchasePopupTest, TheTutorialsHireSaysPurchaseComplete) {
    dm->tutorialActive = 1;
    dm->coins = 100;
    PopUpInApp* p = offer(4, 0);
    EXPECT_FALSE(p->buttonMenu->isEnabled());
    EXPECT_EQ(item(p->window, kPurchaseBackTag)->getOpacity(), 100);
    RefPtr<MenuItem> confirm = makeRef<MenuItem>();
    confirm->setTag(kPurchaseConfirmTag);
    recorder->clearCalls();
    p->buttonTouch(confirm);
    EXPECT_EQ(dm->models[4].hired, 1);
    EXPECT_EQ(dm->coins, 80);
    EXPECT_EQ(p->label->getString(), stringType(525));
    EXPECT_EQ(buttonTags(p), (std::vector<int>{kPurchaseCloseTag}));
    EXPECT_FALSE(p->buttonMenu->isEnabled());
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    EXPECT_EQ(atlasText(office->bar.coinCounter, 148), "8");
    p->closePopup();
    EXPECT_FALSE(h->find(kPurchasePopupTag));
    EXPECT_EQ(dm->purchasePopupOpen, 0);
}

} // namespace

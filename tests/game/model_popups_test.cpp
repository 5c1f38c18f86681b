// The model scout (every model as a card: select the hired, hire the others) and the model
// select of a free fitting.
#include "popup_fixture.h"

#include "engine/Menu.h"
#include "office/ModelPopup.h"
#include "office/PopUpInApp.h"
#include "office/ScrollLayer.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// Fixture for both popups. SetUp fixes a known game: no pending quests, fame level 7, 500 coins,
// 20 diamonds, and model 3 hired and current. The helpers then reach a model's card and button by
// model number, which differs from the card's place in the row once past model 19. Expected
// prices, level marks and balances in the tests follow from these starting values.
class ModelPopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // Blanks the whole quest list. A test that needs a quest fills slot 0 itself, and tests
        // that expect no reward layer rely on no leftover quest matching.
        for (QuestRecord& q : dm->quests) q = QuestRecord{0, {}, 0, -1, 0, 6, 0, 0, 0, 0, 0};
        dm->fameLevel = 7;
        dm->coins = 500;
        dm->diamonds = 20;
        dm->models[3].hired = 1;
        dm->currentModel = 3;
        // The office is entered last, once the data it is opened on is in place. A fatal failure
        // here keeps the test body from running with a missing office.
        ASSERT_TRUE(enterOffice());
    }
    // Scrolls the scout so that model m's card stands at the list's left edge.
    void showCard(PopupLayer* popup, int m) {
        // Cards are 128 points apart and model 19 has none, so later models sit one place earlier:
        // model 20 is at place 19 and needs an offset of -2432. The 5-point margin of the first
        // card remains, so the card ends up 5 points inside the edge.
        popup->scrollList->contentLayer->setPosition(-128.0f * float(m < 19 ? m : m - 1), 0);
        h->step();
    }
    // Indexed by model number, not by place in the row. The entry for model 19 is null.
    Node* card(PopupLayer* popup, int m) { return popup->cards[m]; }
    // The card and its button both carry the model number as their tag, so the button has to be
    // looked up inside its card.
    MenuItem* cardButton(PopupLayer* popup, int m) { return item(card(popup, m), m); }
    // The list window is 295 points wide, little more than two cards, so the card must be scrolled
    // into view before its button can be pressed.
    void pressCard(PopupLayer* popup, int m) {
        showCard(popup, m);
        press(cardButton(popup, m));
    }
};

TEST_F(ModelPopupTest, TheScoutShows23CardsAndModel19Nowhere) {
    PopupLayer* popup = open(12);
    ScrollLayer* list = popup->scrollList;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getPosition(), Vec2(10 + 145, 20 + 23));
    EXPECT_EQ(list->getContentSize(), Size(295, 200));
    EXPECT_EQ(list->contentLayer->getChildrenCount(), 23u);
    // 23 cards of 128 points plus the 5-point margin make 2949.
    EXPECT_EQ(list->contentLayer->getContentSize(), Size(128 * 23 + 5, 200));
    EXPECT_FALSE(popup->cards[19]);
    EXPECT_FALSE(showsImage(list->contentLayer, "pop_model_sub_19.png"));
    for (int m = 0; m < 24; ++m) {
        if (m == 19) continue;
        SCOPED_TRACE(m);
        Node* c = card(popup, m);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->getTag(), m);
        // Model 18 stands at 18 * 128 + 5 = 2309 and model 20 directly after it at 2437, so the
        // missing model leaves no gap in the row.
        EXPECT_EQ(c->getPosition(), Vec2(128.0f * float(m < 19 ? m : m - 1) + 5, 0));
        EXPECT_EQ(texts(c), (std::vector<std::string>{stringType(548 + m)}));
        ASSERT_TRUE(cardButton(popup, m));
        EXPECT_EQ(cardButton(popup, m)->getPosition(), Vec2(62, 25.5f));
        // SetUp hired model 3 alone, so hers is the one card with the select picture (string 635);
        // the others show the hire picture (633).
        const bool hired = m == 3;
        EXPECT_EQ(dynamic_cast<MenuItemImage*>(cardButton(popup, m))->getNormalImage()->getTexture(),
                  TextureCache::getInstance()->addImage(stringType(hired ? 635 : 633)));
    }
    // The current model stands in the window, small.
    Node* preview = popup->window->getChildByTag(kModelPreviewTag);
    ASSERT_TRUE(dynamic_cast<ModelLayer*>(preview));
    EXPECT_EQ(preview->getPosition(), Vec2(76.5f, 120.5f));
    EXPECT_FLOAT_EQ(preview->getScale(), 0.2f);
    popup->closePopup();
    h->step();

    // With no current model (-1) there is nobody to preview. The first popup had to be closed
    // before this, so that the second one is built from the changed value.
    dm->currentModel = -1;
    popup = open(12);
    EXPECT_FALSE(popup->window->getChildByTag(kModelPreviewTag));
}

// Out of reach: a blue silhouette with the level she needs. Within reach but not hired: her
// picture faded. Her price in coins, diamonds or both.
TEST_F(ModelPopupTest, CardsShowSilhouettesLevelMarksAndPrices) {
    // The silhouette check at the end reads pixels from the screen, which needs a real GL context.
    ASSERT_TRUE(h->hasGL());
    PopupLayer* popup = open(12);
    struct Case {
        int model;
        bool silhouette;
        const char* level; // "" for no level mark
        const char* coins;
        const char* diamonds;
        // Height of the diamond icon, checked only when there is a diamond price. On its own it
        // takes the coin row's height, 48.5; with a coin price below it, it moves up 16 points to
        // 64.5.
        float diamondY;
    };
    // Reach is judged against fame level 7 from SetUp: model 4 asks for level 5 and is within it,
    // model 6 asks for level 8 and just misses it.
    const Case cases[] = {
        {4, false, "", "20", "", 0},                                     // level 5, 20 coins
        {6, true, "8", "80", "", 0},                                     // level 8
        {15, true, "27", "", "10", 48.5f},                               // level 27, 10 diamonds
        {20, true, "40", "100", "10", 64.5f}, {1, false, "", "", "", 0}, // free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        Node* k = card(popup, c.model);
        const int m = c.model;
        EXPECT_EQ(k->getChildByTag(m + kCardSilhouetteTag) != nullptr, c.silhouette);
        EXPECT_EQ(showsImage(k, "pop_model_sub_" + std::to_string(m) + ".png"), !c.silhouette);
        EXPECT_EQ(showsImage(k, "pop_sub_level.png"), *c.level != 0);
        EXPECT_EQ(atlasText(k, m + kCardCoinPriceTag), c.coins);
        EXPECT_EQ(atlasText(k, m + kCardDiamondPriceTag), c.diamonds);
        // The icon and label are dereferenced for their positions, so the check is limited to
        // cards that have this price.
        if (*c.coins) {
            EXPECT_EQ(k->getChildByTag(m + kCardCoinIconTag)->getPosition(), Vec2(19.5f, 48.5f));
            EXPECT_EQ(k->getChildByTag(m + kCardCoinPriceTag)->getPosition(), Vec2(26.5f, 43.5f));
        }
        if (*c.diamonds) {
            EXPECT_EQ(k->getChildByTag(m + kCardDiamondIconTag)->getPosition(), Vec2(19.5f, c.diamondY));
        }
        // The level number is recognised by its position among the card's digit labels. If no
        // label stands there the string stays empty, which is what the cases without a level mark
        // expect.
        std::string level;
        for (const auto& child : k->getChildren()) {
            auto* label = dynamic_cast<LabelAtlas*>(child.get());
            if (label && child->getPosition() == Vec2(89, 43.5f)) level = label->getString();
        }
        EXPECT_EQ(level, c.level);
        // The buy button is there even out of reach; the purchase popup refuses.
        EXPECT_TRUE(cardButton(popup, m));
    }
    // The faded picture of a model within reach.
    for (const auto& child : card(popup, 4)->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(child.get());
        // The texture cache hands back the same texture for the same file name, so comparing
        // pointers is enough to pick out the picture.
        if (s && s->getTexture() == TextureCache::getInstance()->addImage("pop_model_sub_4.png")) {
            EXPECT_EQ(s->getOpacity(), 100);
        }
    }
    // A silhouette is one colour where the picture is.
    showCard(popup, 6);
    const Node* silhouette = card(popup, 6)->getChildByTag(6 + kCardSilhouetteTag);
    const Color4B px = h->pixelAt(worldCentre(silhouette));
    const Color4B dim = h->pixelAt({5, 5});
    // A clear lead of blue over red marks the silhouette: with red at 30, blue must be at least
    // 71. The channels are cast to int because bytes would be printed as characters.
    EXPECT_GT(px.b, px.r + 40) << int(px.r) << "," << int(px.g) << "," << int(px.b);
    EXPECT_NE(px, dim);
}

TEST_F(ModelPopupTest, SelectingAHiredModelMakesHerTheTopModel) {
    dm->models[5].hired = 1;
    PopupLayer* popup = open(12);
    // Holding references keeps the old preview and model alive. Otherwise a new node could be
    // allocated at a freed address, and the pointer comparisons below would prove nothing.
    RefPtr<Node> oldPreview(popup->window->getChildByTag(kModelPreviewTag));
    RefPtr<Node> oldModel(office->modelLayer);
    pressCard(popup, 5);
    EXPECT_EQ(dm->currentModel, 5);
    Node* preview = popup->window->getChildByTag(kModelPreviewTag);
    ASSERT_TRUE(preview);
    EXPECT_NE(preview, oldPreview.get());
    EXPECT_EQ(preview->getPosition(), Vec2(76.5f, 120.5f));
    ASSERT_TRUE(office->modelLayer);
    EXPECT_NE(office->modelLayer, oldModel.get());
    EXPECT_EQ(h->find(kPopupLayerTag), popup);
    EXPECT_FALSE(h->find(kRewardLayerTag));
    // The choice is on file.
    dm->currentModel = 0;
    // The value in memory was overwritten with 0 just before, so reading 5 after the load shows
    // that the selection itself was saved.
    ASSERT_TRUE(dm->loadAppData());
    EXPECT_EQ(dm->currentModel, 5);
}

TEST_F(ModelPopupTest, SelectingTheModelASelectionQuestAsksForPaysItsReward) {
    QuestRecord& q = dm->quests[0];
    q.type = static_cast<int32_t>(QuestType::ModelSelection);
    q.model = 3;
    q.rewardCoins = 50;
    q.rewardExperience = 20;
    dm->models[5].hired = 1;
    // The current model is moved away from 3, so that pressing card 3 is a real change of model.
    dm->currentModel = 5;
    PopupLayer* popup = open(12);
    pressCard(popup, 3);
    EXPECT_EQ(dm->currentModel, 3);
    EXPECT_EQ(harness::takeOpened(), layerDestination(kRewardLayerTag, "reward layer"));
    EXPECT_EQ(h->find(kRewardLayerTag)->getParent(), office);
    EXPECT_EQ(dm->rewardCoins, 50);
}

TEST_F(ModelPopupTest, ChoosingTheQuestModelOnTheWayToAShowLeavesForTheMakeupRoom) {
    dm->attendFromPopup = 1;
    dm->questModel = 3;
    dm->fittingMode = 1;
    dm->standardLook = 1;
    // The popup is still used after it has been removed from its parent, so the test keeps its own
    // reference.
    engine::RefPtr<PopupLayer> popup(open(12));
    // Drops what opening the office and the scout recorded, leaving the destination that the press
    // leads to.
    harness::forgetOpened();
    pressCard(popup.get(), 3);
    EXPECT_EQ(harness::takeOpened(), sceneDestination(kMakeupRoomTag, "makeup room"));
    EXPECT_TRUE(popup->swallowNextTap);
    EXPECT_EQ(dm->attendFromPopup, 0);
    EXPECT_EQ(dm->fittingMode, 0);
    EXPECT_EQ(dm->standardLook, 0);
    // While the makeup room fades in (no touches reach the stage then), the next press is
    // swallowed and the one after it acts.
    popup->buttonTouch(item(popup->window, kPopupCloseTag));
    EXPECT_TRUE(popup->getParent());
    // buttonTouch is called directly, as no touch would arrive during the fade. The first call
    // used up swallowNextTap and left the popup up; this second one closes it.
    popup->buttonTouch(item(popup->window, kPopupCloseTag));
    EXPECT_FALSE(popup->getParent());
    h->advance(0.6f);
    EXPECT_TRUE(h->find(kMakeupRoomTag));
}

TEST_F(ModelPopupTest, AModelNotHiredOpensThePurchasePopupInsideTheScout) {
    PopupLayer* popup = open(12);
    pressCard(popup, 4);
    auto* offer = h->find<PopUpInApp>(kPurchasePopupTag);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->getParent(), popup);
    EXPECT_EQ(offer->getZOrder(), 100);
    EXPECT_EQ(offer->getPosition(), Vec2(240, 160));
    // Inside the scout the offer brings no dimming layer of its own, neither in its field nor
    // among its children.
    EXPECT_FALSE(offer->dimmer);
    for (const auto& child : offer->getChildren()) EXPECT_FALSE(dynamic_cast<ColorLayer*>(child.get()));
    EXPECT_EQ(dm->purchasePopupOpen, 1);
    // The scout's own buttons wait meanwhile.
    press(item(popup->window, kPopupCloseTag));
    EXPECT_EQ(h->find(kPopupLayerTag), popup);
}

// Hiring outside the tutorial: no further message; the card turns into a hired one, the
// balances and the office's counters follow, and a selection quest for her joins the list.
TEST_F(ModelPopupTest, HiringClosesSilentlyAndRefreshesTheListAndTheCounters) {
    PopupLayer* popup = open(12);
    pressCard(popup, 4);
    auto* offer = h->find<PopUpInApp>(kPurchasePopupTag);
    ASSERT_TRUE(offer);
    // Forgets the sounds made on the way to the offer, so the empty list below speaks for the
    // confirm press alone.
    recorder->clearCalls();
    press(item(offer->window, kPurchaseConfirmTag));
    EXPECT_FALSE(h->find(kPurchasePopupTag));
    EXPECT_EQ(dm->purchasePopupOpen, 0);
    EXPECT_TRUE(recorder->playedEffects().empty());
    EXPECT_EQ(dm->models[4].hired, 1);
    // Model 4 costs 20 coins and no diamonds: 500 becomes 480 and the 20 diamonds stay.
    EXPECT_EQ(dm->coins, 480);
    EXPECT_EQ(dm->diamonds, 20);
    std::string shown;
    // Digit labels are tagged from 147 upward, ones first, so each is put in front of the text so
    // far: 0, then 80, then 480. The first missing tag ends the number.
    for (int tag = 147; tag < 157; ++tag) {
        auto* l = dynamic_cast<LabelAtlas*>(office->bar.coinCounter->getChildByTag(tag));
        if (!l) break;
        shown = l->getString() + shown;
    }
    EXPECT_EQ(shown, "480");

    Node* k = card(popup, 4);
    EXPECT_FALSE(k->getChildByTag(4 + kCardCoinIconTag));
    EXPECT_FALSE(k->getChildByTag(4 + kCardCoinPriceTag));
    Node* menu = k->getChildByTag(4);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->getZOrder(), 4);
    EXPECT_EQ(dynamic_cast<MenuItemImage*>(cardButton(popup, 4))->getNormalImage()->getTexture(),
              TextureCache::getInstance()->addImage(stringType(635)));
    // SetUp left slot 0 blank, so the new selection quest lands there.
    EXPECT_EQ(dm->quests[0].type, static_cast<int32_t>(QuestType::ModelSelection));
    EXPECT_EQ(dm->quests[0].model, 4);
    EXPECT_FALSE(h->find(kRewardLayerTag));

    // Now she can be selected from the same card.
    press(cardButton(popup, 4));
    // The button is looked up again after the hire, because its picture and action have changed
    // from hiring to selecting. The card is still in view, so no scrolling is needed.
    EXPECT_EQ(dm->currentModel, 4);
}

TEST_F(ModelPopupTest, HiringTheModelAHireQuestAsksForPaysItsReward) {
    QuestRecord& q = dm->quests[0];
    q.type = static_cast<int32_t>(QuestType::ModelHire);
    q.model = 4;
    q.rewardCoins = 80;
    q.rewardExperience = 40;
    PopupLayer* popup = open(12);
    pressCard(popup, 4);
    press(item(h->find<PopUpInApp>(kPurchasePopupTag)->window, kPurchaseConfirmTag));
    EXPECT_TRUE(h->find(kRewardLayerTag));
    // The quest is searched for by type and model, so the check does not depend on which slot
    // holds it after the hire.
    for (const QuestRecord& r : dm->quests) {
        if (r.type == static_cast<int32_t>(QuestType::ModelHire) && r.model == 4) {
            EXPECT_EQ(r.cleared, 1);
        }
    }
    EXPECT_EQ(dm->pendingRewardQuestType, 0) << "taken by the reward layer";
    EXPECT_EQ(dm->rewardCoins, 80);
}

// Shares the starting state above, so model 3 is already hired in these tests too.
class ModelSelectTest : public ModelPopupTest {};

TEST_F(ModelSelectTest, ListsOnlyTheHiredModels) {
    dm->models[0].hired = 1;
    dm->models[7].hired = 1;
    // Model 19 is left out even when she is marked as hired, as the expected list below shows.
    dm->models[19].hired = 1;
    StandInRoom* room = enterRoom(kRoomMakeup);
    PopupLayer* popup = open(5, room);
    ScrollLayer* list = popup->scrollList;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getContentSize(), Size(424, 200));
    std::vector<int> shown;
    for (const auto& c : list->contentLayer->getChildren()) shown.push_back(c->getTag());
    EXPECT_EQ(shown, (std::vector<int>{0, 3, 7}));
    // Here the place counts, not the model number: model 7 is third in the list and stands at 2 *
    // 128 + 5 = 261.
    EXPECT_EQ(list->contentLayer->getChildByTag(7)->getPosition(), Vec2(128 * 2 + 5, 0));
    // Three cards need only 3 * 128 + 5 = 389 points, so the content keeps the window's width of
    // 424.
    EXPECT_EQ(list->contentLayer->getContentSize(), Size(424, 200));
    EXPECT_EQ(item(popup->window, kPopupCloseTag)->getPosition(), Vec2(453.5f, 255.5f));

    // Choosing one closes the popup and the room dresses her.
    room->statusBar().setSoundMenuEnabled(false);
    press(item(list->contentLayer->getChildByTag(7), 7));
    EXPECT_EQ(dm->currentModel, 7);
    EXPECT_EQ(room->modelBuilds, 1);
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_TRUE(room->statusBar().soundMenu->isEnabled());
}

// Unlike choosing a model, which keeps the player in the room, the close button leaves the room
// for the office.
TEST_F(ModelSelectTest, ClosingItReturnsToTheOffice) {
    StandInRoom* room = enterRoom(kRoomMakeup);
    PopupLayer* popup = open(5, room);
    press(item(popup->window, kPopupCloseTag));
    h->step(2);
    EXPECT_TRUE(h->find<Office>(kOfficeTag));
    EXPECT_FALSE(h->find(kPopupLayerTag));
}

} // namespace

// The quest list: one bar per quest, what each bar shows by quest type, and where its go
// button leads.
#include "popup_fixture.h"

#include "engine/Menu.h"
#include "office/ModelPopup.h"
#include "office/QuestListPopup.h"
#include "office/ScrollLayer.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// Each test writes its quests into the shared store first and opens the list afterwards, because
// the bars are laid out when the popup opens. From then on kind tells the outcome: 1 is still the
// quest list, 2 the show popup and 12 the scout, all in the same popup object.
class QuestListTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        ASSERT_TRUE(enterOffice());
        // Every record is overwritten, so a bar can come only from a quest the test itself puts
        // in, whatever list the game started with.
        for (QuestRecord& q : dm->quests) q = QuestRecord{0, {}, 0, -1, 0, 6, 0, 0, 0, 0, 0};
    }
    // Returns a reference to the stored record, so a caller can still adjust it, as in quest(0,
    // ...).rewardCoins = 120. Assigning a value-initialised record first wipes what an earlier
    // case left there, a cleared mark included.
    QuestRecord& quest(int i, QuestType type, int model, int theme = 6, int slot = 0) {
        QuestRecord& q = dm->quests[i];
        q = QuestRecord{};
        q.type = static_cast<int32_t>(type);
        q.model = model;
        q.theme = theme;
        q.slot = slot;
        q.rewardCoins = 80;
        q.rewardExperience = 40;
        return q;
    }
    PopupLayer* openList() { return open(1); }
    // A bar is tagged with its quest's index, and its go button carries the same tag. That tag is
    // how QuestListGoButtonClicked learns which quest was pressed, so bar order and record order
    // must stay the same.
    Node* bar(PopupLayer* popup, int i) { return popup->scrollList->contentLayer->getChildByTag(i); }
    // Where the player sees quest i's go button (null when the bar has none).
    MenuItem* goButton(PopupLayer* popup, int i) { return item(bar(popup, i), i); }
    // The popup turned into another kind rests again after its half-second slide.
    void settle() { h->advance(0.55f); }
};

// An empty list still gets its scroll list, and the content layer is then exactly as large as the
// visible area, 424 by 205. That height is also the lower limit when there are bars.
TEST_F(QuestListTest, WithNoQuestsOnlyTheWindowItsTitleAndTheCloseButtonShow) {
    PopupLayer* popup = openList();
    ASSERT_TRUE(popup->scrollList);
    EXPECT_EQ(popup->scrollList->getPosition(), Vec2(10 + 15, 20 + 20));
    EXPECT_EQ(popup->scrollList->getContentSize(), Size(424, 205));
    EXPECT_EQ(popup->scrollList->contentLayer->getChildrenCount(), 0u);
    EXPECT_EQ(popup->scrollList->contentLayer->getContentSize(), Size(424, 205));
    EXPECT_TRUE(showsImage(popup->window, stringType(638)));
    EXPECT_TRUE(item(popup->window, kPopupCloseTag));
}

// A single quest is a case of its own: its bar stands at 170, where the general formula below
// would give 170 - 1.75 bar heights for n = 1.
TEST_F(QuestListTest, BarsStandAQuarterBarApartFromTheTop) {
    quest(0, QuestType::Makeup, 0);
    PopupLayer* popup = openList();
    ASSERT_TRUE(bar(popup, 0));
    EXPECT_EQ(bar(popup, 0)->getPosition(), Vec2(10, 170));
    EXPECT_EQ(bar(popup, 0)->getAnchorPoint(), Vec2(0, 0.5f));
    popup->closePopup();
    h->step();

    // The sizes have to rise. The loop overwrites records 0 to n - 1 but empties none, so a
    // smaller n after a larger one would still show the older quests.
    for (int n : {2, 5, 9}) {
        SCOPED_TRACE(n);
        for (int i = 0; i < n; ++i) quest(i, QuestType::Makeup, 0);
        popup = openList();
        const float h0 = bar(popup, 0)->getContentSize().height;
        for (int i = 0; i < n; ++i) {
            // One step is 1.25 bar heights. With n = 5 the first bar is 3.25 heights above 170 and
            // the fifth, four steps lower, 1.75 heights below it.
            EXPECT_FLOAT_EQ(bar(popup, i)->getPositionY(), 170 + h0 * (1.25f * float(n) - 3) - 1.25f * h0 * float(i));
        }
        // The last bar rests at the same height for each n, because the list grows upwards: the n
        // in the first bar's offset cancels against the n - 1 steps down.
        EXPECT_FLOAT_EQ(bar(popup, n - 1)->getPositionY(), 170 - 1.75f * h0);
        // The content reaches 45 above the middle of the first bar (215 against 170) but is never
        // lower than the visible 205, so a short list has nothing to scroll.
        EXPECT_FLOAT_EQ(popup->scrollList->contentLayer->getContentSize().height,
                        std::max(205.0f, 215 + h0 * (1.25f * float(n) - 3)));
        popup->closePopup();
        h->step();
    }
}

// What a bar shows by quest type: its title, its icons, the portrait and the task.
TEST_F(QuestListTest, EachQuestTypeShowsItsTitleIconsAndTask) {
    // The title and text fields are indexes for stringType, not the words themselves, so the
    // expectations follow the current language. The icons are file names, and upperBody tells
    // whether the bar carries the masked picture of the model.
    struct Case {
        QuestType type;
        int theme;
        int slot;
        int title;
        std::vector<std::string> icons;
        bool upperBody;
        int text; // for model 2
    };
    // In the show rows the text moves with the theme: a fashion show of theme 3 expects 40 + 19 +
    // 3 = 62, a theme show of theme 1 expects 60. Both show types share title 10, and both photo
    // types share title 12 and the camera icon.
    const Case cases[] = {
        {QuestType::ModelHire, 6, 0, 8, {}, true, 16 + 40},
        {QuestType::ModelSelection, 6, 0, 9, {}, true, 17 + 40},
        {QuestType::Makeup, 6, 0, 11, {"pop_questlist_makeup.png"}, true, 15},
        {QuestType::FashionShow, 3, 0, 10, {"pop_questlist_punk.png"}, true, 40 + 19 + 3},
        {QuestType::ThemeShow, 1, 0, 10, {"pop_questlist_jeans.png"}, true, 40 + 19 + 1},
        {QuestType::PhotoShoot, 6, 0, 12, {"pop_questlist_camera.png"}, true, 18 + 40},
        {QuestType::SpecialPhotoShoot, 6, 0, 12, {"pop_questlist_camera.png"}, true, 18 + 40},
        {QuestType::FrameChange, 6, 0, 14, {"pop_questlist_frame.png"}, false, 496},
        {QuestType::ItemShow, 2, 3, 13, {"pop_questlist_hip.png", "pop_quest_item_sunglasses.png"}, false, 40 + 24},
        {QuestType::ItemShow, 4, 7, 13, {"pop_questlist_wedding.png", "pop_quest_item_bouquet.png"}, false, 40 + 34},
        {QuestType::ItemShow, 1, 5, 13, {"pop_questlist_jeans.png", "pop_quest_item_jewel.png"}, false, 40 + 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " slot " << c.slot);
        quest(0, c.type, 2, c.theme, c.slot).rewardCoins = 120;
        PopupLayer* popup = openList();
        Node* b = bar(popup, 0);
        ASSERT_TRUE(b);
        EXPECT_TRUE(showsImage(b, "pop_questlist_light.png"));
        EXPECT_TRUE(showsImage(b, stringType(c.title)));
        for (const std::string& icon : c.icons) EXPECT_TRUE(showsImage(b, icon)) << icon;
        EXPECT_EQ(texts(b), (std::vector<std::string>{stringType(c.text)}));
        // The masked upper body is a picture of the model at a third of her size.
        bool upperBody = false;
        // The body is recognised by its z-order of 1000 and its scale of 0.35 instead of an image
        // name. If the popup changes either value, this search has to change with it.
        for (const auto& child : b->getChildren()) {
            if (child->getZOrder() == 1000 && child->getScale() == 0.35f) upperBody = true;
        }
        EXPECT_EQ(upperBody, c.upperBody);
        // An item show has the small portrait in place of the upper body. A frame change has
        // neither, as its quest is about no model.
        EXPECT_EQ(showsImage(b, "pop_model_sub_2_c.png"), c.type == QuestType::ItemShow);
        ASSERT_TRUE(goButton(popup, 0));
        EXPECT_EQ(goButton(popup, 0)->getPosition(), Vec2(373, 31));
        popup->closePopup();
        h->step();
    }
}

TEST_F(QuestListTest, RewardNumbersAndTheClearedMark) {
    quest(0, QuestType::Makeup, 0).rewardCoins = 120;
    quest(1, QuestType::Makeup, 0).cleared = 1;
    PopupLayer* popup = openList();
    Node* box = nullptr;
    // The reward box is found through its texture: the cache hands out the same texture object for
    // the same file, so comparing pointers is enough.
    for (const auto& child : bar(popup, 0)->getChildren()) {
        auto* s = dynamic_cast<Sprite*>(child.get());
        if (s && s->getTexture() == TextureCache::getInstance()->addImage("pop_questlist_bar_rewardbg.png")) box = s;
    }
    ASSERT_TRUE(box);
    std::vector<std::pair<std::string, Vec2>> digits;
    // Each digit is a label of its own, added from the units upwards and 8.5 further left each
    // time. The expected list depends on that child order, so 120 reads 0, 2, 1.
    for (const auto& child : box->getChildren()) {
        if (auto* label = dynamic_cast<LabelAtlas*>(child.get()))
            digits.emplace_back(label->getString(), label->getPosition());
    }
    const float w = box->getContentSize().width / 2;
    const float y = box->getContentSize().height / 2;
    // Coins 120 (three digits: the units 8 further right), then experience 40.
    EXPECT_EQ(digits, (std::vector<std::pair<std::string, Vec2>>{{"0", {w + 63, y}},
                                                                 {"2", {w + 63 - 8.5f, y}},
                                                                 {"1", {w + 63 - 17, y}},
                                                                 {"0", {w + 12, y}},
                                                                 {"4", {w + 12 - 8.5f, y}}}));
    EXPECT_TRUE(showsImage(bar(popup, 1), "pop_questlist_namebar_complete.png"));
    EXPECT_FALSE(goButton(popup, 1));
}

// Opening the list writes to the store. The current theme becomes that of the last fashion show,
// here 3 and then 1, while the item show of theme 3 behind it does not count. An item show with
// slot 0 is rewritten to theme 0 and slot 5; one with slot 6 keeps its values.
TEST_F(QuestListTest, BuildingTheListKeepsItsTwoSideEffects) {
    quest(0, QuestType::FashionShow, 0, 3);
    quest(1, QuestType::ItemShow, 0, 2, 0);
    quest(2, QuestType::FashionShow, 0, 1);
    quest(3, QuestType::ItemShow, 0, 3, 6);
    dm->currentTheme = 4;
    openList();
    EXPECT_EQ(dm->currentTheme, 1);
    EXPECT_EQ(dm->quests[1].theme, 0);
    EXPECT_EQ(dm->quests[1].slot, 5);
    EXPECT_EQ(dm->quests[3].theme, 3);
    EXPECT_EQ(dm->quests[3].slot, 6);
}

TEST_F(QuestListTest, AHireQuestOpensTheScoutAtHerCard) {
    // The hire quest stands second, so the index stored in selectedQuest (1) can be told from a
    // default of 0 and from the model number 7.
    quest(0, QuestType::Makeup, 0);
    quest(1, QuestType::ModelHire, 7);
    PopupLayer* popup = openList();
    recorder->clearCalls();
    press(goButton(popup, 1));
    EXPECT_EQ(popup->kind, 12);
    EXPECT_EQ(h->find(kPopupLayerTag), popup);
    EXPECT_EQ(dm->selectedQuest, 1);
    EXPECT_EQ(dm->questModel, 7);
    EXPECT_EQ(dm->restoreQuestListPage, 0);
    EXPECT_EQ(dm->attendFromPopup, 0);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    ASSERT_TRUE(popup->scrollList);
    // Scout cards are 128 wide, so model 7 is reached by moving the content 896 to the left.
    EXPECT_EQ(popup->scrollList->getContentLayerPosition(), Vec2(-128 * 7, 0));
    // It rises into view.
    EXPECT_EQ(popup->getPosition(), Vec2(0, -100));
    settle();
    EXPECT_EQ(popup->getPosition(), Vec2(0, 0));
    // The popup was turned into the scout instead of being closed and opened again, so the open
    // flag has to stay set throughout.
    EXPECT_EQ(dm->popupOpen, 1);
    popup->closePopup();
    h->step();

    // Past model 19, who has no card, her card is one further left.
    quest(1, QuestType::ModelHire, 21);
    popup = openList();
    press(goButton(popup, 1));
    EXPECT_EQ(popup->scrollList->getContentLayerPosition(), Vec2(-128 * 20, 0));
    EXPECT_EQ(popup->cards[21]->getPositionX(), 128 * 20 + 5);
}

TEST_F(QuestListTest, AShowQuestOfTheCurrentModelOpensTheShowPopup) {
    struct Case {
        QuestType type;
        int32_t showKind;
    };
    // Only the three show types set showKind. The 9 written before each press is no show kind of
    // this table, so finding it again proves that makeup and photo quests leave the field alone.
    for (const Case& c : {Case{QuestType::FashionShow, 1}, Case{QuestType::ThemeShow, 2}, Case{QuestType::ItemShow, 3},
                          Case{QuestType::Makeup, 9}, Case{QuestType::PhotoShoot, 9}}) {
        SCOPED_TRACE(int(c.type));
        quest(0, c.type, 4, 2, 5);
        dm->currentModel = 4;
        dm->showKind = 9;
        dm->attendFromPopup = 0;
        PopupLayer* popup = openList();
        press(goButton(popup, 0));
        EXPECT_EQ(popup->kind, 2);
        EXPECT_EQ(dm->showKind, c.showKind);
        EXPECT_EQ(dm->attendFromPopup, 1);
        // The carousel shows the quest's theme; a photo shoot's theme becomes couture first.
        EXPECT_EQ(dm->currentTheme, c.type == QuestType::PhotoShoot ? 0 : 2);
        popup->closePopup();
        h->step();
    }
}

// The current model is 2 while the quests want 5 and 6, so a go button cannot lead straight to the
// show. The list stays open with a notice, and errorShown keeps a second press from adding another
// one.
TEST_F(QuestListTest, TheWrongModelIsToldOncePerPopupAndLedToTheScout) {
    quest(0, QuestType::FashionShow, 5, 3);
    quest(1, QuestType::Makeup, 6);
    dm->currentModel = 2;
    dm->currentTheme = 0;
    PopupLayer* popup = openList();
    recorder->clearCalls();
    press(goButton(popup, 0));
    EXPECT_EQ(popup->kind, 1);
    EXPECT_EQ(popup->errorShown, 1);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"alert.mp3", "button_2.ogg"}));
    EXPECT_EQ(dm->currentTheme, 3);
    EXPECT_EQ(dm->questModel, 5);
    EXPECT_EQ(dm->restoreQuestListPage, 1);
    EXPECT_EQ(texts(popup).back(), stringType(518));
    MenuItem* ok = item(popup->closeMenu, kPopupOkTag);
    ASSERT_TRUE(ok);
    EXPECT_EQ(popup->closeMenu->getParent()->getZOrder(), 1005);

    // A second go, even on another quest, shows nothing new.
    recorder->clearCalls();
    press(goButton(popup, 1));
    // The second press is silent but still moves questModel from 5 to 6. OK therefore leads to the
    // quest pressed last, and the scout opens at -128 * 6 = -768.
    EXPECT_EQ(dm->questModel, 6);
    EXPECT_TRUE(recorder->playedEffects().empty());
    size_t notices = 0;
    for (const std::string& t : texts(popup)) notices += t == stringType(518) ? 1 : 0;
    EXPECT_EQ(notices, 1u);

    // OK leads to the scout at the quest's model, on the way to a show.
    press(ok);
    EXPECT_EQ(popup->kind, 12);
    // This flag separates the two ways into the scout: it is 1 here, where a show is to follow,
    // and 0 after a hire quest's go button.
    EXPECT_EQ(dm->attendFromPopup, 1);
    EXPECT_EQ(popup->scrollList->getContentLayerPosition(), Vec2(-128 * 6, 0));
}

TEST_F(QuestListTest, AFrameQuestLeavesForThePhotoFrames) {
    quest(0, QuestType::FrameChange, -1);
    PopupLayer* popup = openList();
    recorder->clearCalls();
    // Clears any scene opening noted earlier, so what takeOpened returns below comes from this
    // press alone.
    harness::forgetOpened();
    press(goButton(popup, 0));
    EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(SceneId::PhotoFrames));
    EXPECT_FALSE(h->find(kPopupLayerTag));
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
}

TEST_F(QuestListTest, GoButtonsWaitForTheRewardAndIgnoreClearedQuests) {
    quest(0, QuestType::ModelHire, 3).cleared = 1;
    quest(1, QuestType::ModelHire, 4);
    // 9 is the index of no quest in this list. It must survive the direct call for the cleared
    // quest, which shows that the handler returns before it selects anything.
    dm->selectedQuest = 9;
    PopupLayer* popup = openList();
    dm->rewardOpen = 1;
    press(goButton(popup, 1));
    EXPECT_EQ(popup->kind, 1);
    dm->rewardOpen = 0;
    // The tutorial's way of pressing: a plain item with the quest's index as its tag.
    RefPtr<MenuItem> cleared = makeRef<MenuItem>();
    cleared->setTag(0);
    popup->QuestListGoButtonClicked(cleared);
    EXPECT_EQ(popup->kind, 1);
    EXPECT_EQ(dm->selectedQuest, 9);
    press(goButton(popup, 1));
    EXPECT_EQ(popup->kind, 12);
    EXPECT_EQ(dm->selectedQuest, 1);
}

// In the tutorial the go buttons take no touches; the tutorial presses the first itself, and
// a hire quest's go does nothing then.
TEST_F(QuestListTest, InTheTutorialOnlyTheFirstGoButtonWorks) {
    dm->tutorialActive = 1;
    quest(0, QuestType::Makeup, 0);
    quest(1, QuestType::Makeup, 0);
    dm->currentModel = 0;
    PopupLayer* popup = openList();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(goButton(popup, i));
        // The buttons are visible, but their menus are disabled, so a simulated touch would not
        // get through. That is why this test calls the handler directly with plain items.
        EXPECT_FALSE(dynamic_cast<Menu*>(goButton(popup, i)->getParent())->isEnabled());
    }
    RefPtr<MenuItem> second = makeRef<MenuItem>();
    second->setTag(1);
    popup->QuestListGoButtonClicked(second);
    EXPECT_EQ(popup->kind, 1);
    RefPtr<MenuItem> first = makeRef<MenuItem>();
    first->setTag(0);
    popup->QuestListGoButtonClicked(first);
    EXPECT_EQ(popup->kind, 2);
    popup->closePopup();
    h->step();

    quest(0, QuestType::ModelHire, 3);
    popup = openList();
    popup->QuestListGoButtonClicked(first);
    EXPECT_EQ(popup->kind, 1);
    // The record is replaced while the list is open. The next call acts on the new type, so the
    // handler reads the store when pressed and not what the bar was built from.
    quest(0, QuestType::ModelSelection, 3);
    popup->QuestListGoButtonClicked(first);
    EXPECT_EQ(popup->kind, 12);
}

// The picture is drawn with GL, so without it the test fails at once instead of skipping. Models
// 12 and 18 come back at 228 by 768, model 3 at 260 by 780, and for model 3 the variant only
// shifts x from 35 to 30. Model -1, which frame quests carry, yields no sprite.
TEST_F(QuestListTest, UpperBodiesAreMaskedExceptForTwoModels) {
    ASSERT_TRUE(h->hasGL());
    struct Case {
        int model;
        int variant;
        Vec2 at;
        Size size;
    };
    for (const Case& c : {Case{3, 0, {35, -70}, {260, 780}}, Case{3, 1, {30, -70}, {260, 780}},
                          Case{12, 1, {30, -71.5f}, {228, 768}}, Case{18, 0, {35, -71.5f}, {228, 768}}}) {
        SCOPED_TRACE(c.model);
        RefPtr<Sprite> body = PopupLayer::createModelUpperBody(c.model, c.variant);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->getPosition(), c.at);
        EXPECT_FLOAT_EQ(body->getScale(), 0.35f);
        EXPECT_EQ(body->getContentSize(), c.size);
    }
    EXPECT_FALSE(PopupLayer::createModelUpperBody(-1, 0));
}

} // namespace

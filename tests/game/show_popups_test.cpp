// The show popup's attend button and the theme select of a free fitting.
#include "popup_fixture.h"

#include "office/ScrollLayer.h"

using namespace engine;

namespace {

class ShowPopupTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        ASSERT_TRUE(enterOffice());
    }
    void setQuest(int i, QuestType type, int model, int theme, bool cleared = false) {
        QuestRecord& q = dm->quests[i];
        q = QuestRecord{};
        q.type = static_cast<int32_t>(type);
        q.model = model;
        q.theme = theme;
        q.cleared = cleared ? 1 : 0;
    }
};

// Attend looks for the first open quest of the current model in the shown theme, among the
// quests before the first cleared one, and takes its kind of show.
TEST_F(ShowPopupTest, AttendTakesTheShowKindOfTheMatchingOpenQuest) {
    struct Case {
        int32_t model;
        int32_t theme;
        int32_t showKind;
    };
    const Case cases[] = {
        {0, 1, 1}, // fashion show
        {0, 2, 2}, // theme show
        {0, 3, 3}, // item show
        {0, 0, 1}, // photo shoot
        {0, 4, 7}, // only behind the cleared quest: nothing found
        {5, 1, 7}, // another model: nothing found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.model << "/" << c.theme);
        enterOffice();
        setQuest(0, QuestType::FashionShow, 0, 1);
        setQuest(1, QuestType::ThemeShow, 0, 2);
        setQuest(2, QuestType::ItemShow, 0, 3);
        setQuest(3, QuestType::PhotoShoot, 0, 0);
        setQuest(4, QuestType::FashionShow, 0, 4, true);
        setQuest(5, QuestType::ThemeShow, 0, 4);
        setQuest(6, QuestType::None, -1, 6);
        dm->selectedQuest = 0;
        dm->currentModel = c.model;
        dm->showKind = 7;
        dm->fittingMode = 1;
        dm->standardLook = 1;
        PopupLayer* popup = open(2);
        dm->currentTheme = c.theme;
        recorder->clearCalls();
        harness::forgetOpened();
        h->tap({240, 52.5f});
        EXPECT_EQ(harness::takeOpened(), sceneDestination(kMakeupRoomTag, "makeup room"));
        EXPECT_EQ(dm->showKind, c.showKind);
        EXPECT_EQ(dm->fittingMode, 0);
        EXPECT_EQ(dm->standardLook, 0);
        EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
        (void)popup;
        // The makeup room cross-fades in.
        h->advance(0.6f);
        EXPECT_TRUE(h->find(kMakeupRoomTag));
    }
}

TEST_F(ShowPopupTest, InTheTutorialTheAttendButtonTakesNoTouch) {
    dm->tutorialActive = 1;
    open(2);
    harness::forgetOpened();
    h->tap({240, 52.5f});
    EXPECT_FALSE(SceneFactory::lastRequest());
}

class ThemeSelectTest : public PopupFixture {};

TEST_F(ThemeSelectTest, ListsTheFiveThemesOnCards) {
    StandInRoom* room = enterRoom(kRoomHair);
    PopupLayer* popup = open(4, room);
    ScrollLayer* list = popup->scrollList;
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getPosition(), Vec2(5 + 27, 12.5f + 33));
    EXPECT_EQ(list->getContentSize(), Size(424, 200));
    EXPECT_EQ(list->contentLayer->getContentSize(), Size(128 * 5 + 5, 200));
    ASSERT_EQ(list->contentLayer->getChildrenCount(), 5u);
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(t);
        Node* card = list->contentLayer->getChildByTag(t);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->getPosition(), Vec2(128.0f * float(t) + 5, 0));
        EXPECT_TRUE(showsImage(card, "pop_theme_" + std::to_string(t) + "_sub.png"));
        ASSERT_TRUE(item(card, t));
        EXPECT_EQ(item(card, t)->getPosition(), Vec2(61.5f, 25.5f));
    }
}

TEST_F(ThemeSelectTest, ChoosingAThemeRebuildsTheRoomsPicker) {
    for (int roomId : {kRoomHair, kRoomDress}) {
        SCOPED_TRACE(roomId);
        StandInRoom* room = enterRoom(roomId);
        dm->currentTheme = 0;
        PopupLayer* popup = open(4, room);
        Node* card3 = popup->scrollList->contentLayer->getChildByTag(3);
        // The fourth card's button lies beyond the list's right edge: it cannot be pressed there.
        press(item(card3, 3));
        EXPECT_EQ(dm->currentTheme, 0);
        EXPECT_EQ(room->pickerBuilds, 0);
        press(item(popup->scrollList->contentLayer->getChildByTag(2), 2));
        EXPECT_EQ(dm->currentTheme, 2);
        EXPECT_EQ(room->pickerBuilds, 1);
        EXPECT_FALSE(h->find(kPopupLayerTag));
        EXPECT_EQ(dm->popupOpen, 0);

        // Closing builds the picker again as well, in the theme it had.
        popup = open(4, room);
        press(item(popup->window, kPopupCloseTag));
        EXPECT_EQ(room->pickerBuilds, 2);
        EXPECT_EQ(dm->currentTheme, 2);
        EXPECT_FALSE(h->find(kPopupLayerTag));
    }

    // Elsewhere closing only closes.
    StandInRoom* makeup = enterRoom(kRoomMakeup);
    PopupLayer* popup = open(4, makeup);
    press(item(popup->window, kPopupCloseTag));
    EXPECT_EQ(makeup->pickerBuilds, 0);
    EXPECT_FALSE(h->find(kPopupLayerTag));
}

} // namespace

// The dragged lists of the popups and the show popup's theme carousel: how far the content
// follows the finger, how it coasts and springs back frame by frame, what it clips, and how a
// swipe or an arrow turns the carousel.
#include "popup_fixture.h"

#include <cmath>

#include "engine/RenderQueue.h"
#include "office/ClipingLayer.h"
#include "office/ScrollLayer.h"
#include "office/ShowPopup.h"

using namespace engine;

namespace {

class SwipeListTest : public PopupFixture {
protected:
    // A list over `rect` on the running scene, with content of `size`.
    ScrollLayer* list(Rect rect, int type, Size size) {
        RefPtr<ScrollLayer> l = ScrollLayer::scrollViewWithRect(rect, type);
        EXPECT_TRUE(l);
        l->setContentLayerSize(size);
        h->scene()->addChild(l);
        h->step();
        return l.get();
    }
    // A drag by `delta` in `steps` moves a frame apart, starting at `from`, then the release.
    void drag(ScrollLayer* l, Vec2 from, Vec2 delta, int steps, bool release = true) {
        l->touchBegan(from);
        Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            const Vec2 next = at + delta * (1.0f / float(steps));
            l->touchMoved(next, at);
            at = next;
            h->step();
        }
        if (release) l->touchEnded(at);
    }
};

// Content 600 high in a list 200 high: at rest its top is at the list's top (y 200).
TEST_F(SwipeListTest, AVerticalListSpringsBackBySixthsAndStopsExactlyAtItsEnd) {
    struct Case {
        const char* what;
        float pull; // a drag downwards is negative
        float rest; // where the content's anchor (its top) comes to rest
    };
    for (const Case& c :
         {Case{"pulled down past the first row", -60, 200}, Case{"pushed up past the last", 460, 600}}) {
        SCOPED_TRACE(c.what);
        ScrollLayer* l = list(Rect(20, 30, 100, 200), 1, {100, 600});
        EXPECT_EQ(l->contentLayer->getPosition(), Vec2(50, 200));
        drag(l, {60, 100}, {0, c.pull}, 6);
        float y = l->getContentLayerPosition().y;
        EXPECT_NE(y, c.rest);
        int frames = 0;
        while (std::fabs(c.rest - y) >= 0.5f && frames < 200) {
            h->step();
            const float now = l->getContentLayerPosition().y;
            EXPECT_NEAR(now - y, (c.rest - y) / 6, 1e-3f) << "frame " << frames;
            y = now;
            ++frames;
        }
        EXPECT_GT(frames, 5);
        h->step();
        EXPECT_EQ(l->getContentLayerPosition().y, c.rest);
        EXPECT_EQ(l->velocityY, 0);
        EXPECT_EQ(l->bounceState, 0);
        h->step(5);
        EXPECT_EQ(l->getContentLayerPosition().y, c.rest);
        l->removeFromParent(true);
    }
}

// Let go in the middle of a long list, the content coasts on half its last movement per frame,
// losing 4 % a frame in a vertical list and 5 % in a horizontal one.
TEST_F(SwipeListTest, ReleasedListsCoastWithTheirOwnFriction) {
    struct Case {
        int type;
        Vec2 delta;
        float keep;
    };
    for (const Case& c : {Case{1, {0, 60}, 0.96f}, Case{0, {-60, 0}, 0.95f}}) {
        SCOPED_TRACE(c.type);
        ScrollLayer* l = list(Rect(20, 30, 200, 200), c.type, {2000, 2000});
        if (c.type == 0) l->contentLayer->setPosition(-800, 0);
        if (c.type == 1) l->contentLayer->setPositionY(1000);
        h->step();
        // Six moves of 10 points, one a frame: the last frame moved 10, so the list coasts at 5.
        drag(l, {100, 100}, c.delta, 6);
        auto at = [&] { return c.type == 1 ? l->getContentLayerPosition().y : l->getContentLayerPosition().x; };
        float before = at();
        float expected = 5 * (c.type == 1 ? 1.0f : -1.0f);
        for (int frame = 0; frame < 8; ++frame) {
            h->step();
            expected *= c.keep;
            EXPECT_NEAR(at() - before, expected, 1e-3f) << "frame " << frame;
            before = at();
        }
        l->removeFromParent(true);
    }
}

// Past an end the content follows at a third of the finger's way; the other axis never moves.
TEST_F(SwipeListTest, PastAnEndTheContentFollowsAThirdOfTheWay) {
    ScrollLayer* v = list(Rect(20, 30, 100, 200), 1, {100, 600});
    drag(v, {60, 100}, {15, -30}, 1, false);
    EXPECT_EQ(v->getContentLayerPosition(), Vec2(50, 170)); // from the top: fully, not yet past
    v->touchMoved({75, 40}, {75, 70});
    EXPECT_EQ(v->getContentLayerPosition(), Vec2(50, 160));
    EXPECT_TRUE(v->touchEnded({75, 40}));

    ScrollLayer* hz = list(Rect(20, 30, 200, 100), 0, {600, 100});
    drag(hz, {60, 60}, {30, 20}, 1, false);
    EXPECT_EQ(hz->getContentLayerPosition(), Vec2(30, 0)); // already past the start after this move
    hz->touchMoved({120, 80}, {90, 80});
    EXPECT_EQ(hz->getContentLayerPosition(), Vec2(40, 0));
    hz->touchMoved({120.5f, 80}, {120, 80});
    EXPECT_FALSE(hz->touchEnded({120.5f, 80})) << "the last move was not more than a point";
}

// A list shorter than its window cannot be moved away for good, in any direction.
TEST_F(SwipeListTest, AShortListAlwaysComesBackToItsStart) {
    for (float dx : {-80.0f, 80.0f}) {
        ScrollLayer* l = list(Rect(20, 30, 300, 200), 0, {150, 100});
        EXPECT_EQ(l->contentLayer->getContentSize(), Size(300, 200));
        drag(l, {100, 100}, {dx, 0}, 4);
        h->advance(1.5f);
        EXPECT_EQ(l->getContentLayerPosition(), Vec2(0, 0));
        l->removeFromParent(true);
    }
    for (float dy : {-80.0f, 80.0f}) {
        ScrollLayer* l = list(Rect(20, 30, 300, 200), 1, {300, 50});
        drag(l, {100, 100}, {0, dy}, 4);
        h->advance(1.5f);
        EXPECT_EQ(l->getContentLayerPosition(), Vec2(150, 200));
        l->removeFromParent(true);
    }
}

TEST_F(SwipeListTest, ATouchThatBeginsOutsideTheContentDoesNotMoveIt) {
    ScrollLayer* l = list(Rect(20, 30, 100, 200), 0, {400, 200});
    EXPECT_TRUE(l->getIsTouchInContentLayer({21, 31}));
    EXPECT_FALSE(l->getIsTouchInContentLayer({19, 100}));
    EXPECT_FALSE(l->getIsTouchInContentLayer({60, 29}));
    drag(l, {10, 100}, {-50, 0}, 5);
    EXPECT_FALSE(l->dragging);
    EXPECT_EQ(l->getContentLayerPosition(), Vec2(0, 0));
}

// The list draws inside its rectangle only, wherever its popup stands.
TEST_F(SwipeListTest, ListsClipToTheirWindowAndMoveWithThePopup) {
    enterOffice();
    PopupLayer* popup = open(1);
    popup->setPosition(0, -100);
    h->step();
    const Rect expected(25, 40 - 100, 424, 205);
    EXPECT_EQ(popup->scrollList->worldClipRect(), expected);
    bool found = false;
    for (const RenderCommand& cmd : Director::getInstance()->getRenderQueue().commands()) {
        if (cmd.type == CommandType::PushScissor && cmd.rect == expected) found = true;
    }
    EXPECT_TRUE(found);
}

// The popup routes a finger on its list to the list; the scene below hears nothing.
TEST_F(SwipeListTest, APopupDragsItsListWithTheFinger) {
    enterOffice();
    PopupLayer* popup = open(12);
    ScrollLayer* l = popup->scrollList;
    ASSERT_TRUE(l);
    EXPECT_EQ(l->getPosition(), Vec2(10 + 145, 20 + 23));
    h->drag({400, 150}, {250, 150}, 0.3f);
    EXPECT_LT(l->getContentLayerPosition().x, -100);
    // A drag that starts beside the list leaves it.
    const float x = l->getContentLayerPosition().x;
    h->advance(2);
    const float rest = l->getContentLayerPosition().x;
    EXPECT_LE(rest, x);
    // What is left of the coast is a fraction of a point.
    h->drag({60, 150}, {20, 150}, 0.3f);
    h->advance(1);
    EXPECT_NEAR(l->getContentLayerPosition().x, rest, 0.5f);
    // Nothing moves while the purchase popup is up.
    dm->purchasePopupOpen = 1;
    h->drag({400, 150}, {250, 150}, 0.3f);
    h->advance(1);
    EXPECT_NEAR(l->getContentLayerPosition().x, rest, 0.5f);
    dm->purchasePopupOpen = 0;
}

class CarouselTest : public SwipeListTest {
protected:
    void SetUp() override {
        SwipeListTest::SetUp();
        ASSERT_TRUE(enterOffice());
    }
    ClipingLayer* carousel() { return h->find<ClipingLayer>(kCarouselTag); }
    Sprite* middleCard() {
        Sprite* top = nullptr;
        for (Sprite* card : carousel()->cards) {
            if (card && card->getZOrder() == 1) top = card;
        }
        return top;
    }
};

TEST_F(CarouselTest, OpensOnTheThemeOfTheSelectedQuest) {
    struct Case {
        int32_t questTheme;
        int shown;
    };
    for (const Case& c : {Case{3, 3}, Case{6, 0}, Case{4, 4}}) {
        SCOPED_TRACE(c.questTheme);
        dm->selectedQuest = 2;
        dm->quests[2].theme = c.questTheme;
        dm->currentTheme = 1;
        PopupLayer* popup = open(2);
        EXPECT_EQ(dm->currentTheme, c.shown);
        ClipingLayer* layer = carousel();
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getParent(), popup);
        EXPECT_EQ(layer->clip->getClipRect(), Rect(240 - 112.5f, 160 - 161.5f, 226, 261));
        EXPECT_EQ(middleCard(), layer->cards[c.shown]);
        EXPECT_EQ(layer->cards[c.shown]->getPosition(), Vec2(240.5f, 179));
        // The others wait to the right in turn.
        for (int i = 1; i < 5; ++i) {
            const float waits[] = {0, 223.5f, 446.5f, 669.5f, 892.5f};
            EXPECT_EQ(layer->cards[(c.shown + i) % 5]->getPositionX(), 240 + waits[i]);
        }
        ASSERT_TRUE(popup->themeHighlight);
        EXPECT_EQ(popup->themeHighlight->getPosition(), ShowPopup::dotPosition(c.shown, false));
        popup->closePopup();
        h->step();
    }
    EXPECT_EQ(ShowPopup::dotPosition(0, false), Vec2(208, 96));
    EXPECT_EQ(ShowPopup::dotPosition(4, false), Vec2(272, 96));
    EXPECT_EQ(ShowPopup::dotPosition(4, true), Vec2(271.5f, 96));
}

TEST_F(CarouselTest, ArrowsCycleThroughAllFiveThemesAndWrapAround) {
    dm->selectedQuest = 0;
    dm->quests[0].theme = 0;
    PopupLayer* popup = open(2);
    h->advance(0.5f);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        recorder->clearCalls();
        carousel()->RightCursor();
        seen.push_back(dm->currentTheme);
        EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
        EXPECT_EQ(popup->themeHighlight->getPosition(), ShowPopup::dotPosition(dm->currentTheme, true));
        // The card enters from the right and stops in the middle after 0.4 s.
        Sprite* card = carousel()->cards[dm->currentTheme];
        EXPECT_EQ(middleCard(), card);
        h->step();
        EXPECT_GT(card->getPositionX(), 240.5f);
        h->advance(0.4f);
        EXPECT_EQ(card->getPosition(), Vec2(240.5f, 179));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
    carousel()->LeftCursor();
    EXPECT_EQ(dm->currentTheme, 4);
    Sprite* card = carousel()->cards[4];
    h->step();
    EXPECT_LT(card->getPositionX(), 240.5f);
    EXPECT_GT(card->getPositionX(), 240 - 222.5f);

    // The arrows on the screen turn it too.
    h->advance(0.5f);
    h->tap({320, 180});
    EXPECT_EQ(dm->currentTheme, 0);
    h->tap({160, 180});
    EXPECT_EQ(dm->currentTheme, 4);
    // Closing keeps the theme last shown.
    popup->closePopup();
    EXPECT_EQ(dm->currentTheme, 4);
}

TEST_F(CarouselTest, OneSwipeMovesOnePage) {
    dm->selectedQuest = 0;
    dm->quests[0].theme = 2;
    open(2);
    h->advance(0.5f);
    h->drag({300, 200}, {180, 200}, 0.3f); // a long, fast swipe to the left
    EXPECT_EQ(dm->currentTheme, 3);
    h->advance(0.5f);
    h->drag({200, 200}, {340, 205}, 0.2f);
    EXPECT_EQ(dm->currentTheme, 2);
    // A swipe that starts outside the card's area turns nothing.
    h->drag({120, 200}, {60, 200}, 0.2f);
    EXPECT_EQ(dm->currentTheme, 2);
}

TEST_F(CarouselTest, InTheTutorialTheCarouselTakesNoTouches) {
    dm->tutorialActive = 1;
    dm->selectedQuest = 0;
    dm->quests[0].theme = 1;
    open(2);
    h->advance(0.5f);
    EXPECT_FALSE(carousel()->isTouchEnabled());
    h->tap({320, 180});
    h->drag({300, 200}, {180, 200}, 0.3f);
    EXPECT_EQ(dm->currentTheme, 1);
}

} // namespace

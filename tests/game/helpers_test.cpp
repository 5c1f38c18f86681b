/*
 * Exercises the free helper functions that draw numbers, prices and selection frames onto sprites,
 * test touches, build actions and particles, and recolour or mask pictures. Number tests draw on a
 * pictureless box, then read the child labels back through digits() or labelCount(), often drawing
 * twice on the same box to show that the old digits go. Action and particle tests put nodes on the
 * booted scene and advance its clock. The two pixel tests paint small textures, render one step
 * over a plain backdrop and read single points back, so they need GL.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "scene_test_app.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

// A sprite of a given size in points, with no picture: the number functions only look at
// its bounding box.
RefPtr<Sprite> box(float w, float h) {
    RefPtr<Sprite> s = Sprite::create();
    s->setContentSize({w, h});
    return s;
}

// Digit labels of `parent` by tag: what each shows and where.
struct Digit {
    std::string text;
    Vec2 position;
    int z;
};
// Takes a snapshot by value, so it has to be called again after each redraw. Children that are not
// LabelAtlas are skipped, and of two labels sharing a tag only the later one is kept; labelCount()
// is the check for leftovers.
std::map<int, Digit> digits(Node* parent) {
    std::map<int, Digit> out;
    for (const auto& child : parent->getChildren()) {
        if (auto* label = dynamic_cast<LabelAtlas*>(child.get())) {
            out[label->getTag()] = {label->getString(), label->getPosition(), label->getZOrder()};
        }
    }
    return out;
}

// Counts every label whatever its tag, so a stale digit under a reused tag still shows up here
// although digits() would fold it away.
size_t labelCount(Node* parent) {
    size_t n = 0;
    for (const auto& child : parent->getChildren()) {
        n += dynamic_cast<LabelAtlas*>(child.get()) != nullptr;
    }
    return n;
}

// A texture of w x h pixels whose pixel (x, y from the top) is fn(x, y), straight alpha.
template <typename Fn> RefPtr<Texture> paint(int w, int h, Fn fn) {
    Image image;
    image.initWithPixelFunction(w, h, false, fn);
    return Texture::createWithImage(image);
}

class HelpersTest : public ::testing::Test {
protected:
    void SetUp() override { h = bootScene(); }
    // The test body has returned by now, so the sprites and other RefPtr locals it held are
    // released before the app goes down.
    void TearDown() override { h.reset(); }
    std::unique_ptr<harness::AppHarness> h;
};

} // namespace

TEST(IntegerLength, CountsDecimalDigitsIgnoringTheSign) {
    // Zero still takes one digit. INT_MIN is the awkward case: its magnitude, 2147483648, does not
    // fit in an int, so simply negating the value first would overflow.
    const std::pair<int, int> cases[] = {{0, 1},    {7, 1},      {9, 1},       {10, 2},       {-45, 2},     {999, 3},
                                         {1000, 4}, {999999, 6}, {1000000, 7}, {INT_MAX, 10}, {INT_MIN, 10}};
    for (auto [value, length] : cases) {
        EXPECT_EQ(integerLength(value), length) << value;
    }
}

TEST_F(HelpersTest, NumberSettingCentresDigitsAndReplacesTheOldOnes) {
    RefPtr<Sprite> counter = box(60, 22);
    const float half = 30;

    NumberSetting(7, counter);
    auto d = digits(counter);
    // The size is asserted before any lookup because operator[] on the map inserts an empty Digit
    // for a missing tag, which would change the count.
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[147].text, "7");
    EXPECT_EQ(d[147].position, Vec2(half, 10));

    NumberSetting(120, counter);
    d = digits(counter);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[147].text, "0");
    EXPECT_EQ(d[148].text, "2");
    EXPECT_EQ(d[149].text, "1");
    // Tags climb from the ones digit at 147 while positions step 8.5 to the left. Three digits
    // start 5 right of the middle, giving +5, -3.5 and -12; one or two digits start at the middle
    // itself.
    EXPECT_FLOAT_EQ(d[147].position.x, half + 5);
    EXPECT_FLOAT_EQ(d[148].position.x, half - 3.5f);
    EXPECT_FLOAT_EQ(d[149].position.x, half - 12);

    NumberSetting(95, counter);
    d = digits(counter);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[147].text, "5");
    EXPECT_EQ(d[148].text, "9");
    EXPECT_FLOAT_EQ(d[147].position.x, half);
    EXPECT_FLOAT_EQ(d[148].position.x, half - 8.5f);

    // Six digits shift by 20; a longer number keeps shifting and is still cleared next time.
    NumberSetting(654321, counter);
    d = digits(counter);
    ASSERT_EQ(d.size(), 6u);
    EXPECT_FLOAT_EQ(d[147].position.x, half + 20);
    EXPECT_EQ(d[152].text, "6");
    NumberSetting(12345678, counter);
    // Exactly eight labels means the six from 654321 were removed first; otherwise there would be
    // fourteen.
    EXPECT_EQ(labelCount(counter), 8u);
    NumberSetting(3, counter);
    EXPECT_EQ(labelCount(counter), 1u);

    // Other children of the counter are left alone.
    RefPtr<Sprite> icon = Sprite::create();
    counter->addChild(icon, 0, 5);
    NumberSetting(44, counter);
    EXPECT_EQ(counter->getChildByTag(5), icon.get());
}

TEST_F(HelpersTest, LevelNumberSettingTagsByRoomAndRedraws) {
    DataManager* dm = DataManager::getInstance();
    struct Case {
        int room;
        int base;
    };
    // Room 0 numbers its labels from 732, the other two rooms tried here from 667. The ones digit
    // sits at base + 1, unlike NumberSetting, whose ones digit has the base tag itself.
    for (Case c : {Case{0, 732}, Case{1, 667}, Case{4, 667}}) {
        dm->currentRoom = c.room;
        RefPtr<Sprite> badge = box(80, 30);
        LevelNumberSetting(47, badge);
        auto d = digits(badge);
        ASSERT_EQ(d.size(), 2u) << c.room;
        EXPECT_EQ(d[c.base + 1].text, "7");
        EXPECT_EQ(d[c.base + 2].text, "4");
        // The badge is 80 x 30, so its middle is (40, 15): the ones digit lands 7.5 left of and
        // 4.5 below it, and the tens digit another 8.5 to the left.
        EXPECT_EQ(d[c.base + 1].position, Vec2(32.5f, 10.5f));
        EXPECT_EQ(d[c.base + 2].position, Vec2(24, 10.5f));
        EXPECT_EQ(d[c.base + 1].z, 200);
        LevelNumberSetting(3, badge);
        d = digits(badge);
        // A shorter number must also clear the tens digit left over from 47.
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[c.base + 1].text, "3");
    }
}

TEST_F(HelpersTest, RewardNumberSettingPlacesBothAmounts) {
    struct Case {
        int coins, exp;
        float a, b;
    };
    // a is how far right of the window's middle the coins' ones digit starts, b how far left the
    // experience's ones digit starts. For 80 coins and 15 experience that is x = 140 and x = 88.
    for (Case c : {Case{80, 15, 40, 12}, Case{120, 5, 49, 3}}) {
        RefPtr<Sprite> window = box(200, 100);
        RewardNumberSetting(c.coins, c.exp, window);
        std::vector<Vec2> at;
        for (const auto& child : window->getChildren()) {
            at.push_back(child->getPosition());
        }
        // The labels are told apart by child order alone: the coin digits come first, ones digit
        // leading, so index n1 is the ones digit of the experience. Reading at[1] as a coin digit
        // needs at least two coin digits, which both cases have.
        const size_t n1 = size_t(integerLength(c.coins));
        ASSERT_EQ(at.size(), n1 + size_t(integerLength(c.exp)));
        EXPECT_EQ(at[0], Vec2(100 + c.a, 61.5f));
        EXPECT_EQ(at[1], Vec2(100 + c.a - 8.5f, 61.5f));
        EXPECT_EQ(at[n1], Vec2(100 - c.b, 61.5f));
    }
}

TEST_F(HelpersTest, ItemPriceIdShowsThePriceOrTheOwnedMark) {
    DataManager* dm = DataManager::getInstance();
    TextureCache* cache = TextureCache::getInstance();
    const int id = 14;
    struct Case {
        int state;
        const char* icon; // null: no icon
        size_t labels;
    };
    dm->items[id].coinPrice = 200;
    dm->items[id].diamondPrice = 30;
    // The label count is the digit count of the price that applies: 200 coins give 3, 30 diamonds
    // give 2. An owned item shows only its mark, and state 0 shows nothing at all.
    for (Case c : {Case{kItemForCoins, "pop_sub_coin.png", 3}, Case{kItemForDiamonds, "pop_sub_dia.png", 2},
                   Case{kItemOwned, "bg_3_text_select.png", 0}, Case{0, nullptr, 0}}) {
        dm->items[id].state = c.state;
        RefPtr<Sprite> thumb = box(70, 70);
        NumberSetting(99999, thumb); // whatever was there before goes
        ItemPriceID(id, thumb);
        EXPECT_EQ(labelCount(thumb), c.labels) << c.state;
        std::vector<Sprite*> icons;
        for (const auto& child : thumb->getChildren()) {
            if (auto* s = dynamic_cast<Sprite*>(child.get())) {
                icons.push_back(s);
            }
        }
        if (!c.icon) {
            EXPECT_TRUE(icons.empty());
            // With no icon expected, there is no icons[0] to look at below.
            continue;
        }
        ASSERT_EQ(icons.size(), 1u) << c.state;
        EXPECT_EQ(icons[0]->getTexture(), cache->addImage(c.icon));
        EXPECT_EQ(icons[0]->getZOrder(), 1);
        EXPECT_EQ(icons[0]->getPosition(), c.state == kItemOwned ? Vec2(35, 15) : Vec2(19, 15));
    }
}

TEST_F(HelpersTest, HitTestsAreStrictWithTheirMargins) {
    RefPtr<Sprite> s = box(40, 20);
    s->setPosition(100, 100); // box 80..120 x 90..110
    struct Case {
        Vec2 p;
        bool plain, scale, makeup;
    };
    // Points exactly on an edge miss. The plain test uses the box itself, the scale test widens it
    // by 5 on each side (75..125 x 85..115) and the makeup test by 15 (65..135 x 75..125). So x =
    // 75 fails the scale test while 75.5 passes, and y = 125 fails all three.
    const Case cases[] = {
        {{100, 100}, true, true, true},      {{80, 100}, false, true, true},     {{120, 100}, false, true, true},
        {{100, 110}, false, true, true},     {{80.5f, 90.5f}, true, true, true}, {{75, 100}, false, false, true},
        {{75.5f, 85.5f}, false, true, true}, {{65, 100}, false, false, false},   {{65.5f, 100}, false, false, true},
        {{100, 125}, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTouchSprite(s, c.p), c.plain) << c.p.x << "," << c.p.y;
        EXPECT_EQ(isTouchSpriteScale(s, c.p), c.scale) << c.p.x << "," << c.p.y;
        EXPECT_EQ(isTouchSpriteMakeUpScale(s, c.p), c.makeup) << c.p.x << "," << c.p.y;
    }
    EXPECT_FALSE(isTouchSprite(nullptr, {0, 0}));
}

TEST_F(HelpersTest, SelectLineKnowsTwoFrames) {
    TextureCache* cache = TextureCache::getInstance();
    RefPtr<Sprite> big = selectLine({10, 20}, 1);
    RefPtr<Sprite> small = selectLine({30, 40}, 2);
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->getTexture(), cache->addImage("bg_3_selectline.png"));
    EXPECT_EQ(small->getTexture(), cache->addImage("bg_3_selectline_s.png"));
    EXPECT_EQ(small->getPosition(), Vec2(30, 40));
    // A kind other than the two known ones gives a null sprite, so callers passing one must check
    // the result.
    EXPECT_FALSE(selectLine({0, 0}, 3));
}

TEST_F(HelpersTest, LevelBarAndPopupActionRunTheirCourse) {
    Scene* scene = h->scene();
    RefPtr<Sprite> fill = Sprite::create("button_level_bar.png");
    RefPtr<ProgressTimer> bar = ProgressTimer::create(fill);
    ASSERT_TRUE(bar);
    RefPtr<Node> popup = Node::create();
    popup->setPosition(0, -100);
    scene->addChild(bar);
    scene->addChild(popup);
    bar->runAction(setLevelBar(20, 80));
    popup->runAction(popupAction());
    // The popup is halfway up after 0.25 s and at rest by 0.75 s. The bar is slower: at 0.75 s it
    // is halfway from 20 to 80, so at 50, and it reaches 80 at 1.5 s.
    h->advance(0.25f);
    EXPECT_NEAR(popup->getPositionY(), -50, 0.5f);
    h->advance(0.5f);
    EXPECT_FLOAT_EQ(popup->getPositionY(), 0);
    EXPECT_NEAR(bar->getPercentage(), 50, 0.5f);
    h->advance(0.75f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 80);
}

TEST_F(HelpersTest, ParticleFactoriesLoadTheirDefinitionsAndSettings) {
    RefPtr<ParticleSystem> stroke = ParticleMakeup({12, 34});
    RefPtr<ParticleSystem> eye = ParticleMakeupEye({56, 78});
    RefPtr<ParticleSystem> stars = ParticleTitle();
    ASSERT_TRUE(stroke && eye && stars);
    EXPECT_EQ(stroke->getPosition(), Vec2(12, 34));
    EXPECT_FLOAT_EQ(stroke->getScale(), 0.2f);
    // The stroke starts empty and only fills once on stage, whereas the eye and title effects
    // already hold one particle when they are returned.
    EXPECT_EQ(stroke->getParticleCount(), 0u);

    EXPECT_EQ(eye->getPosition(), Vec2(56, 78));
    EXPECT_FLOAT_EQ(eye->getScale(), 0.2f);
    EXPECT_FLOAT_EQ(eye->getDuration(), 1.5f);
    EXPECT_EQ(eye->getParticleCount(), 1u);

    EXPECT_FLOAT_EQ(stars->getScale(), 0.5f);
    EXPECT_EQ(stars->getTotalParticles(), 6);
    EXPECT_FLOAT_EQ(stars->getLife(), 1.3f);
    EXPECT_EQ(stars->getPosVar(), Vec2(500, 150));
    EXPECT_EQ(stars->getParticleCount(), 1u);

    // On stage the stroke sparkles, and the eye sparkle stops emitting after its 1.5 s.
    h->scene()->addChild(stroke);
    h->scene()->addChild(eye);
    h->advance(0.2f);
    EXPECT_GT(stroke->getParticleCount(), 0u);
    EXPECT_TRUE(eye->isActive());
    // This brings the total to 1.7 s, past the eye's 1.5 s duration; at 0.2 s it was still
    // emitting.
    h->advance(1.5f);
    EXPECT_FALSE(eye->isActive());
}

TEST_F(HelpersTest, MaskedSpriteKeepsTheContentOnlyUnderTheMask) {
    ASSERT_TRUE(h->hasGL());
    // 40 x 40 pixels = 20 x 20 points. Content: opaque red. Mask: only its top-left quarter
    // is opaque, so an upside-down result would show up in the wrong quarter.
    RefPtr<Sprite> content = Sprite::createWithTexture(paint(40, 40, [](int, int) { return Color4B{255, 0, 0, 255}; }));
    RefPtr<Sprite> mask = Sprite::createWithTexture(paint(40, 40, [](int x, int y) {
        return (x < 20 && y < 20) ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
    }));
    RefPtr<Sprite> masked = maskedSpriteWithSprite(content, mask);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->getContentSize(), Size(20, 20));

    Scene* scene = h->scene();
    // The blue backdrop shows through wherever the mask removed the content, so a cut-away pixel
    // reads as pure blue and a kept one as pure red.
    scene->addChild(ColorLayer::create(Color4B{0, 0, 255, 255}));
    masked->setPosition(240, 160);
    scene->addChild(masked, 1);
    h->step();
    // Centred on (240, 160), the sprite covers 230..250 x 150..170, and each probe is the middle
    // of a quarter. Scene y grows upwards while the painted y grows downwards, so the mask's top
    // rows are read at y = 165.
    const Color4B topLeft = h->pixelAt({235, 165});
    const Color4B topRight = h->pixelAt({245, 165});
    const Color4B bottomLeft = h->pixelAt({235, 155});
    EXPECT_EQ(topLeft, (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(topRight, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(bottomLeft, (Color4B{0, 0, 255, 255}));
}

TEST_F(HelpersTest, ChangeSpriteColorPaintsEveryVisiblePixel) {
    ASSERT_TRUE(h->hasGL());
    // Top half: a mix of colours, opaque; bottom half: transparent.
    RefPtr<Sprite> source = Sprite::createWithTexture(paint(40, 40, [](int x, int y) {
        if (y >= 20) {
            return Color4B{0, 0, 0, 0};
        }
        // One dark and one near-white colour, because a plain multiplying tint would keep them
        // apart: red 40 would come out near 2 on the first and 39 on the second. Both must end as
        // exactly the requested colour.
        return x < 20 ? Color4B{10, 200, 30, 255} : Color4B{250, 250, 250, 255};
    }));
    source->setPosition(7, 9);
    RefPtr<Sprite> silhouette = changeSpriteColor(source, {40, 60, 200});
    ASSERT_TRUE(silhouette);
    // Making the silhouette must leave the source sprite where it was.
    EXPECT_EQ(source->getPosition(), Vec2(7, 9));

    Scene* scene = h->scene();
    scene->addChild(ColorLayer::create(Color4B{0, 0, 0, 255}));
    silhouette->setPosition(240, 160);
    scene->addChild(silhouette, 1);
    h->step();
    EXPECT_EQ(h->pixelAt({235, 165}), (Color4B{40, 60, 200, 255}));
    EXPECT_EQ(h->pixelAt({245, 165}), (Color4B{40, 60, 200, 255}));
    // The transparent half must stay transparent, so the black backdrop is read here.
    EXPECT_EQ(h->pixelAt({240, 155}), (Color4B{0, 0, 0, 255}));
}

TEST(GetFilePath, AppendsTheNameToTheWritableDirectory) {
    auto h = bootScene();
    // The name is joined on with no separator added, so the writable path has to end in its own
    // slash.
    EXPECT_EQ(getFilePath("Catwalkery"), h->writablePath() + "Catwalkery");
}

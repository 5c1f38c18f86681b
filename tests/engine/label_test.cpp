// TrueType and character-map labels: sizes, line breaks, alignment, every script the game's
// texts use, crisp glyphs at content scale 2, and real pixels.
#include "DesignSceneApp.h"
#include "GLSceneTest.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// Glyph quads of a label in its own space.
std::vector<Quad> glyphsOf(Label* label) {
    RenderQueue q;
    label->draw(q, AffineTransform::identity());
    return q.quads();
}

Rect boundsOf(const std::vector<Quad>& quads) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Quad& q : quads) {
        minX = std::min(minX, q.bl.pos.x);
        minY = std::min(minY, q.bl.pos.y);
        maxX = std::max(maxX, q.tr.pos.x);
        maxY = std::max(maxY, q.tr.pos.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        Director::getInstance()->setContentScaleFactor(2);
    }
    void TearDown() override { Director::getInstance()->reset(); }
};

TEST_F(LabelTest, LinesBreakAtNewlinesAndSizeFollowsTheText) {
    RefPtr<Label> one = Label::create("Hello", "Verdana", 14);
    RefPtr<Label> three = Label::create("Hello\nfashion\nworld", "Verdana", 14);
    ASSERT_TRUE(one && three);
    EXPECT_EQ(one->getLineCount(), 1u);
    EXPECT_EQ(three->getLineCount(), 3u);
    const Size s1 = one->getContentSize();
    // A 14-point face: a line is a little taller than the size, a word wider than a letter.
    EXPECT_GE(s1.height, 14);
    EXPECT_LE(s1.height, 20);
    EXPECT_GT(s1.width, 25);
    EXPECT_NEAR(three->getContentSize().height, 3 * s1.height, 0.5f);
    // The widest line sets the width; a bigger size makes a bigger box.
    RefPtr<Label> widest = Label::create("fashion", "Verdana", 14);
    EXPECT_FLOAT_EQ(three->getContentSize().width, widest->getContentSize().width);
    RefPtr<Label> big = Label::create("Hello", "Verdana", 28);
    EXPECT_NEAR(big->getContentSize().width, 2 * s1.width, 2);
    // Each line's glyphs sit below the one before.
    std::vector<Quad> glyphs = glyphsOf(three.get());
    ASSERT_EQ(glyphs.size(), std::string("Hellofashionworld").size());
    // 'H', 'f' and 'w' all stand on their baselines, one line height apart.
    EXPECT_NEAR(glyphs[0].bl.pos.y - glyphs[5].bl.pos.y, s1.height, 1);
    EXPECT_NEAR(glyphs[5].bl.pos.y - glyphs[12].bl.pos.y, s1.height, 1);

    // Changing the text lays it out again.
    one->setString("Hi\nthere");
    EXPECT_EQ(one->getLineCount(), 2u);
    EXPECT_EQ(one->getString(), "Hi\nthere");
    EXPECT_NEAR(one->getContentSize().height, 2 * s1.height, 0.5f);
}

TEST_F(LabelTest, LinesAlignInsideTheGivenWidth) {
    struct Case {
        TextAlignment alignment;
        float expectedMid; // of the short line's glyphs, in a 200-point box
    };
    for (const Case& c :
         {Case{TextAlignment::Left, -1}, Case{TextAlignment::Center, 100}, Case{TextAlignment::Right, -1}}) {
        RefPtr<Label> label = Label::create("Hi", "Verdana", 14, {200, 0}, c.alignment);
        ASSERT_TRUE(label);
        EXPECT_FLOAT_EQ(label->getContentSize().width, 200);
        const Rect ink = boundsOf(glyphsOf(label.get()));
        switch (c.alignment) {
        case TextAlignment::Left: EXPECT_LT(ink.minX(), 3); break;
        case TextAlignment::Center: EXPECT_NEAR(ink.midX(), c.expectedMid, 2); break;
        case TextAlignment::Right:
            EXPECT_GT(ink.maxX(), 196);
            EXPECT_LE(ink.maxX(), 200.5f);
            break;
        }
    }
    // Two lines of different length centre on the same axis.
    RefPtr<Label> two = Label::create("Would you like\nto open?", "Verdana", 14, {}, TextAlignment::Center);
    std::vector<Quad> g = glyphsOf(two.get());
    const size_t firstLine = std::string("Wouldyoulike").size();
    const Rect top = boundsOf({g.begin(), g.begin() + long(firstLine)});
    const Rect bottom = boundsOf({g.begin() + long(firstLine), g.end()});
    EXPECT_NEAR(top.midX(), bottom.midX(), 2);
    EXPECT_GT(top.size.width, bottom.size.width);
}

TEST_F(LabelTest, KoreanAndJapaneseTextsGetRealGlyphs) {
    struct Case {
        const char* text;
        size_t glyphs;
    } cases[] = {
        {"구매하시겠습니까?", 9},
        {"購入しますか？", 7},
        {"モデルを選択してください。", 13},
        {"레벨 %d", 4}, // the space has no ink
        {"Saved", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RefPtr<Label> label = Label::create(c.text, "Verdana", 14);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->getMissingGlyphCount(), 0u);
        const std::vector<Quad> glyphs = glyphsOf(label.get());
        EXPECT_EQ(glyphs.size(), c.glyphs);
        for (const Quad& q : glyphs) {
            EXPECT_GT(q.tr.pos.x - q.bl.pos.x, 0.4f);
            EXPECT_GT(q.tr.pos.y - q.bl.pos.y, 0.4f);
        }
        EXPECT_GT(label->getContentSize().width, 10);
    }
}

TEST_F(LabelTest, GlyphsAreDrawnPixelForPixelAtContentScaleTwo) {
    RefPtr<Label> label = Label::create("Verdana 14 구매 購入", "Verdana", 14);
    ASSERT_TRUE(label);
    const std::vector<Quad> glyphs = glyphsOf(label.get());
    ASSERT_FALSE(glyphs.empty());
    RenderQueue q;
    label->draw(q, AffineTransform::identity());
    for (const Quad& g : glyphs) {
        const float wPx = (g.tr.pos.x - g.bl.pos.x) * 2;
        const float hPx = (g.tr.pos.y - g.bl.pos.y) * 2;
        // Whole pixels at whole-pixel places: nothing is resampled.
        EXPECT_NEAR(wPx, std::round(wPx), 1e-3);
        EXPECT_NEAR(hPx, std::round(hPx), 1e-3);
        EXPECT_NEAR(g.bl.pos.x * 2, std::round(g.bl.pos.x * 2), 1e-3);
        EXPECT_NEAR(g.bl.pos.y * 2, std::round(g.bl.pos.y * 2), 1e-3);
    }
    // One texel per pixel: the atlas spans match the quad sizes at 2 pixels a point.
    const RenderCommand& cmd = q.commands().front();
    ASSERT_NE(cmd.texture, nullptr);
    const Quad& g = glyphs.front();
    EXPECT_NEAR((g.tr.u - g.bl.u) * float(cmd.texture->getPixelsWide()), (g.tr.pos.x - g.bl.pos.x) * 2, 1e-2);
    // All glyphs of a label share the atlas: one draw call.
    EXPECT_EQ(q.drawCallCount(), 1u);
    // The label's colour tints them.
    label->setColor({10, 20, 30});
    RenderQueue tinted;
    label->draw(tinted, AffineTransform::identity());
    EXPECT_EQ(tinted.quads().front().bl.color, (Color4B{10, 20, 30, 255}));
}

TEST_F(LabelTest, AtlasLabelPlacesEachCharacterInItsCell) {
    FileUtils* fu = FileUtils::getInstance();
    const std::string savedRoot = fu->getAssetsRoot();
    const std::vector<std::string> savedPaths = fu->getSearchPaths();
    fu->setAssetsRoot(GLAMDRIFT_TEST_ASSETS_DIR);
    fu->setSearchPaths({"hd"});
    RefPtr<LabelAtlas> number = LabelAtlas::create("1907", "number20x22.png", 10, 11, '0');
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getContentSize(), Size(40, 11));
    EXPECT_EQ(number->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(number->cellOf(0), std::make_pair(1, 0));
    EXPECT_EQ(number->cellOf(2), std::make_pair(0, 0));
    EXPECT_EQ(number->cellOf(3), std::make_pair(7, 0));
    RenderQueue q;
    number->draw(q, AffineTransform::identity());
    ASSERT_EQ(q.quads().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Quad& quad = q.quads()[i];
        EXPECT_FLOAT_EQ(quad.bl.pos.x, 10.0f * float(i));
        EXPECT_FLOAT_EQ(quad.tr.pos.x - quad.bl.pos.x, 10);
        EXPECT_FLOAT_EQ(quad.tr.pos.y - quad.bl.pos.y, 11);
    }
    // Digit 9 is the last of the ten cells of the 200-pixel strip.
    EXPECT_NEAR(q.quads()[1].bl.u, 0.9f, 1e-4);
    EXPECT_NEAR(q.quads()[1].br.u, 1.0f, 1e-4);
    number->setString("5");
    EXPECT_EQ(number->getContentSize(), Size(10, 11));
    fu->setAssetsRoot(savedRoot);
    fu->setSearchPaths(savedPaths);
}

// Black labels on white in a real frame: every script leaves ink inside its own box.
class LabelApp : public harness::DesignSceneApp {
public:
    std::vector<Label*> labels;

protected:
    void build(Scene* scene) override {
        Image white;
        white.initWithRawData(std::vector<uint8_t>(4 * 4 * 4, 255).data(), 4, 4);
        RefPtr<Sprite> bg = Sprite::createWithTexture(TextureCache::getInstance()->addImage(white, "test:white"));
        bg->setScale(480.0f / bg->getContentSize().width, 320.0f / bg->getContentSize().height);
        bg->setPosition(240, 160);
        scene->addChild(bg);
        const char* texts[] = {"Would you like to purchase?", "구매하시겠습니까?", "購入しますか？"};
        for (int i = 0; i < 3; ++i) {
            RefPtr<Label> l = Label::create(texts[i], "Verdana", 14);
            l->setColor(Color3B::black());
            l->setPosition(240, 240 - 80 * i);
            scene->addChild(l);
            labels.push_back(l.get());
        }
    }
};

using LabelPixels = harness::GLSceneTest<LabelApp>;

TEST_F(LabelPixels, EveryScriptLeavesInkInsideItsBox) {
    const Image shot = h->screenshot();
    for (Label* l : app()->labels) {
        SCOPED_TRACE(l->getString());
        const Rect box = l->boundingBox();
        int ink = 0, outside = 0;
        // Frame pixels are two per point, top row first.
        for (int y = 0; y < shot.getHeight(); ++y) {
            for (int x = 0; x < shot.getWidth(); ++x) {
                const Vec2 p{x / 2.0f, (float(shot.getHeight()) - float(y)) / 2.0f};
                const bool dark = shot.pixelAt(x, y).r < 100;
                const bool inBand = p.y > box.minY() - 10 && p.y < box.maxY() + 10;
                if (!inBand || !dark) {
                    continue;
                }
                // Fallback faces may reach a pixel past the main face's line box.
                const Rect loose(box.minX() - 1, box.minY() - 1, box.size.width + 2, box.size.height + 2);
                if (box.containsPoint(p)) {
                    ++ink;
                } else if (!loose.containsPoint(p)) {
                    ++outside;
                }
            }
        }
        EXPECT_GT(ink, 150);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace

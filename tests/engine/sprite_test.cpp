// Sprites as a player sees them: real pixels from a headless GLES2 frame, batching into
// draw calls, sizes in points, and what happens with a missing picture.
#include "AppHarness.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ProgramName.h"
#include "engine/RenderQueue.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace engine;

namespace {

// 480 x 320 design points on the 960 x 640 frame with double-resolution art: one texture
// pixel is one frame pixel, and a point is two of them.
class SceneApp : public Application {
public:
    explicit SceneApp(std::function<void(Scene*)> build) : m_build(std::move(build)) {}
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(480, 320);
        d->setContentScaleFactor(2);
        RefPtr<Scene> scene = Scene::create();
        m_build(scene.get());
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    std::function<void(Scene*)> m_build;
};

std::unique_ptr<harness::AppHarness> bootScene(std::function<void(Scene*)> build) {
    return std::make_unique<harness::AppHarness>(std::make_unique<SceneApp>(std::move(build)));
}

// White picture whose top-left quarter is red, so orientation and flips show.
Image markedImage(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[1] = p[2] = 0;
        }
    }
    Image img;
    img.initWithPixels(std::move(px), w, h, false);
    return img;
}

Texture* markedTexture(const std::string& key = "test:marked") {
    return TextureCache::getInstance()->addImage(markedImage(40, 40), key);
}

::testing::AssertionResult near(Color4B got, Color4B want, int tol = 3) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b)
                                         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                         << ")";
}

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

} // namespace

TEST(SpritePixels, PositionOrientationFlipColourAndOpacity) {
    Sprite* plain = nullptr;
    Sprite* flipped = nullptr;
    Sprite* tinted = nullptr;
    Sprite* faded = nullptr;
    auto h = bootScene([&](Scene* scene) {
        Texture* tex = markedTexture();
        auto add = [&](Vec2 at) {
            RefPtr<Sprite> s = Sprite::createWithTexture(tex);
            s->setPosition(at);
            scene->addChild(s.get());
            return s.get();
        };
        plain = add({100, 50});
        flipped = add({200, 50});
        flipped->setFlipX(true);
        tinted = add({300, 50});
        tinted->setColor({0, 255, 0});
        faded = add({400, 50});
        faded->setOpacity(128);
    });
    ASSERT_TRUE(h->launched());
    h->step();
    ASSERT_EQ(plain->getContentSize(), Size(20, 20));

    // Centred on (100, 50), 20 points wide: red in the upper left (y up), white elsewhere.
    EXPECT_TRUE(near(h->pixelAt({95, 55}), kRed));
    EXPECT_TRUE(near(h->pixelAt({105, 55}), kWhite));
    EXPECT_TRUE(near(h->pixelAt({95, 45}), kWhite));
    EXPECT_TRUE(near(h->pixelAt({89, 50}), kBlack));
    EXPECT_TRUE(near(h->pixelAt({100, 61}), kBlack));
    EXPECT_TRUE(near(h->pixelAt({91, 59}), kRed));

    EXPECT_TRUE(near(h->pixelAt({195, 55}), kWhite));
    EXPECT_TRUE(near(h->pixelAt({205, 55}), kRed));

    // Colour multiplies: red * green is black, white * green is green.
    EXPECT_TRUE(near(h->pixelAt({295, 55}), kBlack));
    EXPECT_TRUE(near(h->pixelAt({305, 45}), {0, 255, 0, 255}));

    // Half opacity over black.
    EXPECT_TRUE(near(h->pixelAt({395, 55}), {128, 0, 0, 255}));
    EXPECT_TRUE(near(h->pixelAt({405, 45}), {128, 128, 128, 255}));

    // Moving it moves the pixels on the next frame.
    plain->setPosition(150, 200);
    h->step();
    EXPECT_TRUE(near(h->pixelAt({95, 55}), kBlack));
    EXPECT_TRUE(near(h->pixelAt({145, 205}), kRed));
}

TEST(SpritePixels, OpacityCascadesFromTheParentAndTextureRectsPickTheirPart) {
    auto h = bootScene([&](Scene* scene) {
        Texture* tex = markedTexture();
        RefPtr<Node> parent = Node::create();
        parent->setOpacity(64);
        RefPtr<Sprite> child = Sprite::createWithTexture(tex);
        child->setPosition(100, 100);
        parent->addChild(child.get());
        scene->addChild(parent.get());
        // The red quarter alone: 10 x 10 points from the picture's top-left.
        RefPtr<Sprite> part = Sprite::createWithTexture(tex, Rect(0, 0, 10, 10));
        part->setPosition(300, 100);
        scene->addChild(part.get());
    });
    h->step();
    EXPECT_TRUE(near(h->pixelAt({105, 95}), {64, 64, 64, 255}));
    EXPECT_TRUE(near(h->pixelAt({298, 98}), kRed));
    EXPECT_TRUE(near(h->pixelAt({302, 102}), kRed));
    EXPECT_TRUE(near(h->pixelAt({306, 100}), kBlack));
}

TEST(SpriteBatching, DrawCallsFollowRunsOfTextureAndBlend) {
    struct Case {
        const char* layout; // one letter per sprite: texture a or b; upper case = additive blend
        float spacing;      // the sprites are 20 points wide: under 20 each overlaps the next
        size_t queueDraws;  // runs of one texture and blend in the queue
        size_t frameDraws;  // what the frame draws: a run joins an earlier one of its kind when
                            // nothing drawn in between shares a pixel with it
    };
    const Case cases[] = {
        {"aaaa", 15, 1, 1}, {"aabb", 15, 2, 2},         {"abab", 15, 4, 4},
        {"aaAa", 15, 3, 3}, {"aaaabbbbaaaa", 15, 3, 3}, {"", 15, 0, 0},
        {"abab", 30, 4, 2}, {"aaAa", 30, 3, 2},         {"aaaabbbbaaaa", 30, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " every " + std::to_string(int(c.spacing)));
        auto h = bootScene([&](Scene* scene) {
            Texture* a = markedTexture("test:a");
            Texture* b = markedTexture("test:b");
            float x = 20;
            for (const char* p = c.layout; *p; ++p, x += c.spacing) {
                RefPtr<Sprite> s = Sprite::createWithTexture(std::tolower(*p) == 'a' ? a : b);
                if (std::isupper(*p)) {
                    s->setBlendFunc(BlendFunc::additive());
                }
                s->setPosition(x, 100);
                scene->addChild(s.get());
            }
        });
        h->step();
        EXPECT_EQ(h->lastQueueDrawCalls(), c.queueDraws);
        EXPECT_EQ(h->lastFrameDrawCalls(), c.frameDraws);
    }
}

TEST(SpriteSize, ContentSizeIsTheTextureRectInPoints) {
    struct Case {
        int w, h;
        float scale;
        Size points;
    };
    const Case cases[] = {{520, 1560, 2, {260, 780}}, {40, 40, 1, {40, 40}}, {3, 5, 2, {1.5f, 2.5f}}};
    for (const Case& c : cases) {
        Director::getInstance()->setContentScaleFactor(c.scale);
        Image img;
        img.initWithPixels(std::vector<uint8_t>(size_t(c.w) * c.h * 4, 255), c.w, c.h, false);
        RefPtr<Texture> tex = Texture::createWithImage(img);
        RefPtr<Sprite> s = Sprite::createWithTexture(tex.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), c.points);
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(s->boundingBox().size, c.points);
    }
    Director::getInstance()->setContentScaleFactor(1);
}

TEST(SpriteFile, MissingPictureGivesNoSpriteAndOneLogLineNamingIt) {
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> reported;
    fu->setStrictAssets(true);
    fu->setMissingAssetHandler([&](const std::string& name) { reported.push_back(name); });
    testing::internal::CaptureStderr();
    RefPtr<Sprite> s = Sprite::create("no_such_picture.png");
    std::string err = testing::internal::GetCapturedStderr();
    fu->setMissingAssetHandler(nullptr);
    fu->setStrictAssets(false);

    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(reported, std::vector<std::string>{"no_such_picture.png"});
    size_t lines = std::count(err.begin(), err.end(), '\n');
    EXPECT_EQ(lines, 1u) << err;
    EXPECT_EQ(err.rfind(engine::programName() + ": ", 0), 0u) << err;
    EXPECT_NE(err.find("no_such_picture.png"), std::string::npos) << err;
}

TEST(SpriteQuad, CoversOnlyTheTexturesContentWhereItsEmptyTexelsWouldLeaveNoTrace) {
    // 20 x 10 texels, the content in x [4, 8), y [2, 5) from the top; one texel of margin
    // around it stays in the quad for the filter.
    std::vector<uint8_t> px(20 * 10 * 4, 0);
    for (int y = 2; y < 5; ++y) {
        for (int x = 4; x < 8; ++x) {
            px[(size_t(y) * 20 + x) * 4 + 3] = 255;
        }
    }
    Image img;
    img.initWithPixels(std::move(px), 20, 10, false);
    RefPtr<Texture> tex = Texture::createWithImage(img);
    struct Case {
        const char* name;
        BlendFunc blend;
        bool trimmed;
    };
    const Case cases[] = {
        {"premultiplied over", BlendFunc::alphaPremultiplied(), true},
        {"additive", BlendFunc::additive(), true},
        // These write the empty texels too: the whole quad stays.
        {"blending off", BlendFunc::disable(), false},
        {"multiply", {BlendFactor::DstColor, BlendFactor::Zero}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> s = Sprite::createWithTexture(tex.get());
        s->setAnchorPoint({0, 0});
        s->setBlendFunc(c.blend);
        RenderQueue q;
        s->visit(q, AffineTransform::identity());
        ASSERT_EQ(q.quads().size(), 1u);
        const Quad& quad = q.quads()[0];
        // Local y is up: texel rows [1, 6) from the top are y [4, 9) from the bottom.
        const Rect expect = c.trimmed ? Rect(3, 4, 6, 5) : Rect(0, 0, 20, 10);
        EXPECT_EQ(quad.bl.pos, Vec2(expect.minX(), expect.minY()));
        EXPECT_EQ(quad.tr.pos, Vec2(expect.maxX(), expect.maxY()));
        EXPECT_FLOAT_EQ(quad.bl.u, expect.minX() / 20);
        EXPECT_FLOAT_EQ(quad.tr.u, expect.maxX() / 20);
        EXPECT_FLOAT_EQ(quad.tl.v, (10 - expect.maxY()) / 10);
        EXPECT_FLOAT_EQ(quad.bl.v, (10 - expect.minY()) / 10);
        EXPECT_EQ(s->getContentSize(), Size(20, 10)) << "the sprite's own box stays whole";
    }

    // A texture with nothing in it draws nothing at all.
    Image empty;
    empty.initWithPixels(std::vector<uint8_t>(8 * 8 * 4, 0), 8, 8, false);
    RefPtr<Texture> none = Texture::createWithImage(empty);
    RefPtr<Sprite> s = Sprite::createWithTexture(none.get());
    RenderQueue q;
    s->visit(q, AffineTransform::identity());
    EXPECT_TRUE(q.quads().empty());
}

// A sprite keeps its quad's corners from frame to frame; whatever changes them afterwards
// must show in the next frame as in a sprite made with the change from the start.
TEST(SpriteQuad, AChangeAfterAFrameDrawsAsASpriteMadeWithIt) {
    // 20 x 10 texels with something only in x [4, 8), y [2, 5) from the top, or in a band.
    auto picture = [](int x0, int x1) {
        std::vector<uint8_t> px(20 * 10 * 4, 0);
        for (int y = 2; y < 5; ++y) {
            for (int x = x0; x < x1; ++x) {
                px[(size_t(y) * 20 + x) * 4 + 3] = 255;
            }
        }
        Image img;
        img.initWithPixels(std::move(px), 20, 10, false);
        return img;
    };
    Director* director = Director::getInstance();
    const float scale = director->getContentScaleFactor();
    RefPtr<Texture> other = Texture::createWithImage(picture(10, 19));
    struct Case {
        const char* name;
        std::function<void(Sprite&, Texture&)> change;
    };
    const Case cases[] = {
        {"flipped across", [](Sprite& s, Texture&) { s.setFlipX(true); }},
        {"flipped upside down", [](Sprite& s, Texture&) { s.setFlipY(true); }},
        {"another texture rect",
         [](Sprite& s, Texture&) {
             s.setTextureRect({5, 1, 6, 7});
         }},
        {"blending off", [](Sprite& s, Texture&) { s.setBlendFunc(BlendFunc::disable()); }},
        {"another texture", [&](Sprite& s, Texture&) { s.setTexture(other.get()); }},
        {"another frame",
         [&](Sprite& s, Texture&) {
             s.setDisplayFrame({other.get(), {2, 0, 16, 10}});
         }},
        {"new pixels in its texture", [&](Sprite&, Texture& t) { t.updateWithImage(picture(1, 3)); }},
        {"another content scale", [&](Sprite&, Texture&) { director->setContentScaleFactor(scale * 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> tex = Texture::createWithImage(picture(4, 8));
        auto quadOf = [](Sprite& s) {
            RenderQueue q;
            s.visit(q, AffineTransform::identity());
            return q.quads().empty() ? Quad{} : q.quads()[0];
        };
        RefPtr<Sprite> drawn = Sprite::createWithTexture(tex.get());
        RefPtr<Sprite> fresh = Sprite::createWithTexture(tex.get());
        const Quad before = quadOf(*drawn);
        c.change(*drawn, *tex);
        const Quad after = quadOf(*drawn);
        // A change of the texture or the scale is already there; made again, it is the same.
        c.change(*fresh, *tex);
        const Quad want = quadOf(*fresh);
        director->setContentScaleFactor(scale);
        const Vertex Quad::*corners[] = {&Quad::bl, &Quad::br, &Quad::tl, &Quad::tr};
        bool moved = false;
        for (const Vertex Quad::*corner : corners) {
            const Vertex& got = after.*corner;
            const Vertex& expect = want.*corner;
            EXPECT_EQ(got.pos, expect.pos);
            EXPECT_EQ(got.u, expect.u);
            EXPECT_EQ(got.v, expect.v);
            const Vertex& old = before.*corner;
            moved = moved || !(old.pos == got.pos) || old.u != got.u || old.v != got.v;
        }
        EXPECT_TRUE(moved) << "the change did not change the quad, so it tests nothing";
    }
}

TEST(TexturePixels, OpacityAndContentAreFoundWhenThePixelsArrive) {
    auto make = [](int w, int h, bool premultiplied, const std::function<Color4B(int, int)>& at) {
        Image img;
        img.initWithPixelFunction(w, h, premultiplied, at);
        return Texture::createWithImage(img);
    };
    struct Case {
        const char* name;
        bool premultiplied;
        std::function<Color4B(int, int)> at;
        bool opaque;
        Rect content;
    };
    const Case cases[] = {
        {"all opaque",
         false,
         [](int, int) {
             return Color4B{1, 2, 3, 255};
         },
         true,
         {0, 0, 30, 20}},
        {"one pixel a little see-through",
         false,
         [](int x, int y) {
             return Color4B{1, 2, 3, uint8_t(x == 29 && y == 19 ? 254 : 255)};
         },
         false,
         {0, 0, 30, 20}},
        {"an empty border",
         false,
         [](int x, int y) {
             return Color4B{9, 9, 9, uint8_t(x >= 5 && x < 25 && y >= 1 && y < 3 ? 10 : 0)};
         },
         false,
         {5, 1, 20, 2}},
        // Premultiplied light with no alpha (an additive glow) is still something.
        {"glow without alpha",
         true,
         [](int x, int y) {
             return Color4B{uint8_t(x == 7 && y == 11 ? 50 : 0), 0, 0, 0};
         },
         false,
         {7, 11, 1, 1}},
        {"nothing",
         false,
         [](int, int) {
             return Color4B{200, 200, 200, 0};
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture> t = make(30, 20, c.premultiplied, c.at);
        EXPECT_EQ(t->isOpaque(), c.opaque);
        EXPECT_EQ(t->getContentRectInPixels(), c.content);
    }
    RefPtr<Texture> target = Texture::createForRenderTarget(16, 8);
    EXPECT_FALSE(target->isOpaque());
    EXPECT_EQ(target->getContentRectInPixels(), Rect(0, 0, 16, 8));
}

TEST(TexturePixels, ASeeThroughTextureKnowsLargeRectanglesOfOpaquePixels) {
    // A panel with rounded, soft corners; one cut through by a see-through line; a tall figure
    // (a round head, a wide body, two legs apart); a panel too small to be worth it; an opaque
    // one (all of it is opaque already).
    auto panel = [](int w, int h, int radius, int lineX) {
        return [=](int x, int y) {
            const int dx = std::max({radius - x, x - (w - 1 - radius), 0});
            const int dy = std::max({radius - y, y - (h - 1 - radius), 0});
            const int d2 = dx * dx + dy * dy;
            uint8_t a = d2 > radius * radius ? 0 : d2 > (radius - 2) * (radius - 2) ? 120 : 255;
            if (x == lineX) {
                a = 200;
            }
            return Color4B{uint8_t(x), uint8_t(y), 90, a};
        };
    };
    auto figure = [](int x, int y) {
        const int hx = x - 60, hy = y - 50;
        const bool head = hx * hx + hy * hy < 40 * 40;
        const bool body = x >= 20 && x < 100 && y >= 100 && y < 260;
        const bool legs = y >= 260 && y < 400 && ((x >= 25 && x < 55) || (x >= 65 && x < 95));
        return Color4B{uint8_t(x), uint8_t(y), 90, uint8_t(head || body || legs ? 255 : 0)};
    };
    struct Case {
        const char* name;
        int w, h;
        std::function<Color4B(int, int)> at;
        double leastShare; // of the opaque pixels, 0 for no parts
    };
    const Case cases[] = {
        {"rounded panel", 160, 120, panel(160, 120, 14, -1), 0.8},
        {"cut by a line", 160, 120, panel(160, 120, 14, 101), 0.5},
        {"figure", 120, 400, figure, 0.6},
        {"too small", 24, 24, panel(24, 24, 6, -1), 0},
        {"opaque", 160, 120,
         [](int, int) {
             return Color4B{1, 2, 3, 255};
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img;
        img.initWithPixelFunction(c.w, c.h, false, c.at);
        RefPtr<Texture> t = Texture::createWithImage(img);
        const std::vector<Rect>& parts = t->getOpaquePartsInPixels();
        if (c.leastShare == 0) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        std::vector<int> owners(size_t(c.w) * c.h, 0);
        int seeThrough = 0;
        int covered = 0;
        for (const Rect& r : parts) {
            EXPECT_GE(r.minX(), 0);
            EXPECT_GE(r.minY(), 0);
            EXPECT_LE(r.maxX(), c.w);
            EXPECT_LE(r.maxY(), c.h);
            for (int y = int(r.minY()); y < int(r.maxY()); ++y) {
                for (int x = int(r.minX()); x < int(r.maxX()); ++x) {
                    seeThrough += c.at(x, y).a == 255 ? 0 : 1;
                    covered += owners[size_t(y) * c.w + x]++ == 0 ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(seeThrough, 0) << "every pixel of the parts is opaque";
        EXPECT_EQ(std::count_if(owners.begin(), owners.end(), [](int n) { return n > 1; }), 0) << "no pixel twice";
        int opaque = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                opaque += c.at(x, y).a == 255 ? 1 : 0;
            }
        }
        EXPECT_GE(covered, c.leastShare * opaque);

        // The bands cover the rows in order; outside a band's columns its rows and the row
        // either side hold nothing.
        int nextRow = 0;
        int narrowest = c.w;
        int missed = 0;
        for (const Texture::Band& band : t->getBandsInPixels()) {
            EXPECT_EQ(band.top, nextRow);
            nextRow = band.bottom;
            narrowest = std::min(narrowest, band.right - band.left);
            for (int y = std::max(0, band.top - 1); y < std::min(c.h, band.bottom + 1); ++y) {
                for (int x = 0; x < c.w; ++x) {
                    const Color4B p = c.at(x, y);
                    const bool something = p.a != 0; // straight alpha: nothing shows without it
                    missed += something && (x < band.left || x >= band.right) ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(nextRow, c.h);
        EXPECT_EQ(missed, 0);
        if (std::string(c.name) == "figure") {
            EXPECT_LT(narrowest, c.w * 2 / 3) << "the legs' bands are narrower than the figure";
        }
    }
}

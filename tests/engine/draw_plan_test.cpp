// What the draw plan makes of a queue, without GL: which quads and clears it leaves out as
// hidden, which runs it draws unblended, sampled nearest or untinted, and that what it keeps
// stays in order and in as few draws as before.
#include "engine/Director.h"
#include "engine/DrawPlan.h"
#include "engine/Image.h"
#include "engine/RenderQueue.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;
using Kind = DrawPlan::Step::Kind;

namespace {

// World = 480 x 320 points on a 960 x 640 frame: two pixels a point.
const Rect kWorld(0, 0, 480, 320);
const Rect kViewport(0, 0, 960, 640);
const Size kTarget(960, 640);
constexpr Color4B kWhite{255, 255, 255, 255};

Quad rectQuad(Rect r, Color4B c = kWhite, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    Quad q;
    q.bl = {{r.minX(), r.minY()}, c, u0, v1};
    q.br = {{r.maxX(), r.minY()}, c, u1, v1};
    q.tl = {{r.minX(), r.maxY()}, c, u0, v0};
    q.tr = {{r.maxX(), r.maxY()}, c, u1, v0};
    return q;
}

RefPtr<Texture> texture(int w, int h, uint8_t alpha) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 200);
    for (size_t i = 3; i < px.size(); i += 4) {
        px[i] = alpha;
    }
    Image img;
    img.initWithPixels(std::move(px), w, h, false);
    return Texture::createWithImage(img);
}

std::vector<const DrawPlan::Step*> draws(const DrawPlan& plan) {
    std::vector<const DrawPlan::Step*> out;
    for (const DrawPlan::Step& s : plan.steps()) {
        if (s.kind == Kind::Draw) {
            out.push_back(&s);
        }
    }
    return out;
}

size_t clears(const DrawPlan& plan) {
    size_t n = 0;
    for (const DrawPlan::Step& s : plan.steps()) {
        n += s.kind == Kind::Clear ? 1 : 0;
    }
    return n;
}

class DrawPlanTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->setContentScaleFactor(2); }
    void TearDown() override { Director::getInstance()->setContentScaleFactor(1); }

    const DrawPlan& plan(const RenderQueue& q, bool clearFirst = true) {
        const Color4F black{0, 0, 0, 1};
        m_plan.build(q, kWorld, kViewport, kTarget, clearFirst ? &black : nullptr);
        return m_plan;
    }

    DrawPlan m_plan;
};

} // namespace

TEST_F(DrawPlanTest, WhatAnOpaqueFullFrameQuadCoversIsLeftOutClearIncluded) {
    // A quad drawn over the whole frame hides the clear and what came before it only when
    // nothing of it lets the pixels under it through.
    RefPtr<Texture> opaque = texture(4, 4, 255);
    RefPtr<Texture> seeThrough = texture(4, 4, 254);
    struct Case {
        const char* name;
        const Texture* texture;
        BlendFunc blend;
        Color4B colour;
        bool hides;
    };
    const Case cases[] = {
        {"opaque texture, premultiplied over", opaque.get(), BlendFunc::alphaPremultiplied(), kWhite, true},
        {"opaque texture, straight over", opaque.get(), BlendFunc::alphaNonPremultiplied(), kWhite, true},
        {"colour only, full opacity", nullptr, BlendFunc::alphaPremultiplied(), {10, 20, 30, 255}, true},
        {"blending off, even when see-through", nullptr, BlendFunc::disable(), {10, 20, 30, 40}, true},
        {"texture with one alpha below 255", seeThrough.get(), BlendFunc::alphaPremultiplied(), kWhite, false},
        {"opacity below full", opaque.get(), BlendFunc::alphaPremultiplied(), {254, 254, 254, 254}, false},
        {"additive", opaque.get(), BlendFunc::additive(), kWhite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderQueue q;
        q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 50, 50}));
        q.addQuad(c.texture, c.blend, rectQuad(kWorld, c.colour));
        const DrawPlan& p = plan(q);
        EXPECT_EQ(p.hiddenQuads(), c.hides ? 1u : 0u);
        EXPECT_EQ(p.hiddenClears(), c.hides ? 1u : 0u);
        EXPECT_EQ(clears(p), c.hides ? 0u : 1u);
        ASSERT_EQ(draws(p).size(), c.hides ? 1u : 2u);
        EXPECT_EQ(draws(p).back()->texture, c.texture);
        // Unblended exactly when the top quad replaces what is under it.
        EXPECT_EQ(draws(p).back()->blended, !c.hides);
    }
}

TEST_F(DrawPlanTest, AFrameLetterboxedInItsTargetKeepsTheClearForTheBars) {
    // The world on a viewport with bars above and below (a window taller than the game): a
    // quad reaching past the viewport is drawn only inside it, so the bars are the clear's.
    RefPtr<Texture> opaque = texture(4, 4, 255);
    RenderQueue q;
    q.addQuad(opaque.get(), BlendFunc::alphaPremultiplied(), rectQuad({-50, -50, 580, 420}));
    const Color4F black{0, 0, 0, 1};
    m_plan.build(q, kWorld, Rect(0, 40, 960, 640), Size(960, 720), &black);
    EXPECT_EQ(m_plan.hiddenClears(), 0u);
    EXPECT_EQ(clears(m_plan), 1u);
    // Side by side with its target, the same quad hides the clear.
    m_plan.build(q, kWorld, Rect(0, 0, 960, 640), Size(960, 640), &black);
    EXPECT_EQ(m_plan.hiddenClears(), 1u);
}

TEST_F(DrawPlanTest, OnlyQuadsWhollyUnderAnOccluderAreHidden) {
    RenderQueue q;
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({20, 20, 10, 10}, {255, 0, 0, 255})); // inside
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(),
              rectQuad({95, 20, 10, 10}, {0, 255, 0, 255})); // across the edge
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({20, 200, 10, 10}, {0, 0, 255, 255})); // outside
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 90, 90}, {9, 9, 9, 255}));    // occluder
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({30, 30, 10, 10}, {9, 9, 9, 128}));    // over it
    const DrawPlan& p = plan(q);
    EXPECT_EQ(p.hiddenQuads(), 1u);
    EXPECT_EQ(clears(p), 1u) << "the occluder does not cover the frame";
    ASSERT_EQ(p.quads().size(), 4u);
    EXPECT_EQ(p.quads()[0].bl.color, (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(p.quads()[1].bl.color, (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(p.quads()[3].bl.color, (Color4B{9, 9, 9, 128}));
    // A turned occluder hides nothing: only its box is known.
    RenderQueue turned;
    turned.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({50, 50, 2, 2}, {255, 0, 0, 255}));
    Quad diamond;
    diamond.bl = {{40, 51}, kWhite};
    diamond.br = {{51, 40}, kWhite};
    diamond.tl = {{51, 62}, kWhite};
    diamond.tr = {{62, 51}, kWhite};
    turned.addQuad(nullptr, BlendFunc::alphaPremultiplied(), diamond);
    EXPECT_EQ(plan(turned).hiddenQuads(), 0u);
    ASSERT_EQ(draws(m_plan).size(), 1u);
    EXPECT_FALSE(draws(m_plan)[0]->blended) << "opaque, so unblended, though it hides nothing";
}

TEST_F(DrawPlanTest, AFlatColourReachingPastItsClipKeepsOnlyThePartInside) {
    const BlendFunc over = BlendFunc::alphaPremultiplied();
    RenderQueue q;
    q.addQuad(nullptr, over, rectQuad({-480, -320, 1440, 960}, {0, 0, 0, 128})); // a dimmer three frames wide
    q.pushScissor({100, 100, 50, 50});
    q.addQuad(nullptr, over, rectQuad({90, 120, 100, 10}, {255, 0, 0, 255})); // across the clip
    q.popScissor();
    q.addQuad(nullptr, over, rectQuad({10, 10, 20, 20}, {0, 0, 200, 200})); // inside
    // See-through, so nothing is cut under them.
    RefPtr<Texture> t = texture(8, 8, 128);
    q.addQuad(t.get(), over, rectQuad({-100, 0, 200, 50})); // textured: its fill does not care
    const DrawPlan& p = plan(q);
    EXPECT_EQ(p.cutQuads(), 2u);
    ASSERT_EQ(p.quads().size(), 4u);
    // Found by colour: the plan may join the dimmer's run and the square's.
    struct Expected {
        Color4B colour;
        float x0, y0, x1, y1;
    };
    const Expected wanted[] = {{{0, 0, 0, 128}, 0, 0, 480, 320},
                               {{255, 0, 0, 255}, 100, 120, 150, 130},
                               {{0, 0, 200, 200}, 10, 10, 30, 30},
                               {kWhite, -100, 0, 100, 50}};
    for (const Expected& w : wanted) {
        auto got = std::find_if(p.quads().begin(), p.quads().end(), [&](const Quad& quad) {
            return quad.bl.color == w.colour && quad.tr.color == w.colour;
        });
        ASSERT_NE(got, p.quads().end());
        EXPECT_NEAR(got->bl.pos.x, w.x0, 1e-3);
        EXPECT_NEAR(got->bl.pos.y, w.y0, 1e-3);
        EXPECT_NEAR(got->tr.pos.x, w.x1, 1e-3);
        EXPECT_NEAR(got->tr.pos.y, w.y1, 1e-3);
    }
}

TEST_F(DrawPlanTest, ClipsAndClearsInTheQueue) {
    // An occluder under a clip covers only the clip.
    RenderQueue clipped;
    clipped.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 10, 10}, {255, 0, 0, 255}));
    clipped.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({300, 10, 10, 10}, {0, 255, 0, 255}));
    clipped.pushScissor({0, 0, 200, 320});
    clipped.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad(kWorld, {9, 9, 9, 255}));
    clipped.popScissor();
    const DrawPlan& p = plan(clipped);
    EXPECT_EQ(p.hiddenQuads(), 1u);
    EXPECT_EQ(clears(p), 1u);
    ASSERT_EQ(p.quads().size(), 2u);
    EXPECT_EQ(p.quads()[0].bl.color, (Color4B{0, 255, 0, 255}));
    std::vector<Kind> kinds;
    for (const DrawPlan::Step& s : p.steps()) {
        kinds.push_back(s.kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Clear, Kind::Draw, Kind::Scissor, Kind::Draw}));
    EXPECT_EQ(p.steps()[2].scissor, (DrawPlan::PixelRect{0, 0, 400, 640}));

    // A clear in the queue wipes what came before it, and is itself hidden by a quad that
    // covers the whole target later.
    RenderQueue wiped;
    wiped.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 10, 10}, {255, 0, 0, 128}));
    wiped.clear({0, 0, 0, 0});
    wiped.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 10, 10}, {0, 255, 0, 128}));
    EXPECT_EQ(plan(wiped, false).hiddenQuads(), 1u);
    EXPECT_EQ(clears(m_plan), 1u);
    wiped.addQuad(nullptr, BlendFunc::disable(), rectQuad(kWorld, {0, 0, 0, 0}));
    EXPECT_EQ(plan(wiped, false).hiddenQuads(), 2u);
    EXPECT_EQ(m_plan.hiddenClears(), 1u);
    EXPECT_EQ(clears(m_plan), 0u);
}

TEST_F(DrawPlanTest, QuadsThatChangeNoPixelAreLeftOut) {
    struct Case {
        BlendFunc blend;
        Color4B colour;
        bool hidden;
    };
    const Case cases[] = {
        {BlendFunc::alphaPremultiplied(), {0, 0, 0, 0}, true},
        {BlendFunc::alphaNonPremultiplied(), {255, 255, 255, 0}, true},
        {BlendFunc::additive(), {255, 255, 255, 0}, true},
        {BlendFunc::alphaPremultiplied(), {0, 0, 0, 1}, false},
        // Blending off writes the transparent black.
        {BlendFunc::disable(), {0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.blend.src) << "/" << int(c.blend.dst) << " alpha " << int(c.colour.a));
        RenderQueue q;
        q.addQuad(nullptr, c.blend, rectQuad({10, 10, 10, 10}, c.colour));
        EXPECT_EQ(plan(q).hiddenQuads(), c.hidden ? 1u : 0u);
    }
}

TEST_F(DrawPlanTest, NearestSamplingOnlyWhereTexelsMeetPixelsOneToOne) {
    // A 40 x 20 pixel texture is 20 x 10 points; the frame has two pixels a point, so at
    // scale 1 a texel covers a pixel.
    RefPtr<Texture> tex = texture(40, 20, 128);
    struct Case {
        const char* name;
        Vec2 at;
        float scaleX, scaleY, rotation;
        bool flip;
        Rect rect; // texture rect in points; empty for the whole texture
        bool texelForPixel;
    };
    const Case cases[] = {
        {"unscaled on whole pixels", {100, 100}, 1, 1, 0, false, {}, true},
        {"on half points, still whole pixels", {100.5f, 100.5f}, 1, 1, 0, false, {}, true},
        {"a quarter point off the pixel grid", {100.25f, 100}, 1, 1, 0, false, {}, false},
        {"mirrored", {100, 100}, -1, 1, 0, true, {}, true},
        {"quarter turn", {100, 100}, 1, 1, 90, false, {}, true},
        {"half turn", {100, 100}, 1, 1, 180, false, {}, true},
        {"slanted", {100, 100}, 1, 1, 30, false, {}, false},
        {"enlarged", {100, 100}, 1.5f, 1.5f, 0, false, {}, false},
        {"halved", {100, 100}, 0.5f, 0.5f, 0, false, {}, false},
        {"part on whole texels", {100, 100}, 1, 1, 0, false, {5, 0, 10, 10}, true},
        {"part on half texels", {100, 100}, 1, 1, 0, false, {5.25f, 0, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> s =
            c.rect.size.width > 0 ? Sprite::createWithTexture(tex.get(), c.rect) : Sprite::createWithTexture(tex.get());
        s->setPosition(c.at);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setRotation(c.rotation);
        s->setFlipX(c.flip);
        RenderQueue q;
        s->visit(q, AffineTransform::identity());
        ASSERT_EQ(draws(plan(q)).size(), 1u);
        EXPECT_EQ(draws(m_plan)[0]->texelForPixel, c.texelForPixel);
    }
    // Art marked for nearest sampling is nearest anyway: the plan need not say so.
    tex->setAliasTexParameters();
    RefPtr<Sprite> s = Sprite::createWithTexture(tex.get());
    s->setPosition(100, 100);
    RenderQueue q;
    s->visit(q, AffineTransform::identity());
    EXPECT_FALSE(draws(plan(q))[0]->texelForPixel);
}

TEST_F(DrawPlanTest, RunsStayAsFewAsTheQueueHadAndJoinAcrossHiddenOnes) {
    RefPtr<Texture> a = texture(8, 8, 128);
    RefPtr<Texture> b = texture(8, 8, 128);
    RenderQueue q;
    q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 4, 4}));
    q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 4, 4}, {255, 0, 0, 255})); // tinted
    q.addQuad(b.get(), BlendFunc::alphaPremultiplied(), rectQuad({50, 50, 4, 4}));                   // hidden
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), rectQuad({40, 40, 20, 20}, {1, 2, 3, 255})); // occluder
    q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({100, 10, 4, 4}));
    q.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({110, 10, 4, 4}));
    ASSERT_EQ(q.drawCallCount(), 4u);
    std::vector<const DrawPlan::Step*> d = draws(plan(q));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]->quadCount, 2u);
    EXPECT_TRUE(d[0]->tinted) << "one tinted quad makes the run tinted";
    EXPECT_EQ(d[1]->texture, nullptr);
    EXPECT_EQ(d[2]->quadCount, 2u);
    EXPECT_FALSE(d[2]->tinted);

    // Without the occluder's colour run between them, the runs of `a` on both sides of the
    // hidden quad of `b` join into one draw.
    RenderQueue joined;
    joined.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({10, 10, 4, 4}));
    joined.addQuad(b.get(), BlendFunc::alphaPremultiplied(), rectQuad({0, 0, 4, 4}, {0, 0, 0, 0}));
    joined.addQuad(a.get(), BlendFunc::alphaPremultiplied(), rectQuad({100, 10, 4, 4}));
    ASSERT_EQ(joined.drawCallCount(), 3u);
    d = draws(plan(joined));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->quadCount, 2u);
    EXPECT_EQ(m_plan.quads()[1].bl.pos, Vec2(100, 10));
}

TEST_F(DrawPlanTest, ARunJoinsAnEarlierOneOfItsKindOnlyOverPixelsNothingBetweenTouched) {
    RefPtr<Texture> textures[3] = {texture(8, 8, 128), texture(8, 8, 128), texture(8, 8, 128)};
    struct Put {
        int texture;
        Rect at; // points, two pixels each
        bool clipped = false;
    };
    struct Case {
        const char* what;
        std::vector<Put> puts;
        std::vector<int> drawTextures; // the texture of each draw, in order
    };
    const Rect clipRect(0, 0, 240, 320);
    const Case cases[] = {
        {"apart", {{0, {10, 10, 4, 4}}, {1, {100, 100, 4, 4}}, {0, {200, 10, 4, 4}}}, {0, 1}},
        {"three kinds apart",
         {{0, {10, 10, 4, 4}},
          {1, {60, 10, 4, 4}},
          {2, {110, 10, 4, 4}},
          {0, {160, 10, 4, 4}},
          {1, {210, 10, 4, 4}},
          {2, {260, 10, 4, 4}}},
         {0, 1, 2}},
        {"over what came between", {{0, {10, 10, 4, 4}}, {1, {100, 100, 4, 4}}, {0, {102, 102, 4, 4}}}, {0, 1, 0}},
        {"a chain of overlaps", {{0, {10, 10, 4, 4}}, {1, {12, 12, 4, 4}}, {0, {14, 14, 4, 4}}}, {0, 1, 0}},
        // The first of the kind is fine to join, the place between is not: b is drawn over a
        // there, and the last a must go over b.
        {"under a later overlap",
         {{0, {10, 10, 4, 4}}, {1, {100, 100, 4, 4}}, {1, {200, 10, 4, 4}}, {0, {201, 11, 4, 4}}},
         {0, 1, 0}},
        {"another clip", {{0, {10, 10, 4, 4}, true}, {1, {100, 100, 4, 4}}, {0, {200, 10, 4, 4}}}, {0, 1, 0}},
        {"the same clip", {{0, {10, 10, 4, 4}, true}, {1, {100, 100, 4, 4}}, {0, {200, 10, 4, 4}, true}}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderQueue q;
        for (const Put& p : c.puts) {
            if (p.clipped) {
                q.pushScissor(clipRect);
            }
            q.addQuad(textures[p.texture].get(), BlendFunc::alphaPremultiplied(), rectQuad(p.at));
            if (p.clipped) {
                q.popScissor();
            }
        }
        const DrawPlan& made = plan(q, false);
        std::vector<const DrawPlan::Step*> d = draws(made);
        ASSERT_EQ(d.size(), c.drawTextures.size());
        // Every quad is drawn once, with its own texture, and each kind keeps its own order.
        std::vector<std::vector<Vec2>> seen(3), wanted(3);
        for (const Put& p : c.puts) {
            wanted[size_t(p.texture)].push_back({p.at.minX(), p.at.minY()});
        }
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i]->texture, textures[c.drawTextures[i]].get()) << "draw " << i;
            for (uint32_t k = d[i]->firstQuad; k < d[i]->firstQuad + d[i]->quadCount; ++k) {
                seen[size_t(c.drawTextures[i])].push_back(made.quads()[k].bl.pos);
            }
        }
        EXPECT_EQ(seen, wanted);
        // A clip step before every draw whose clip differs from the one before it.
        bool clip = false;
        for (const DrawPlan::Step& s : made.steps()) {
            if (s.kind == Kind::Scissor) {
                clip = s.clip;
            } else if (s.kind == Kind::Draw) {
                EXPECT_EQ(clip, s.clip);
            }
        }
    }
}

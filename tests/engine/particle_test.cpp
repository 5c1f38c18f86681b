// Particle systems: reading definition files, how many particles come out and when, how
// they move, what they draw, and the setters the game's effects use.
#include "AssetRootOverride.h"
#include "scene_fixture.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderQueue.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Drives particle systems through a scene fixture and checks them two ways: by the live particles
// that particleAt returns, and by the quads the director's render queue holds after a frame. Most
// tests take the system from sparkle(), change a few settings, add it to the scene and step time
// with advance() or frames(), so a wrong value may come from loading, emission or movement. The
// fixture points asset loading at the data folder beside this source file and collects in
// `missing` the names reported as not found. Expected numbers are worked out from sparkle.plist,
// so a change to that file breaks them.
const fs::path kData = fs::path(__FILE__).parent_path() / "data";

// Assets come from tests/engine/data: "sparkle.plist" emits 10 particles a second (10 at
// most, life 1 s) for 0.5 s, straight up at 60 points/s against gravity -40, from a
// 30 x 10 spread, growing from 20 to 4 points while turning from orange to transparent blue.
class ParticleTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The callback writes to `missing` through `this`, so the override has to be gone before
        // the fixture is. TearDown sees to that by resetting it first.
        assets.emplace(kData.string(), [this](const std::string& name) { missing.push_back(name); });
    }
    void TearDown() override {
        assets.reset();
        // The cache is a singleton: without this, textures loaded by one test would still be there
        // for the next.
        TextureCache::getInstance()->removeAllTextures();
        SceneFixture::TearDown();
    }

    // Returns null when the definition does not load, so callers assert on it before use. The
    // fixed seed makes the random spread come out the same on each run.
    RefPtr<ParticleSystem> sparkle(uint32_t seed = 7) {
        RefPtr<ParticleSystem> p = ParticleSystem::create("sparkle.plist");
        if (p) {
            p->setRandomSeed(seed);
        }
        return p;
    }

    // Optional so that its lifetime runs from SetUp to TearDown, inside that of the base fixture's
    // scene, and not from construction to destruction.
    std::optional<harness::AssetRootOverride> assets;
    std::vector<std::string> missing;
};

TEST_F(ParticleTest, DefinitionFileGivesEveryKey) {
    RefPtr<ParticleSystem> p = sparkle();
    ASSERT_TRUE(p);
    EXPECT_TRUE(missing.empty());
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.totalParticles, 10);
    EXPECT_EQ(c.mode, ParticleEmitterMode::Gravity);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_FLOAT_EQ(c.life, 1);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.speed, 60);
    EXPECT_EQ(c.gravity, Vec2(0, -40));
    EXPECT_EQ(c.posVar, Vec2(30, 10));
    EXPECT_FLOAT_EQ(c.startSize, 20);
    EXPECT_FLOAT_EQ(c.endSize, 4);
    EXPECT_FLOAT_EQ(c.endSpin, 90);
    EXPECT_EQ(c.startColor, (Color4F{1, 0.5f, 0, 1}));
    EXPECT_EQ(c.endColor, (Color4F{0, 0.5f, 1, 0}));
    // Source alpha and one, as written for pictures with straight alpha. The render command
    // carries a different pair, which the batch test below checks.
    EXPECT_EQ(c.blend, (BlendFunc{BlendFactor::SrcAlpha, BlendFactor::One}));
    // No rate in the file: enough to keep the system full.
    EXPECT_FLOAT_EQ(c.emissionRate, 10);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 8);
}

TEST_F(ParticleTest, RadialEmitterCirclesFromOuterToInnerRadius) {
    const std::string xml = R"(<plist version="1.0"><dict>
        <key>emitterType</key><integer>1</integer>
        <key>maxParticles</key><integer>4</integer>
        <key>particleLifespan</key><real>2</real>
        <key>angle</key><real>0</real>
        <key>maxRadius</key><real>100</real>
        <key>minRadius</key><real>20</real>
        <key>rotatePerSecond</key><real>90</real>
        <key>textureFileName</key><string>particle_dot.png</string>
        <key>rotationIsDir</key><true/>
    </dict></plist>)";
    std::optional<ParticleConfig> c = ParticleConfig::fromPlistText(xml, "radial");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->mode, ParticleEmitterMode::Radius);
    EXPECT_TRUE(c->rotationIsDir);
    // Stops emission by itself, so index 0 is sure to be the particle added by hand.
    c->emissionRate = 0;
    RefPtr<ParticleSystem> p = ParticleSystem::createWithConfig(*c);
    ASSERT_TRUE(p);
    scene->addChild(p);
    ASSERT_TRUE(p->addParticle());
    EXPECT_NEAR(p->particleAt(0).position.x, 100, 1e-3);
    advance(1); // half the life: radius 60, a quarter turn on
    const Vec2 at = p->particleAt(0).position;
    // The radius runs from 100 to 20 over 2 s, so after 1 s it is 100 - 80 / 2 = 60. At 90 degrees
    // a second the particle has gone from (100, 0) to (0, 60); the check on y also fixes the
    // direction of the turn.
    EXPECT_NEAR(at.length(), 60, 0.5);
    EXPECT_NEAR(at.x, 0, 1);
    EXPECT_GT(at.y, 59);
}

TEST_F(ParticleTest, EmitsAtItsRateForItsDurationThenFinishes) {
    RefPtr<ParticleSystem> p = sparkle();
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    EXPECT_EQ(p->getParticleCount(), 0u);
    advance(0.25f);
    // 0.25 s at ten a second is 2.5 particles, and only whole ones are born.
    EXPECT_EQ(p->getParticleCount(), 2u);
    advance(0.25f);
    // Ten a second for half a second.
    EXPECT_EQ(p->getParticleCount(), 5u);
    // Inactive means that emission is over, not that the particles are gone.
    EXPECT_FALSE(p->isActive());
    advance(0.5f);
    // At 1.0 s the oldest particle, born at 0.1 s, still has 0.1 s to live. Automatic removal has
    // to wait for the last one, so the system keeps its parent.
    EXPECT_EQ(p->getParticleCount(), 5u);
    EXPECT_EQ(p->getParent(), scene.get());
    // The last was born at 0.5 s and lives 1 s.
    advance(0.55f);
    EXPECT_EQ(p->getParticleCount(), 0u);
    // The scene has let go of the system, but `p` still holds a reference, which keeps these reads
    // valid.
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, NeverMoreThanTotalParticles) {
    RefPtr<ParticleSystem> p = sparkle();
    ASSERT_TRUE(p);
    p->setDuration(ParticleConfig::kDurationInfinity);
    // With a life of 1 s this rate would keep about 100 particles alive, ten times the total
    // allowed, so the cap is what decides the count.
    p->setEmissionRate(100);
    scene->addChild(p);
    size_t most = 0;
    // 120 frames are 2 s, twice a particle's life, so the cap is also tested while dead particles
    // are being replaced.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        most = std::max(most, p->getParticleCount());
    }
    EXPECT_EQ(most, 10u);
    EXPECT_TRUE(p->isFull());
    EXPECT_FALSE(p->addParticle());
    p->setTotalParticles(3);
    // No frame has run since the total was lowered, so the surplus particles must be dropped by
    // the setter itself.
    EXPECT_EQ(p->getParticleCount(), 3u);
    frames(30);
    EXPECT_LE(p->getParticleCount(), 3u);
}

TEST_F(ParticleTest, ParticleMovesGrowsSpinsAndChangesColourOverItsLife) {
    RefPtr<ParticleSystem> p = sparkle();
    ASSERT_TRUE(p);
    // Without the spread the particle starts at the emitter, and as it is shot straight up its x
    // stays 0.
    p->setPosVar({0, 0});
    p->setEmissionRate(0);
    scene->addChild(p);
    ASSERT_TRUE(p->addParticle());
    advance(0.5f);
    const ParticleSystem::ParticleView v = p->particleAt(0);
    // y = 60 t - 20 t^2 at t = 0.5, less the step error of 1/60 s frames.
    EXPECT_NEAR(v.position.x, 0, 1e-3);
    EXPECT_NEAR(v.position.y, 25, 0.3);
    // Everything that changes over the life is halfway at 0.5 s: size (20 + 4) / 2 = 12, spin 90 /
    // 2 = 45, and each colour channel the mean of its start and end, which is 0.5 for all four.
    EXPECT_NEAR(v.size, 12, 0.1);
    EXPECT_NEAR(v.rotation, 45, 0.5);
    EXPECT_NEAR(v.color.r, 0.5, 0.01);
    EXPECT_NEAR(v.color.g, 0.5, 0.01);
    EXPECT_NEAR(v.color.b, 0.5, 0.01);
    EXPECT_NEAR(v.color.a, 0.5, 0.01);
    EXPECT_NEAR(v.timeToLive, 0.5, 0.01);
}

TEST_F(ParticleTest, SameSeedSameParticlesOtherSeedOthers) {
    auto run = [&](uint32_t seed) {
        RefPtr<ParticleSystem> p = sparkle(seed);
        scene->addChild(p);
        advance(0.5f);
        std::vector<float> xs;
        for (size_t i = 0; i < p->getParticleCount(); ++i) {
            xs.push_back(p->particleAt(i).position.x);
            // Speed and gravity are vertical, so x keeps the value drawn at birth and cannot
            // exceed the 30 point spread.
            EXPECT_LE(std::abs(p->particleAt(i).position.x), 30.0f);
        }
        // Takes the system out so that the next run has the scene to itself.
        p->removeFromParent();
        return xs;
    };
    const std::vector<float> a = run(11);
    EXPECT_EQ(a.size(), 5u);
    // Compared exactly, without tolerance: the same seed and the same frame steps must repeat
    // every float.
    EXPECT_EQ(run(11), a);
    EXPECT_NE(run(12), a);
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornGroupedOnesFollow) {
    RefPtr<ParticleSystem> free = sparkle();
    RefPtr<ParticleSystem> grouped = sparkle();
    ASSERT_TRUE(free && grouped);
    grouped->setPositionType(ParticlePositionType::Grouped);
    for (ParticleSystem* p : {free.get(), grouped.get()}) {
        p->setPosVar({0, 0});
        p->setSpeed(0);
        p->setGravity({0, 0});
        p->setEmissionRate(0);
        p->setPosition(100, 100);
        scene->addChild(p);
        ASSERT_TRUE(p->addParticle());
    }
    // Both systems spend a frame at (100, 100) before they move. This matters, since the next test
    // shows that a particle added before its system is placed appears at the later position.
    frames(1);
    free->setPosition(200, 50);
    grouped->setPosition(200, 50);
    frames(1);
    // particleAt gives positions in the system's own space. With the system now at (200, 50), the
    // free particle has to read (-100, 50) there to stay at (100, 100) in the world.
    EXPECT_EQ(free->convertToWorldSpace(free->particleAt(0).position), Vec2(100, 100));
    EXPECT_EQ(grouped->convertToWorldSpace(grouped->particleAt(0).position), Vec2(200, 50));
}

TEST_F(ParticleTest, OneParticleAddedAtOnceShowsWhereTheSystemIsPutAfterwards) {
    RefPtr<ParticleSystem> p = sparkle();
    ASSERT_TRUE(p);
    p->setPosVar({0, 0});
    p->setSpeed(0);
    p->setGravity({0, 0});
    // Added while the system has no parent, position or scale yet; the values set below must still
    // apply to it.
    ASSERT_TRUE(p->addParticle());
    EXPECT_EQ(p->getParticleCount(), 1u);
    p->setScale(0.5f);
    p->setPosition(300, 200);
    scene->addChild(p);
    frames(1);
    const RenderQueue& q = director->getRenderQueue();
    ASSERT_FALSE(q.quads().empty());
    const Quad& quad = q.quads().front();
    // 20 points, shrinking by 16 a second, at scale 0.5, centred on the emitter.
    EXPECT_NEAR((quad.bl.pos.x + quad.tr.pos.x) / 2, 300, 0.01);
    EXPECT_NEAR((quad.bl.pos.y + quad.tr.pos.y) / 2, 200, 0.01);
    // Measured as the length of the left side, not as a difference in y, because the quad has
    // already turned 90 / 60 = 1.5 degrees. The result is 0.5 x 19.73, about 9.87.
    EXPECT_NEAR(quad.tl.pos.distance(quad.bl.pos), 0.5f * (20 - 16.0f / 60), 0.01);
    // Turning clockwise: the top-left corner moves right.
    EXPECT_GT(quad.tl.pos.x, quad.bl.pos.x);
}

TEST_F(ParticleTest, AllParticlesDrawInOneBatchWithPremultipliedColour) {
    RefPtr<ParticleSystem> p = sparkle();
    ASSERT_TRUE(p);
    scene->addChild(p);
    advance(0.5f);
    const RenderQueue& q = director->getRenderQueue();
    EXPECT_EQ(q.quads().size(), 5u);
    EXPECT_EQ(q.drawCallCount(), 1u);
    const RenderCommand& cmd = q.commands().front();
    EXPECT_EQ(cmd.texture, p->getTexture());
    // (source alpha, one) on straight pictures is (one, one) on premultiplied ones.
    EXPECT_EQ(cmd.blend, (BlendFunc{BlendFactor::One, BlendFactor::One}));
    for (const Quad& quad : q.quads()) {
        // A premultiplied channel is the straight one times alpha, so it can never be larger than
        // alpha.
        EXPECT_LE(quad.bl.color.r, quad.bl.color.a);
        EXPECT_LE(quad.bl.color.b, quad.bl.color.a);
    }
    // The oldest particle (born at 0.1 s) is 0.4 s into its life: r 0.6, a 0.6.
    const Color4B oldest = q.quads().front().bl.color;
    // Alpha is 0.6 x 255 = 153. Red is multiplied by alpha as well: 0.6 x 0.6 x 255, about 92.
    // Taking the front quad relies on quads being queued in order of birth.
    EXPECT_NEAR(oldest.a, 153, 3);
    EXPECT_NEAR(oldest.r, 92, 3);
}

TEST_F(ParticleTest, SmokeBuiltInCodeRisesAndFadesToTheEndColour) {
    Image white;
    ASSERT_TRUE(white.initWithRawData(std::vector<uint8_t>(16 * 16 * 4, 255).data(), 16, 16));
    RefPtr<ParticleSystem> steam = ParticleSystem::createSmoke();
    ASSERT_TRUE(steam);
    // The built-in effect gets its picture from the test, so no smoke image is needed among the
    // test assets.
    steam->setTexture(TextureCache::getInstance()->addImage(white, "test:steam"));
    steam->setRandomSeed(3);
    steam->setScale(0.2f);
    steam->setEndColor(Color4F::from({255, 255, 255, 80}));
    steam->setTotalParticles(6);
    scene->addChild(steam);
    advance(6);
    EXPECT_EQ(steam->getParticleCount(), 6u);
    for (size_t i = 0; i < steam->getParticleCount(); ++i) {
        const ParticleSystem::ParticleView v = steam->particleAt(i);
        EXPECT_GT(v.position.y, 0);
        // Heading for white at alpha 80/255 from grey at full alpha.
        EXPECT_GE(v.color.r, 0.77f);
        // Alpha falls from 1 towards 80/255, about 0.31, and must not go below it at any age; the
        // 0.01 allows for rounding.
        EXPECT_GE(v.color.a, 80.0f / 255 - 0.01f);
    }
    EXPECT_EQ(director->getRenderQueue().drawCallCount(), 1u);
}

TEST_F(ParticleTest, MissingOrBrokenDefinitionsGiveNoSystem) {
    EXPECT_FALSE(ParticleSystem::create("absent.plist"));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], "absent.plist");

    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("particle_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // reportsMissing tells whether the missing-file callback must fire. The definitions themselves
    // exist on disk, so it is true just for the one that names an absent texture; the others fail
    // on their content, such as a count of 0 or one far too large for an int.
    struct Case {
        const char* name;
        const char* text;
        bool reportsMissing;
    } cases[] = {
        {"notxml.plist", "<plist><dict><key>maxParticles", false},
        {"nodict.plist", "<plist version=\"1.0\"><array/></plist>", false},
        {"empty.plist", "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>0</integer></dict></plist>",
         false},
        {"huge.plist", "<plist version=\"1.0\"><dict><key>maxParticles</key><real>1e30</real></dict></plist>", false},
        {"notexture.plist",
         "<plist version=\"1.0\"><dict><key>maxParticles</key><integer>3</integer>"
         "<key>textureFileName</key><string>nowhere.png</string></dict></plist>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before create reads it.
        std::ofstream(dir / c.name) << c.text;
        // Drops the names left by absent.plist and by earlier cases.
        missing.clear();
        EXPECT_FALSE(ParticleSystem::create((dir / c.name).string()));
        EXPECT_EQ(!missing.empty(), c.reportsMissing);
    }
    // An ASSERT inside the loop would return from the test before this line and leave the folder
    // behind.
    fs::remove_all(dir);
}

} // namespace

namespace {

// The definition files the game loads, as the asset generator writes them.
TEST_F(ParticleTest, EveryGameParticleFileLoadsAndEmits) {
    FileUtils* fu = FileUtils::getInstance();
    // Replaces the data folder chosen in SetUp, while the missing-file callback stays in use for
    // the check at the end.
    fu->setAssetsRoot(GLAMDRIFT_TEST_ASSETS_DIR);
    fu->setSearchPaths({"hd"});
    for (const char* name :
         {"makeup_particle.plist", "makeup_particle_eye.plist", "title_star.plist", "level.plist", "runway.plist"}) {
        SCOPED_TRACE(name);
        RefPtr<ParticleSystem> p = ParticleSystem::create(name);
        // A failed ASSERT leaves the whole test, so the files after a broken one are not tried.
        ASSERT_TRUE(p);
        ASSERT_NE(p->getTexture(), nullptr);
        scene->addChild(p);
        advance(0.5f);
        EXPECT_GT(p->getParticleCount(), 0u);
        EXPECT_LE(p->getParticleCount(), size_t(p->getTotalParticles()));
        p->removeFromParent();
    }
    // Checked once after the loop, so it covers the definitions and the textures they name for all
    // the files.
    EXPECT_TRUE(missing.empty());
}

} // namespace

/*
 * Emits, moves and draws textured particles described by a ParticleConfig. On every update the
 * living particles age and move, the dead ones are removed, and only then are new ones emitted at
 * the configured rate while there is room. Each particle is given its random start values and its
 * per-second changes at birth, so a step mostly adds those changes scaled by the elapsed time.
 * Positions are kept relative to the emitter's origin at birth, and drawing decides whether they
 * follow the node or stay behind. Random values come from one stream per system, so the order in
 * which they are drawn matters for repeatable runs.
 */
#include "engine/ParticleSystem.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderQueue.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Each system draws its own stream, so two emitters side by side do not move in step,
// while a run that makes the same systems in the same order repeats itself exactly.
uint32_t nextSeed() {
    static uint32_t created = 0;
    // The multiplier is odd, so in wrapping 32-bit arithmetic no seed repeats until the counter
    // itself wraps.
    return 0x5eed1234u + 0x9e3779b9u * created++;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Color4F clampColor(const Color4F& c) { return {clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)}; }

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/",
    // and "fire.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto system = RefPtr<ParticleSystem>::adopt(new ParticleSystem());
    return system->initWithFile(plistFile) ? system : nullptr;
}

RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config, Texture* texture) {
    auto system = RefPtr<ParticleSystem>::adopt(new ParticleSystem());
    return system->initWithConfig(config, texture) ? system : nullptr;
}

ParticleConfig ParticleSystem::smokeConfig(int totalParticles) {
    ParticleConfig c;
    c.totalParticles = totalParticles;
    c.duration = ParticleConfig::kDurationInfinity;
    c.mode = ParticleEmitterMode::Gravity;
    c.angle = 90;
    c.angleVar = 5;
    c.speed = 25;
    c.speedVar = 10;
    c.posVar = {20, 0};
    c.life = 4;
    c.lifeVar = 1;
    c.startSize = 60;
    c.startSizeVar = 10;
    c.endSize = 100;
    c.endSizeVar = 20;
    c.startColor = {0.8f, 0.8f, 0.8f, 1};
    c.startColorVar = {0.02f, 0.02f, 0.02f, 0};
    c.endColor = {0.5f, 0.5f, 0.5f, 0};
    // Matches births to deaths: 100 particles with a life of 4 seconds need 25 new ones a second
    // to stay at full count.
    c.emissionRate = float(totalParticles) / c.life;
    c.blend = BlendFunc::alphaNonPremultiplied();
    return c;
}

RefPtr<ParticleSystem> ParticleSystem::createSmoke(int totalParticles) {
    return createWithConfig(smokeConfig(totalParticles));
}

ParticleSystem::ParticleSystem() : m_random(nextSeed()) {}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::optional<ParticleConfig> config = ParticleConfig::fromFile(plistFile);
    if (!config) {
        return false;
    }
    if (config->textureFile.empty()) {
        log("particle file %s: no textureFileName", plistFile.c_str());
        return false;
    }
    // Beside the definition first, as the tools that write these files expect.
    FileUtils* files = FileUtils::getInstance();
    const std::string besideFile = directoryOf(files->fullPathForFilename(plistFile)) + config->textureFile;
    Texture* texture = nullptr;
    // An absolute texture path skips the look beside the definition. front() relies on the check
    // above that the name is not empty.
    if (config->textureFile.front() != '/' && files->isFileExist(besideFile)) {
        texture = TextureCache::getInstance()->addImage(besideFile);
    } else {
        texture = TextureCache::getInstance()->addImage(config->textureFile);
    }
    if (!texture) {
        return false;
    }
    if (!initWithConfig(*config, texture)) {
        return false;
    }
    // The file's source position places the node itself; the particles then start around the
    // node's origin.
    setPosition(config->sourcePosition);
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture* texture) {
    // A count below 1 is refused here, so createSmoke(0) returns null. The texture may be null:
    // the system then runs but draws nothing.
    if (!Node::init() || config.totalParticles < 1) {
        return false;
    }
    setAnchorPoint({0, 0});
    m_config = config;
    m_texture = RefPtr<Texture>(texture);
    // Room for the full count is reserved up front, so emission does not reallocate unless the
    // total is raised later.
    m_particles.reserve(size_t(config.totalParticles));
    // Advances only while the system is on the stage.
    scheduleUpdate();
    return true;
}

void ParticleSystem::setConfig(const ParticleConfig& config) {
    m_config = config;
    // Unlike setTotalParticles, which accepts 0, this keeps room for at least one particle. Living
    // particles keep the values they were born with.
    setTotalParticles(std::max(1, config.totalParticles));
}

void ParticleSystem::setTotalParticles(int total) {
    m_config.totalParticles = std::max(0, total);
    if (m_particles.size() > size_t(m_config.totalParticles)) {
        // New particles are appended and removal keeps their order, so shrinking cuts off the
        // youngest ones.
        m_particles.resize(size_t(m_config.totalParticles));
    }
}

// Returns a value from -1 to 1, both included, for scaling a variance: a life of 4 with variance 1
// falls between 3 and 5. Each call advances the stream, so adding, removing or reordering calls
// changes the values that follow.
float ParticleSystem::spread() {
    // Built on the raw 32-bit output: the standard distributions differ between libraries.
    return float(double(m_random()) / double(std::mt19937::max()) * 2.0 - 1.0);
}

bool ParticleSystem::addParticle() {
    if (isFull()) {
        return false;
    }
    m_particles.emplace_back();
    initParticle(m_particles.back());
    return true;
}

void ParticleSystem::initParticle(Particle& p) {
    const ParticleConfig& c = m_config;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * spread());
    // The floor prevents division by zero in the rates below. A particle with a timeToLive of 0 is
    // still created and goes at the next update.
    const float life = std::max(p.timeToLive, 1e-4f);

    // Braced lists are evaluated left to right, so x takes its random value before y on every
    // compiler; function arguments would not promise that.
    p.pos = {c.posVar.x * spread(), c.posVar.y * spread()};
    // A system is usually placed after it is made, and one particle may be added before that.
    p.unplaced = !isRunning();
    // The emitter's origin in world space, kept so that the particle can stay behind when the node
    // moves on.
    p.birthWorld = nodeToWorldTransform().apply({0, 0});

    const Color4F start =
        clampColor({c.startColor.r + c.startColorVar.r * spread(), c.startColor.g + c.startColorVar.g * spread(),
                    c.startColor.b + c.startColorVar.b * spread(), c.startColor.a + c.startColorVar.a * spread()});
    const Color4F end =
        clampColor({c.endColor.r + c.endColorVar.r * spread(), c.endColor.g + c.endColorVar.g * spread(),
                    c.endColor.b + c.endColorVar.b * spread(), c.endColor.a + c.endColorVar.a * spread()});
    p.color = start;
    // Changes are per second: alpha going from 1 to 0 over 4 seconds gives -0.25. Both ends are
    // clamped first, so the fade runs between displayable colours.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    // With the marker value the size stays constant, and no random number is drawn for an end
    // size.
    if (c.endSize == ParticleConfig::kSameAsStart) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * spread());
        p.deltaSize = (endSize - p.size) / life;
    }

    p.rotation = c.startSpin + c.startSpinVar * spread();
    const float endSpin = c.endSpin + c.endSpinVar * spread();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = (c.angle + c.angleVar * spread()) * kDegToRad;
    if (c.mode == ParticleEmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * spread();
        // dir is a velocity in this mode: angle 90 with speed 25 gives about (0, 25), straight up.
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
        if (c.rotationIsDir) {
            // Node rotation is in degrees and clockwise, while atan2 gives counter-clockwise
            // radians, hence the sign and the division.
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
        }
    } else {
        p.radius = c.startRadius + c.startRadiusVar * spread();
        if (c.endRadius == ParticleConfig::kSameAsStart) {
            p.deltaRadius = 0;
        } else {
            p.deltaRadius = (c.endRadius + c.endRadiusVar * spread() - p.radius) / life;
        }
        p.angle = angle;
        // Stored in radians per second despite the field's name, as p.angle is in radians as well.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kDegToRad;
        // The spread of the source moves the circle's centre.
        p.dir = p.pos;
        p.pos = p.dir + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
}

// Moves one particle by dt using the values set at birth. The mode must be the one it was born
// with, as dir is a velocity in one mode and a centre in the other.
void ParticleSystem::stepParticle(Particle& p, float dt) const {
    if (m_config.mode == ParticleEmitterMode::Gravity) {
        const Vec2 radial = p.pos.normalized();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1), so a
        // positive tangential acceleration swirls counter-clockwise.
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + m_config.gravity;
        // Velocity changes before position, so the new speed applies within this step: 25 upwards
        // with gravity -10 over 0.1 s becomes 24 and moves the particle 2.4.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        if (m_config.rotationIsDir) {
            p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
        }
    } else {
        p.angle += p.degreesPerSecond * dt;
        // Stops at the centre; a negative radius would carry the particle out on the opposite
        // side.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        p.pos = p.dir + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    // May drift slightly outside 0 to 1 through rounding; draw and particleAt clamp when they read
    // it.
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    // With rotationIsDir in gravity mode the rotation was already set from the velocity above, and
    // adding spin would turn the particle away from its path.
    if (!m_config.rotationIsDir || m_config.mode != ParticleEmitterMode::Gravity) {
        p.rotation += p.deltaRotation * dt;
    }
}

// Ends emission only: living particles go on until their time runs out.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_config.duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

void ParticleSystem::update(float dt) {
    // Particles age first; those born this frame start whole.
    const Vec2 origin = nodeToWorldTransform().apply({0, 0});
    for (Particle& p : m_particles) {
        // The first update after an early birth adopts the emitter's present place, so the
        // particle does not start where the node was before it was positioned.
        if (p.unplaced) {
            p.birthWorld = origin;
            p.unplaced = false;
        }
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            stepParticle(p, dt);
        }
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.timeToLive <= 0; });

    if (m_active) {
        const float rate = m_config.emissionRate;
        if (rate > 0) {
            const float interval = 1.0f / rate;
            // No emission time builds up while the system is full; otherwise a burst of particles
            // would follow as soon as some died.
            if (!isFull()) {
                m_emitCounter += dt;
            }
            // The tolerance keeps whole-frame multiples of the interval from slipping a frame.
            while (!isFull() && m_emitCounter + 1e-5f >= interval) {
                addParticle();
                // The remainder carries over: at 25 a second the interval is 0.04, so a step of
                // 0.1 emits 2 and keeps 0.02 for the next update.
                m_emitCounter -= interval;
            }
        }
        m_elapsed += dt;
        // A negative duration means endless emission. The tolerance lets whole frames that add up
        // to the duration end it on time.
        if (m_config.duration >= 0 && m_elapsed + 1e-5f >= m_config.duration) {
            stopSystem();
        }
    }

    if (!m_active && m_particles.empty() && m_autoRemove && getParent()) {
        // Waits until the last particle is gone. It stays the final step because leaving the
        // parent may release this system.
        removeFromParent(true);
    }
}

Vec2 ParticleSystem::drawPosition(const Particle& p, const AffineTransform& worldToNode) const {
    if (m_positionType == ParticlePositionType::Grouped || p.unplaced) {
        return p.pos;
    }
    // The birth origin is brought back into the node's present space. If the node moved from x 100
    // to 130 without turning, that origin is at -30, and a particle at 5 is drawn at -25, which is
    // still 105 in the world.
    return worldToNode.apply(p.birthWorld) + p.pos;
}

ParticleSystem::ParticleView ParticleSystem::particleAt(size_t index) const {
    // An index past the end returns a default view instead of failing, as particles may have died
    // since the caller counted them.
    if (index >= m_particles.size()) {
        return {};
    }
    const Particle& p = m_particles[index];
    return {drawPosition(p, worldToNodeTransform()), p.size, p.rotation, clampColor(p.color), p.timeToLive};
}

void ParticleSystem::draw(RenderQueue& queue, const AffineTransform& world) {
    if (!m_texture || m_particles.empty()) {
        return;
    }
    // Our textures hold premultiplied colour, so "source alpha" in a file written for
    // straight pictures becomes "one" here with the vertex colour premultiplied: the same
    // picture on screen, additive or not.
    BlendFunc blend = m_config.blend;
    if (blend.src == BlendFactor::SrcAlpha) {
        blend.src = BlendFactor::One;
    }
    float vTop = 0, vBottom = 1;
    if (m_texture->isOriginBottomLeft()) {
        // A texture whose first row is the bottom one needs its v coordinates exchanged, or the
        // picture would appear upside down.
        std::swap(vTop, vBottom);
    }
    // Inverts the very transform used for drawing, so for particles that stay behind the two
    // cancel out at the birth origin.
    const AffineTransform worldToNode = world.inverted();
    const float opacity = float(getDisplayedOpacity()) / 255.0f;
    const Color3B tint = getDisplayedColor();
    for (const Particle& p : m_particles) {
        const Color4F c = clampColor(p.color);
        const float a = c.a * opacity;
        // Applies tint, alpha and opacity in one step: 0.8 at alpha 0.5 with tint 255 gives 102.
        // Rounding avoids the loss that plain truncation would cause.
        auto channel = [a](float v, uint8_t t) { return uint8_t(std::lround(v * a * float(t))); };
        const Color4B color{channel(c.r, tint.r), channel(c.g, tint.g), channel(c.b, tint.b),
                            uint8_t(std::lround(a * 255.0f))};
        const Vec2 centre = drawPosition(p, worldToNode);
        const float half = p.size / 2;
        // Clockwise spin, as for nodes.
        const float r = -p.rotation * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        // The corner is turned about the particle's centre in node space and then sent through the
        // world transform, so the node's own scale and rotation affect the quad too.
        auto corner = [&](float x, float y) { return world.apply(centre + Vec2{x * cs - y * sn, x * sn + y * cs}); };
        Quad q;
        q.bl = {corner(-half, -half), color, 0, vBottom};
        q.br = {corner(half, -half), color, 1, vBottom};
        q.tl = {corner(-half, half), color, 0, vTop};
        q.tr = {corner(half, half), color, 1, vTop};
        queue.addQuad(m_texture.get(), blend, q);
    }
}

} // namespace engine

#pragma once

#include "engine/Node.h"
#include "engine/ParticleConfig.h"
#include "engine/Texture.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

enum class ParticlePositionType {
    Free,    // particles stay where they were born when the emitter moves on
    Grouped, // particles move with the emitter
};

// A particle emitter. Emits `emissionRate` particles a second up to `totalParticles` alive
// at once, for `duration` seconds (or for ever), while it is running in a scene; every
// particle lives `life` seconds, moving, growing, spinning and changing colour as its
// config says. All particles draw as quads of one texture and blend state, which the render
// queue turns into a single draw call.
//
// The emitter sits at the node's position (content size zero, so the anchor does not
// matter); scale and rotation of the node apply to the whole cloud. Randomness comes from
// the system's own generator: systems made in the same order with the same settings
// behave the same on every run, and setRandomSeed pins one down for tests.
class ParticleSystem : public Node {
public:
    // From a particle definition file by asset name. The texture is looked up beside the file
    // first, then through the search paths. Null when the file or its texture is missing
    // (reported as a missing asset) or the file is not a particle definition (logged).
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    // From settings built in code; `texture` may be set later.
    static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config, Texture* texture = nullptr);
    // Slow, widening, rising grey puffs that thin out as they climb (smoke, steam). Give it
    // a texture before it shows anything.
    static RefPtr<ParticleSystem> createSmoke(int totalParticles = 200);
    [[nodiscard]] static ParticleConfig smokeConfig(int totalParticles);

    ParticleSystem();
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, Texture* texture);

    // Emission.
    // Adds one particle now, whatever the emission rate; false when the system is full.
    bool addParticle();
    // Stops emitting; the particles alive live on.
    void stopSystem();
    // Starts emitting again from time 0 and drops the particles alive.
    void resetSystem();
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] size_t getParticleCount() const { return m_particles.size(); }
    [[nodiscard]] bool isFull() const { return int(m_particles.size()) >= m_config.totalParticles; }
    [[nodiscard]] float getElapsed() const { return m_elapsed; }
    // Removes the system from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemove = autoRemove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setRandomSeed(uint32_t seed) { m_random.seed(seed); }

    // Settings. Changing one affects particles born afterwards.
    [[nodiscard]] const ParticleConfig& getConfig() const { return m_config; }
    void setConfig(const ParticleConfig& config);
    // Fewer than are alive drops the youngest.
    void setTotalParticles(int total);
    [[nodiscard]] int getTotalParticles() const { return m_config.totalParticles; }
    void setDuration(float seconds) { m_config.duration = seconds; }
    [[nodiscard]] float getDuration() const { return m_config.duration; }
    void setLife(float seconds) { m_config.life = seconds; }
    [[nodiscard]] float getLife() const { return m_config.life; }
    void setLifeVar(float seconds) { m_config.lifeVar = seconds; }
    void setPosVar(const Vec2& variance) { m_config.posVar = variance; }
    [[nodiscard]] const Vec2& getPosVar() const { return m_config.posVar; }
    void setEmissionRate(float perSecond) { m_config.emissionRate = perSecond; }
    [[nodiscard]] float getEmissionRate() const { return m_config.emissionRate; }
    void setStartColor(const Color4F& color) { m_config.startColor = color; }
    void setStartColorVar(const Color4F& color) { m_config.startColorVar = color; }
    void setEndColor(const Color4F& color) { m_config.endColor = color; }
    void setEndColorVar(const Color4F& color) { m_config.endColorVar = color; }
    [[nodiscard]] const Color4F& getEndColor() const { return m_config.endColor; }
    void setStartSize(float points) { m_config.startSize = points; }
    void setEndSize(float points) { m_config.endSize = points; }
    void setSpeed(float speed) { m_config.speed = speed; }
    void setAngle(float degrees) { m_config.angle = degrees; }
    void setGravity(const Vec2& gravity) { m_config.gravity = gravity; }
    void setEmitterMode(ParticleEmitterMode mode) { m_config.mode = mode; }
    void setPositionType(ParticlePositionType type) { m_positionType = type; }
    [[nodiscard]] ParticlePositionType getPositionType() const { return m_positionType; }

    void setTexture(Texture* texture) { m_texture = RefPtr<Texture>(texture); }
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    // In straight-alpha terms, as particle files write it.
    void setBlendFunc(const BlendFunc& blend) { m_config.blend = blend; }
    [[nodiscard]] const BlendFunc& getBlendFunc() const { return m_config.blend; }

    // What one particle looks like now, in the system's node space (tests, debugging).
    struct ParticleView {
        Vec2 position;
        float size = 0;
        float rotation = 0;
        Color4F color;
        float timeToLive = 0;
    };
    [[nodiscard]] ParticleView particleAt(size_t index) const;

    void update(float dt) override;
    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    struct Particle {
        Vec2 pos;        // from the emitter at birth, node space
        Vec2 birthWorld; // world position of the emitter at birth (free particles)
        // Born before the system was on the stage: it takes the emitter's place at the first step.
        bool unplaced = false;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    float spread(); // uniform in [-1, 1]
    void initParticle(Particle& p);
    void stepParticle(Particle& p, float dt) const;
    [[nodiscard]] Vec2 drawPosition(const Particle& p, const AffineTransform& worldToNode) const;

    ParticleConfig m_config;
    RefPtr<Texture> m_texture;
    ParticlePositionType m_positionType = ParticlePositionType::Free;
    std::vector<Particle> m_particles;
    std::mt19937 m_random;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    bool m_active = true;
    bool m_autoRemove = false;
};

} // namespace engine

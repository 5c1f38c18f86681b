#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"

#include <optional>
#include <string>

namespace engine {

enum class ParticleEmitterMode {
    Gravity, // particles fly off with a speed and feel gravity, radial and tangential pulls
    Radius,  // particles circle the source while their radius runs from start to end
};

// Everything that shapes a particle system, as the particle definition (.plist) files
// describe it. Angles are degrees; emission angles count counter-clockwise from +x (so 90
// is straight up), spins clockwise like node rotation. Sizes and distances are points.
// Every "...Var" is the half-width of a uniform spread around its value.
struct ParticleConfig {
    static constexpr float kDurationInfinity = -1;
    // As an end size or end radius: the same as the start value of each particle.
    static constexpr float kSameAsStart = -1;

    int totalParticles = 100;
    float duration = kDurationInfinity;
    // Particles per second; 0 emits only what addParticle() adds.
    float emissionRate = 0;
    ParticleEmitterMode mode = ParticleEmitterMode::Gravity;

    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 posVar;

    float startSize = 16, startSizeVar = 0;
    float endSize = kSameAsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;

    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Turn each particle to face where it flies.
    bool rotationIsDir = false;

    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = kSameAsStart, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    // As the file states it, for straight-alpha pictures; drawing adapts it to our
    // premultiplied textures.
    BlendFunc blend = BlendFunc::alphaNonPremultiplied();
    std::string textureFile;
    // Where the file puts the emitter (the system's position until the caller moves it).
    Vec2 sourcePosition;

    // Reads a particle definition file (an XML property list) by asset name or path. The
    // texture name is kept as written. Nothing when the file is missing (reported as a
    // missing asset) or is not a particle definition (logged).
    static std::optional<ParticleConfig> fromFile(const std::string& path);
    static std::optional<ParticleConfig> fromPlistText(const std::string& xml, const std::string& nameForLog);
};

} // namespace engine

// Particle definition files: parsed, and when accepted run for a few frames.
#include <string>

#include "FuzzSupport.h"
#include "engine/ParticleConfig.h"
#include "engine/ParticleSystem.h"

// Parses the input as a particle definition, builds a system from an accepted one and steps it.
// Text that is refused, or a config that gives no system, ends the input without a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<engine::ParticleConfig> config = engine::ParticleConfig::fromPlistText(text, "fuzz.plist");
    if (!config) return 0;
    fuzz::require(config->totalParticles >= 1 && config->totalParticles <= 100000, "particle count in range");
    engine::RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::createWithConfig(*config);
    if (!system) return 0;
    for (int frame = 0; frame < 8; ++frame) {
        system->update(1.0f / 60);
        // The count is checked after each step, not just at the end, so a brief overshoot is
        // caught too. The cast cannot wrap, as totalParticles was shown to be at least 1.
        fuzz::require(system->getParticleCount() <= static_cast<size_t>(config->totalParticles),
                      "never more particles than the file allows");
    }
    return 0;
}

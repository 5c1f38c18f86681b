#pragma once

#include "engine/Ref.h"
#include "engine/Texture.h"

namespace engine {

// An offscreen framebuffer with an RGBA8 colour texture, for render textures and the
// headless frame. The GL framebuffer is made on first bind, so a target can be created
// before a context exists. Bind it through RenderBackend::bindTarget.
class RenderTarget : public Ref {
public:
    static RefPtr<RenderTarget> create(int widthPixels, int heightPixels);
    ~RenderTarget() override;

    [[nodiscard]] int getPixelsWide() const { return m_texture->getPixelsWide(); }
    [[nodiscard]] int getPixelsHigh() const { return m_texture->getPixelsHigh(); }
    // The colour attachment; origin bottom-left. Lives as long as the target (or longer,
    // for whoever retains it).
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }

    // GL framebuffer name, created on first use. GL thread only.
    unsigned framebuffer() const;

private:
    RenderTarget() = default;
    RefPtr<Texture> m_texture;
    mutable unsigned m_fbo = 0;
    mutable uint64_t m_contextGeneration = 0;
};

} // namespace engine

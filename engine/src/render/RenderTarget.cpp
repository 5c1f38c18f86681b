/*
 * Pairs a texture with a framebuffer object that draws into it, made on the first framebuffer()
 * call and again whenever the context generation has changed.
 */
#include "engine/RenderTarget.h"

#include "engine/GLContext.h"
#include "engine/Log.h"

#include <GLES2/gl2.h>

namespace engine {

RefPtr<RenderTarget> RenderTarget::create(int widthPixels, int heightPixels) {
    RefPtr<Texture> texture = Texture::createForRenderTarget(widthPixels, heightPixels);
    if (!texture) {
        return nullptr;
    }
    RefPtr<RenderTarget> target = RefPtr<RenderTarget>::adopt(new RenderTarget());
    target->m_texture = std::move(texture);
    return target;
}

RenderTarget::~RenderTarget() {
    // A name from an earlier generation could belong to another object in the present context, so
    // it is not deleted there.
    if (m_fbo != 0 && GLContext::generation() == m_contextGeneration) {
        glDeleteFramebuffers(1, &m_fbo);
    }
}

unsigned RenderTarget::framebuffer() const {
    if (m_fbo != 0 && m_contextGeneration == GLContext::generation()) {
        // A cached name is returned without binding it; only the creation path below leaves the
        // framebuffer bound.
        return m_fbo;
    }
    unsigned texture = m_texture->getName();
    glGenFramebuffers(1, &m_fbo);
    m_contextGeneration = GLContext::generation();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("render target %dx%d incomplete (0x%x)", getPixelsWide(), getPixelsHigh(), status);
    }
    return m_fbo;
}

} // namespace engine

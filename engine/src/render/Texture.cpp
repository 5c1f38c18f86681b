#include "engine/Texture.h"

#include "engine/Director.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"

#include <GLES2/gl2.h>

#include <atomic>

namespace engine {

void Texture::changed() {
    static std::atomic<uint64_t> next{1};
    m_serial = next++;
}

RefPtr<Texture> Texture::createWithImage(const Image& image) {
    if (image.empty()) {
        return nullptr;
    }
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture());
    if (!t->updateWithImage(image)) {
        return nullptr;
    }
    return t;
}

RefPtr<Texture> Texture::createForRenderTarget(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        return nullptr;
    }
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture());
    t->m_width = widthPixels;
    t->m_height = heightPixels;
    t->m_originBottomLeft = true;
    t->m_pixelsDirty = true;
    t->changed();
    t->uploadIfCurrent();
    return t;
}

Texture::~Texture() {
    if (m_name != 0 && GLContext::generation() == m_contextGeneration) {
        glDeleteTextures(1, &m_name);
    }
}

Size Texture::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) {
        scale = 1;
    }
    return {m_width / scale, m_height / scale};
}

void Texture::setAntiAliasTexParameters() {
    m_antiAlias = true;
    m_filterDirty = true;
    changed();
}

void Texture::setAliasTexParameters() {
    m_antiAlias = false;
    m_filterDirty = true;
    changed();
}

bool Texture::updateWithImage(const Image& image) {
    if (image.empty()) {
        return false;
    }
    m_width = image.getWidth();
    m_height = image.getHeight();
    m_originBottomLeft = false;
    m_pixels = image.getData();
    if (!image.isPremultiplied()) {
        Image copy;
        copy.initWithPixels(std::move(m_pixels), m_width, m_height, false);
        copy.premultiply();
        m_pixels = std::move(copy.getData());
    }
    m_pixelsDirty = true;
    changed();
    uploadIfCurrent();
    return true;
}

void Texture::uploadIfCurrent() {
    if (GLContext::current()) {
        getName();
    }
}

unsigned Texture::getName() const {
    if (m_name != 0 && m_contextGeneration != GLContext::generation()) {
        // Made under a context that is gone: the name means nothing now.
        m_name = 0;
        if (m_pixels.empty() && !m_originBottomLeft) {
            log("texture %dx%d lost its pixels with its GL context", m_width, m_height);
        }
        m_pixelsDirty = true;
    }
    if (m_name == 0) {
        glGenTextures(1, &m_name);
        m_contextGeneration = GLContext::generation();
        m_filterDirty = true;
    }
    glBindTexture(GL_TEXTURE_2D, m_name);
    if (m_pixelsDirty) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     m_pixels.empty() ? nullptr : m_pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        m_pixelsDirty = false;
        m_filterDirty = true;
    }
    if (m_filterDirty) {
        GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        m_filterDirty = false;
    }
    return m_name;
}

} // namespace engine

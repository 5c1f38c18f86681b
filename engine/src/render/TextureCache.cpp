/*
 * Keeps one texture per stored key, which is a file's full path or a name the caller makes up for
 * a picture drawn in code. Loading by name looks in the map first and decodes the file only on a
 * miss. The map's RefPtr owns the texture and callers get a bare pointer, so code that keeps one
 * past a removal or a purge must hold a reference of its own.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache instance;
    return &instance;
}

std::string TextureCache::keyFor(const std::string& name) const {
    // A key stored as given wins before the file search, so made-up keys are found again; a short
    // file name becomes the full path addImage stored it under.
    if (m_textures.count(name)) {
        return name;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    if (auto it = m_textures.find(name); it != m_textures.end()) {
        return it->second.get();
    }
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(name);
    if (full.empty()) {
        fu->reportMissingAsset(name);
        return nullptr;
    }
    // Different names can lead to the same file; looking again by full path makes them share one
    // texture.
    if (auto it = m_textures.find(full); it != m_textures.end()) {
        return it->second.get();
    }
    Image image;
    if (!image.initWithFile(full)) {
        return nullptr;
    }
    RefPtr<Texture> texture = Texture::createWithImage(std::move(image));
    if (!texture) {
        return nullptr;
    }
    Texture* raw = texture.get();
    m_textures[full] = std::move(texture);
    return raw;
}

Texture* TextureCache::addImage(const Image& image, const std::string& key) {
    RefPtr<Texture> texture = Texture::createWithImage(image);
    if (!texture) {
        log("cannot make a texture from an empty image (%s)", key.c_str());
        return nullptr;
    }
    Texture* raw = texture.get();
    m_textures[key] = std::move(texture);
    return raw;
}

Texture* TextureCache::textureForKey(const std::string& key) const {
    auto it = m_textures.find(keyFor(key));
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { m_textures.erase(keyFor(key)); }

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second.get() == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the cache's own reference, so nobody else holds the texture.
        if (it->second->referenceCount() == 1) {
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

} // namespace engine

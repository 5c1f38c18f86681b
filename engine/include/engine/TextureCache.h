#pragma once

#include "engine/Ref.h"
#include "engine/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

class Image;

// Every texture loaded by name, keyed by the file's full path, so a picture used by many
// sprites is decoded and uploaded once. The cache holds one reference to each texture.
class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture for an asset name or full path, loading it on first use. Null when the
    // file is missing (reported once, as a missing asset) or not a readable picture.
    Texture* addImage(const std::string& name);
    // A texture made from `image`, kept under `key` (a name of the caller's choosing); an
    // existing entry under the same key is replaced.
    Texture* addImage(const Image& image, const std::string& key);

    // By key: a full path, an asset name that resolves to one, or an addImage(Image) key.
    [[nodiscard]] Texture* textureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    [[nodiscard]] size_t textureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    [[nodiscard]] std::string keyFor(const std::string& name) const;
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
};

} // namespace engine

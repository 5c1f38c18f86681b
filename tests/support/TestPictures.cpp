/*
 * Makes sprites from computed pixels: a function fills an image, the texture cache takes it under
 * the key, and the sprite is created on the texture that comes back.
 */
#include "TestPictures.h"

#include "engine/Image.h"
#include "engine/TextureCache.h"

namespace harness {

engine::RefPtr<engine::Sprite> pictureSprite(const std::string& key, int w, int h,
                                             const std::function<engine::Color4B(int, int)>& at) {
    engine::Image img;
    img.initWithPixelFunction(w, h, false, at);
    return engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(img, key));
}

engine::RefPtr<engine::Sprite> solidSprite(const std::string& key, int w, int h, engine::Color4B colour) {
    return pictureSprite(key, w, h, [colour](int, int) { return colour; });
}

} // namespace harness

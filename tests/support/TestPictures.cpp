#include "TestPictures.h"

#include "engine/Image.h"
#include "engine/TextureCache.h"

#include <vector>

namespace harness {

engine::RefPtr<engine::Sprite> pictureSprite(const std::string& key, int w, int h,
                                             const std::function<engine::Color4B(int, int)>& at) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = at(x, y);
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    engine::Image img;
    img.initWithPixels(std::move(px), w, h, false);
    return engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(img, key));
}

engine::RefPtr<engine::Sprite> solidSprite(const std::string& key, int w, int h, engine::Color4B colour) {
    return pictureSprite(key, w, h, [colour](int, int) { return colour; });
}

} // namespace harness

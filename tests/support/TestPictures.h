#pragma once

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include <functional>
#include <string>

namespace harness {

// A w x h pixel sprite, straight alpha, each pixel from `at(x, y)` (y from the top), its
// texture cached under `key`.
engine::RefPtr<engine::Sprite> pictureSprite(const std::string& key, int w, int h,
                                             const std::function<engine::Color4B(int, int)>& at);

// A w x h pixel sprite in one colour.
engine::RefPtr<engine::Sprite> solidSprite(const std::string& key, int w, int h, engine::Color4B colour);

} // namespace harness

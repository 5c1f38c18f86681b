#pragma once

#include "engine/Image.h"

#include <optional>
#include <string>

// The game's icon (window and desktop menu): the first model's face, cut from her portrait
// in the generated art, on a rounded pink tile. Drawn from the art rather than kept as a file
// of its own, so it always looks like the game the art generator makes.
namespace desktop_icon {

// The portrait the face comes from, under the assets root's "hd" folder.
inline constexpr const char* kPortrait = "pop_model_sub_0.png";
inline constexpr int kSize = 256;

// The icon drawn from a portrait (straight alpha, `size` pixels square); empty when the
// portrait is empty.
engine::Image compose(const engine::Image& portrait, int size = kSize);
// The icon from the portrait under `assetsRoot`; nothing when the portrait cannot be read.
std::optional<engine::Image> fromAssets(const std::string& assetsRoot, int size = kSize);

} // namespace desktop_icon

#pragma once

#include <cstdint>

// The 21 sprite slots of a model. Every slot but Root is a child of the Root container.
enum class ModelSprite : int32_t {
    Root = 0,
    Body,
    Eye,
    EyeBrow,
    Lips,
    Hair,
    Dress,
    Mask,
    Earring,
    Necklace,
    Bracelet,
    Shoes,
    Crown,
    Bag,
    Bouquet,
    Glove,
    Veil,
    Upperclo,
    Downclo,
    Glasses,
    Socks,
};
constexpr int kModelSpriteCount = 21;
// "No slot": the pending makeup before a stroke starts.
constexpr int kNoModelSprite = 21;

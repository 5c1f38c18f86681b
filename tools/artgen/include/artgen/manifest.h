// The list of every file the generator writes: what the game may load by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace artgen {

enum class AssetKind { Image, Particle, Sound, Music };

struct AssetInfo {
    std::string name; // file name under the "hd" folder
    AssetKind kind;
    int width = 0; // pixels (images only; double resolution)
    int height = 0;
    double seconds = 0.0; // length (sounds and music only)
};

// Every asset, in a fixed order. Built once, lives for the process.
[[nodiscard]] const std::vector<AssetInfo>& manifest();

// The entry of `name`, or null when the generator does not make such a file.
[[nodiscard]] const AssetInfo* findAsset(std::string_view name);

} // namespace artgen

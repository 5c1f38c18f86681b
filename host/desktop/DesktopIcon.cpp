#include "DesktopIcon.h"

#include <algorithm>
#include <cmath>

namespace desktop_icon {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Straight-alpha sample with bilinear filtering; outside the picture is transparent.
Rgba sample(const engine::Image& img, float x, float y) {
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Rgba out{0, 0, 0, 0};
    // Premultiplied while mixing, so transparent pixels do not bleed their colour in.
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            engine::Color4B c = img.pixelAt(x0 + i, y0 + j);
            float a = c.a / 255.0f;
            float k = img.isPremultiplied() ? 1.0f : a;
            out.r += w * c.r * k;
            out.g += w * c.g * k;
            out.b += w * c.b * k;
            out.a += w * a;
        }
    }
    return out; // colour premultiplied, 0..255; alpha 0..1
}

// Coverage of a rounded square of side `size` and corner radius `r` at pixel centre (x, y).
float tileCoverage(float x, float y, float size, float r) {
    float cx = std::clamp(x, r, size - r);
    float cy = std::clamp(y, r, size - r);
    float d = std::hypot(x - cx, y - cy);
    return std::clamp(r - d + 0.5f, 0.0f, 1.0f);
}

} // namespace

engine::Image compose(const engine::Image& portrait, int size) {
    engine::Image icon;
    if (portrait.empty() || size <= 0) {
        return icon;
    }
    // The head sits in the top of the portrait, centred: a square of 0.64 of its width there.
    const float pw = float(portrait.getWidth());
    const float cropSide = pw * 0.64f;
    const float cropLeft = (pw - cropSide) / 2;
    const float cropTop = portrait.getHeight() * 0.02f;
    const float margin = size * 0.06f;
    const float scale = cropSide / (size - 2 * margin);
    const float radius = size * 0.2f;

    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        float t = float(y) / float(size - 1);
        // The game's pink, lighter at the top.
        Rgba bg{255.0f - 10 * t, 196.0f - 70 * t, 222.0f - 40 * t, 1};
        for (int x = 0; x < size; ++x) {
            float cover = tileCoverage(x + 0.5f, y + 0.5f, float(size), radius);
            Rgba face = sample(portrait, cropLeft + (x + 0.5f - margin) * scale - 0.5f,
                               cropTop + (y + 0.5f - margin) * scale - 0.5f);
            float r = face.r + bg.r * (1 - face.a);
            float g = face.g + bg.g * (1 - face.a);
            float b = face.b + bg.b * (1 - face.a);
            uint8_t* p = &pixels[(size_t(y) * size + x) * 4];
            p[0] = uint8_t(std::clamp(r, 0.0f, 255.0f) + 0.5f);
            p[1] = uint8_t(std::clamp(g, 0.0f, 255.0f) + 0.5f);
            p[2] = uint8_t(std::clamp(b, 0.0f, 255.0f) + 0.5f);
            p[3] = uint8_t(cover * 255 + 0.5f);
        }
    }
    icon.initWithPixels(std::move(pixels), size, size, false);
    return icon;
}

std::optional<engine::Image> fromAssets(const std::string& assetsRoot, int size) {
    engine::Image portrait;
    std::string root = assetsRoot.empty() || assetsRoot.back() == '/' ? assetsRoot : assetsRoot + "/";
    if (!portrait.initWithFile(root + "hd/" + kPortrait)) {
        return std::nullopt;
    }
    engine::Image icon = compose(portrait, size);
    if (icon.empty()) {
        return std::nullopt;
    }
    return icon;
}

} // namespace desktop_icon

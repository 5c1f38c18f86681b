#pragma once

#include "engine/Color.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture in memory, top row first (the way PNG files and screenshots are upright).
// Pictures loaded from files are premultiplied on load, which is what textures want; the
// flag says which kind of pixels the buffer holds so saving can undo it. A plain value:
// copy it, move it, keep it in a member.
class Image {
public:
    // A file by asset name (through the search paths) or by full path. A missing file is
    // reported as a missing asset; a broken one is logged. Both leave the image empty.
    bool initWithFile(const std::string& path);
    // Larger pictures are refused from their header, before anything is allocated: no
    // texture is that wide, and the budget of a whole session is 200 MB.
    static constexpr int kMaxSide = 8192;
    static constexpr size_t kMaxDecodedBytes = size_t{64} << 20;
    bool initWithPngData(const uint8_t* data, size_t size);
    // Copies width * height * 4 bytes, top row first.
    bool initWithRawData(const uint8_t* data, int width, int height, bool premultiplied = false);
    // Takes the buffer over without copying.
    bool initWithPixels(std::vector<uint8_t> pixels, int width, int height, bool premultiplied);
    // Pictures drawn in code (stand-ins, test patterns): pixel (x, y from the top) is at(x, y).
    bool initWithPixelFunction(int width, int height, bool premultiplied, const std::function<Color4B(int, int)>& at);

    // Writes a PNG with straight alpha, whatever the buffer holds.
    bool saveToFile(const std::string& path) const;

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] bool isPremultiplied() const { return m_premultiplied; }
    [[nodiscard]] bool empty() const { return m_pixels.empty(); }
    [[nodiscard]] const std::vector<uint8_t>& getData() const { return m_pixels; }
    [[nodiscard]] std::vector<uint8_t>& getData() { return m_pixels; }
    // (x, y) from the top-left corner; out-of-range reads are transparent black.
    [[nodiscard]] Color4B pixelAt(int x, int y) const;

    void premultiply();
    void unpremultiply();

private:
    std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplied = false;
};

} // namespace engine

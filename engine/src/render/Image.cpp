/*
 * Holds a picture as tightly packed 8-bit RGBA rows, reads and writes it as PNG, and converts it
 * between straight and premultiplied alpha. The loading paths all end in initWithPixels(), which
 * takes a buffer only if its size fits the width and height. m_premultiplied records which form
 * m_pixels is in, and the two conversions rely on it to do nothing when the form is already right.
 * PNG stores straight alpha, so loading premultiplies and saving converts back.
 */
#include "engine/Image.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace engine {

bool Image::initWithFile(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty()) {
        fu->reportMissingAsset(path);
        return false;
    }
    auto data = fu->getFileData(full);
    if (!data) {
        log("cannot read %s", full.c_str());
        return false;
    }
    if (!initWithPngData(data->data(), data->size())) {
        log("not a readable PNG: %s", full.c_str());
        return false;
    }
    return true;
}

bool Image::initWithPngData(const uint8_t* data, size_t size) {
    png_image img;
    // libpng's simplified API needs the struct zeroed and its version set before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        return false;
    }
    // The header alone says how much the decoded picture takes; a few hundred bytes can
    // claim gigabytes, and pictures come from the user too (the album).
    if (img.width > static_cast<png_uint_32>(kMaxSide) || img.height > static_cast<png_uint_32>(kMaxSide) ||
        uint64_t{img.width} * img.height * 4 > kMaxDecodedBytes) {
        log("PNG of %u x %u pixels is larger than %d x %d or %zu MB decoded: not loaded", img.width, img.height,
            kMaxSide, kMaxSide, kMaxDecodedBytes >> 20);
        // The successful begin call left libpng state in img; leaving before the finish call means
        // freeing it here.
        png_image_free(&img);
        return false;
    }
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on it. libpng converts
    // palette, grey or 16-bit files to this format while reading.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    initWithPixels(std::move(pixels), static_cast<int>(img.width), static_cast<int>(img.height), false);
    premultiply();
    return true;
}

// No length is passed, so the caller must guarantee width * height * 4 readable bytes at data.
bool Image::initWithRawData(const uint8_t* data, int width, int height, bool premultiplied) {
    if (!data || width <= 0 || height <= 0) {
        return false;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(width) * height * 4);
    return initWithPixels(std::move(pixels), width, height, premultiplied);
}

bool Image::initWithPixels(std::vector<uint8_t> pixels, int width, int height, bool premultiplied) {
    // A 2 x 3 picture needs exactly 24 bytes. On a mismatch the image keeps what it held before.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    // The flag only describes the pixels handed in; nothing is converted here.
    m_premultiplied = premultiplied;
    return true;
}

bool Image::initWithPixelFunction(int width, int height, bool premultiplied,
                                  const std::function<Color4B(int, int)>& at) {
    // The sides are bounded before the buffer is allocated. The colours from at() must already be
    // in the form that premultiplied claims.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    std::vector<uint8_t> px(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color4B c = at(x, y);
            uint8_t* p = &px[(size_t(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return initWithPixels(std::move(px), width, height, premultiplied);
}

bool Image::saveToFile(const std::string& path) const {
    if (m_pixels.empty()) {
        return false;
    }
    const uint8_t* source = m_pixels.data();
    std::vector<uint8_t> straight;
    // The conversion works on a copy, so the image itself stays premultiplied.
    if (m_premultiplied) {
        Image copy;
        copy.m_pixels = m_pixels;
        copy.m_width = m_width;
        copy.m_height = m_height;
        copy.m_premultiplied = true;
        copy.unpremultiply();
        straight = std::move(copy.m_pixels);
        source = straight.data();
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(m_width);
    img.height = static_cast<png_uint_32>(m_height);
    img.format = PNG_FORMAT_RGBA;
    // Screenshots are written by the dozen in headless runs and tests; speed matters more
    // than the last few per cent of file size.
    img.flags = PNG_IMAGE_FLAG_FAST;
    // The second zero is the row stride: rows follow each other without padding, as m_pixels holds
    // them.
    if (!png_image_write_to_file(&img, path.c_str(), 0, source, 0, nullptr)) {
        log("cannot write %s: %s", path.c_str(), img.message);
        return false;
    }
    return true;
}

// Coordinates outside the picture give transparent black. Inside, the pixel comes as stored, so
// its colour is premultiplied if the image is.
Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return {0, 0, 0, 0};
    }
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::premultiply() {
    if (m_premultiplied) {
        return;
    }
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        unsigned a = m_pixels[i + 3];
        if (a == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 201 at alpha 128 is 25728 / 255 = 100.9 and
            // is stored as 101, where plain division would give 100.
            m_pixels[i + c] = static_cast<uint8_t>((m_pixels[i + c] * a + 127) / 255);
        }
    }
    m_premultiplied = true;
}

void Image::unpremultiply() {
    if (!m_premultiplied) {
        return;
    }
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        unsigned a = m_pixels[i + 3];
        if (a == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            // At alpha 0 there is no colour left to recover. Otherwise a / 2 rounds: 101 at alpha
            // 128 gives (25755 + 64) / 128 = 201. The cap matters when a colour exceeds its alpha:
            // 200 at alpha 100 would come to 510 and wrap in a byte.
            m_pixels[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (m_pixels[i + c] * 255 + a / 2) / a));
        }
    }
    m_premultiplied = false;
}

} // namespace engine

// Readers for what the generator writes, built on the same decoders the game uses, so a
// test sees a file the way the game would.
#pragma once

#include <mpg123.h>
#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "artgen/manifest.h"

namespace artgen_test {

// Where the build put the generated assets.
inline std::string assetDir() { return std::string(GLAMDRIFT_TEST_ASSETS_DIR) + "/hd"; }
inline std::string assetPath(const std::string& name) { return assetDir() + "/" + name; }

inline std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> px; // straight alpha, rows top to bottom
    [[nodiscard]] uint8_t alpha(int x, int y) const { return px[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; }
};

// False when the file is missing or is not a PNG libpng can read.
inline bool readPng(const std::string& path, Rgba& out) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    out.width = int(img.width);
    out.height = int(img.height);
    out.px.assign(PNG_IMAGE_SIZE(img), 0);
    bool ok = png_image_finish_read(&img, nullptr, out.px.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

struct Audio {
    int channels = 0;
    long rate = 0;
    std::vector<float> samples; // interleaved
    [[nodiscard]] size_t frames() const { return channels ? samples.size() / size_t(channels) : 0; }
};

inline bool decodeOgg(const std::string& path, Audio& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return false;
    vorbis_info* vi = ov_info(&vf, -1);
    out.channels = vi->channels;
    out.rate = vi->rate;
    out.samples.clear();
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n < 0) {
            ov_clear(&vf);
            return false;
        }
        if (n == 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
    }
    ov_clear(&vf);
    return true;
}

// Gapless decoding (mpg123's default): the encoder's delay and padding are cut off by the
// Info tag, so the result is exactly what was encoded.
inline bool decodeMp3(const std::string& path, Audio& out) {
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return false;
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return false;
    mpg123_param(h, MPG123_RESYNC_LIMIT, 0, 0);
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    bool ok = mpg123_open(h, path.c_str()) == MPG123_OK;
    long rate = 0;
    int channels = 0, encoding = 0;
    ok = ok && mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK;
    if (ok) {
        mpg123_format_none(h);
        ok = mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16) == MPG123_OK;
    }
    out.channels = channels;
    out.rate = rate;
    out.samples.clear();
    unsigned char buffer[16384];
    while (ok) {
        size_t done = 0;
        int rc = mpg123_read(h, buffer, sizeof buffer, &done);
        const auto* s = reinterpret_cast<const int16_t*>(buffer);
        for (size_t i = 0; i < done / 2; ++i) out.samples.push_back(float(s[i]) / 32768.0f);
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) ok = false;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return ok && !out.samples.empty();
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace artgen_test

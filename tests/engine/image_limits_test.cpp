// A PNG header may claim any size; the picture is refused from the header alone, before any
// buffer of that size is asked for. This program counts the largest allocation, so a loader
// that allocates first and decodes later shows even where the allocation would succeed.
#include "engine/Image.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<size_t> s_largest{0};
// Far beyond anything a refused header may cost; larger requests are refused here too, so a
// regression fails the test instead of taking gigabytes of the machine.
constexpr size_t kRefuseAbove = size_t{256} << 20;

void* allocate(size_t size) {
    size_t seen = s_largest.load();
    while (size > seen && !s_largest.compare_exchange_weak(seen, size)) {
    }
    if (size > kRefuseAbove) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A well-formed PNG of `width` x `height` RGBA pixels whose data holds one black row: a
// couple of hundred bytes whatever size it claims.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    std::vector<uint8_t> row(1 + 4 * std::min<uint32_t>(width, 64), 0);
    std::vector<uint8_t> packed(compressBound(static_cast<uLong>(row.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size()));
    packed.resize(packedSize);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

TEST(ImageLimits, OversizedHeadersAreRefusedBeforeAllocating) {
    struct Case {
        uint32_t width;
        uint32_t height;
    };
    const Case cases[] = {{30000, 30000}, {8193, 1}, {1, 8193}, {8192, 2049}, {4097, 4097}, {0x7fffffff, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const std::vector<uint8_t> png = pngClaiming(c.width, c.height);
        EXPECT_LT(png.size(), 300u);
        s_largest = 0;
        engine::Image image;
        bool loaded = true;
        EXPECT_NO_THROW(loaded = image.initWithPngData(png.data(), png.size()));
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(image.empty());
        EXPECT_LT(s_largest.load(), size_t{1} << 20) << "bytes asked for at once";
    }
}

TEST(ImageLimits, PicturesWithinTheLimitsStillLoad) {
    // A small picture, and one row of the widest side allowed.
    for (const auto& [width, height] : {std::pair<int, int>{3, 2}, {8192, 1}}) {
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
        engine::Image source;
        ASSERT_TRUE(source.initWithPixels(pixels, width, height, false));
        const std::string path = testing::TempDir() + "limits-" + std::to_string(width) + ".png";
        ASSERT_TRUE(source.saveToFile(path));
        engine::Image back;
        EXPECT_TRUE(back.initWithFile(path)) << width << " x " << height;
        EXPECT_EQ(back.getWidth(), width);
        EXPECT_EQ(back.getHeight(), height);
        std::remove(path.c_str());
    }
}

} // namespace

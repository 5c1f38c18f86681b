// The texture cache and the PNG files behind it.
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test its own directory with two pictures under hd, which is on the search path, and
// one in the root, which is not. The file lookup and the cache are singletons, so both are set up
// and cleared around every test.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/glamdrift-cache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        fs::create_directories(m_root + "/hd");
        writePng("hd/one.png", {200, 10, 10, 255});
        writePng("hd/two.png", {10, 200, 10, 255});
        writePng("three.png", {10, 10, 200, 255});
        FileUtils* fu = FileUtils::getInstance();
        fu->setAssetsRoot(m_root);
        fu->setSearchPaths({"hd"});
        // The tests compare exact texture counts, so they have to start from an empty cache.
        TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths({});
        FileUtils::getInstance()->setAssetsRoot("");
        fs::remove_all(m_root);
    }
    // Writes a solid picture of 4 x 2 pixels. The sides differ so that a swapped width and height
    // would show. The fixture's colours are all opaque, so multiplying by alpha changes nothing in
    // them.
    void writePng(const std::string& name, Color4B c) {
        std::vector<uint8_t> px;
        for (int i = 0; i < 4 * 2; ++i) {
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
        Image img;
        ASSERT_TRUE(img.initWithPixels(px, 4, 2, false));
        ASSERT_TRUE(img.saveToFile(m_root + "/" + name));
    }
    std::string m_root;
};

} // namespace

TEST_F(TextureCacheTest, LoadsOncePerFullPathAndFindsByNameOrPath) {
    TextureCache* cache = TextureCache::getInstance();
    Texture* one = cache->addImage("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getPixelsWide(), 4);
    EXPECT_EQ(one->getPixelsHigh(), 2);
    // The same pointer comes back, so the second request did not make another texture.
    EXPECT_EQ(cache->addImage("one.png"), one);
    std::string full = FileUtils::getInstance()->fullPathForFilename("one.png");
    EXPECT_EQ(full, m_root + "/hd/one.png");
    // The bare name and the full path must lead to one entry; otherwise the count at the end would
    // be 3.
    EXPECT_EQ(cache->addImage(full), one);
    EXPECT_EQ(cache->textureForKey(full), one);
    EXPECT_EQ(cache->textureForKey("one.png"), one);
    // Outside the search paths the root itself is tried last.
    EXPECT_NE(cache->addImage("three.png"), nullptr);
    EXPECT_EQ(cache->textureCount(), 2u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsWhatSpritesHoldAndRemoveByKeyDropsOne) {
    TextureCache* cache = TextureCache::getInstance();
    // The sprite holds a reference to its texture. The other two pictures are loaded through plain
    // pointers, so only the cache keeps them.
    RefPtr<Sprite> holder = Sprite::create("one.png");
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(cache->addImage("two.png"), nullptr);
    ASSERT_NE(cache->addImage("three.png"), nullptr);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureCount(), 1u);
    EXPECT_EQ(cache->textureForKey("one.png"), holder->getTexture());
    EXPECT_EQ(cache->textureForKey("two.png"), nullptr);

    // Removing by key only forgets it: the sprite keeps drawing its texture.
    cache->removeTextureForKey(m_root + "/hd/one.png");
    EXPECT_EQ(cache->textureCount(), 0u);
    ASSERT_NE(holder->getTexture(), nullptr);
    EXPECT_EQ(holder->getTexture()->getPixelsWide(), 4);
    // The next load makes a new texture.
    EXPECT_NE(cache->addImage("one.png"), holder->getTexture());
}

TEST_F(TextureCacheTest, ImagesUnderOwnKeysReplaceAndRemove) {
    TextureCache* cache = TextureCache::getInstance();
    Image img;
    ASSERT_TRUE(img.initWithFile("two.png"));
    // The key is not a file name here: the pixels come from the image, and the key only serves to
    // find the texture again.
    Texture* a = cache->addImage(img, "frame:23");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->textureForKey("frame:23"), a);
    // An image without pixels gives no texture, even under a key already in use.
    EXPECT_EQ(cache->addImage(Image{}, "frame:23"), nullptr);
    cache->removeTextureForKey("frame:23");
    EXPECT_EQ(cache->textureForKey("frame:23"), nullptr);
}

TEST_F(TextureCacheTest, PngRoundTripPremultipliesOnLoadAndSavesStraight) {
    // Four RGBA pixels, row by row, with alpha 255, 128, 0 and 64. Loading multiplies colour by
    // alpha: 200 * 128 / 255 is 100.4, so 100 is expected, and the pixel with alpha 0 loses its
    // colour altogether.
    const uint8_t px[] = {255, 0, 0, 255, 200, 100, 50, 128, 10, 20, 30, 0, 0, 0, 255, 64};
    Image img;
    ASSERT_TRUE(img.initWithRawData(px, 2, 2));
    std::string path = m_root + "/round.png";
    ASSERT_TRUE(img.saveToFile(path));

    Image loaded;
    ASSERT_TRUE(loaded.initWithFile(path));
    EXPECT_TRUE(loaded.isPremultiplied());
    EXPECT_EQ(loaded.pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(loaded.pixelAt(1, 0), (Color4B{100, 50, 25, 128}));
    EXPECT_EQ(loaded.pixelAt(0, 1), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(loaded.pixelAt(1, 1), (Color4B{0, 0, 64, 64}));

    // Saving a premultiplied image writes straight alpha again (to rounding).
    std::string again = m_root + "/again.png";
    ASSERT_TRUE(loaded.saveToFile(again));
    Image back;
    ASSERT_TRUE(back.initWithFile(again));
    // Compared after a second load, because the straight values may be off by one: 100 at alpha
    // 128 goes back to about 199, and 199 * 128 / 255 rounds to 100 again.
    EXPECT_EQ(back.pixelAt(1, 0), loaded.pixelAt(1, 0));
}

TEST_F(TextureCacheTest, BrokenFileIsNotATexture) {
    // The file lies on the search path, so the lookup finds it and the failure has to come from
    // decoding.
    std::string path = m_root + "/hd/broken.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a png", f);
    std::fclose(f);
    // Capturing starts just before the load, so the message checked below belongs to this file.
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::getInstance()->addImage("broken.png"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.png"), std::string::npos);
}

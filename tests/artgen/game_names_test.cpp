// Every file the game can ask for is one the generator makes: the catalog's item images and
// thumbnails, the name tables, the lettered images of the text table, and every asset name
// written in the game's sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "asset_files.h"
#include "bridge/Modeljni.h"
#include "store/ItemLooks.h"
#include "store/StringTotal.h"
#include "store/_PreDefine.h"

namespace {

using artgen_test::endsWith;

std::string withNumbers(const char* pattern, int a, int b = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

void expectKnown(const std::string& name) {
    EXPECT_NE(artgen::findAsset(name), nullptr) << "the game asks for " << name;
}

TEST(GameNames, EveryCatalogItemHasItsImageAndThumbnail) {
    int items = 0;
    for (int theme : {0, 1, 2, 3, 4, 6}) {
        for (int slot = 1; slot <= 21; ++slot) {
            const auto t = static_cast<ThemeType>(theme);
            const auto s = static_cast<ItemSlot>(slot);
            for (int i = 0; i < itemRunLength(t, s); ++i) {
                const std::string image = itemImageName(t, s, i), thumb = itemThumbnailName(t, s, i);
                SCOPED_TRACE(std::to_string(theme) + "/" + std::to_string(slot) + "/" + std::to_string(i));
                ASSERT_FALSE(image.empty());
                expectKnown(image);
                expectKnown(thumb);
                ++items;
            }
        }
    }
    EXPECT_EQ(items, kItemCount);
}

// What the model layer and the pickers draw for every slot, theme and item, from the slot
// table (the wedding bracelets are worn as pictures of their own, not the catalog's).
TEST(GameNames, EverySlotOfTheModelHasItsWornImageAndThumbnail) {
    int looks = 0;
    for (int slot = int(ModelSprite::Hair); slot < kModelSpriteCount; ++slot) {
        for (int theme = 0; theme < kWearableThemeCount; ++theme) {
            ItemLook look;
            for (int i = 0; itemLook(ModelSprite(slot), theme, i, look); ++i) {
                SCOPED_TRACE(look.image);
                expectKnown(look.image);
                expectKnown(look.thumbnail);
                ++looks;
            }
        }
    }
    EXPECT_GT(looks, 600);
}

TEST(GameNames, NameTablesAndModelImages) {
    auto table = [](const char* const* names, size_t n) {
        for (size_t i = 0; i < n; ++i) expectKnown(names[i]);
    };
    table(DressSpriteList, 19);
    table(hairList, 17);
    table(earringList, 15);
    table(necklaceList, 16);
    table(braceletList, 4);
    table(ShoesSpriteList, 19);
    table(CrownSpriteList, 10);
    table(weddingVeilAddr, 11);
    table(DressSubSpriteList, 19);
    table(hairSubList, 17);
    table(earringSubList, 15);
    table(necklaceSubList, 16);
    table(braceletSubList, 4);
    table(ShoesSubSpriteList, 19);
    table(CrwonSubSpriteList, 10);
    table(weddingVeilSubAddr, 11);
    table(EyeSubAddr, 6);
    table(EyebrowSubAddr, 6);
    table(LibsSubAddr, 6);
    for (int m = 0; m < kModelCount; ++m) {
        for (const char* p : spriteStandard) expectKnown(withNumbers(p, m));
        for (int i = 0; i < 6; ++i)
            for (const char* p : {"guest%d_eyes%d.png", "guest%d_eyebrows%d.png", "guest%d_lips%d.png"})
                expectKnown(withNumbers(p, m, i));
        expectKnown(withNumbers("pop_model_sub_%d.png", m));
        expectKnown(withNumbers("pop_model_sub_%d_c.png", m));
    }
    // the makeup sticks of colours 1..5 (colour 0 is the clean face, it has no stick)
    for (const char* kind : {"eyes", "eyebrows", "lips"})
        for (int i = 1; i <= 5; ++i) expectKnown(std::string("makeup_") + kind + "_s" + std::to_string(i) + "_a.png");
}

TEST(GameNames, LetteredImagesOfTheTextTableInEveryLanguage) {
    const auto& all = stringTotal();
    int images = 0;
    for (const char* s : all) {
        const std::string text = s ? s : "";
        if (!endsWith(text, ".png")) continue;
        expectKnown(text);
        ++images;
    }
    EXPECT_GT(images, 60);
}

// Literals in the game's sources that look like asset names. A "%d" pattern must match at
// least one manifest entry; fragments such as "_kr.png" (suffixes glued on at run time) are
// not names of their own.
TEST(GameNames, EveryAssetNameWrittenInTheGameSources) {
    const std::filesystem::path classes =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Classes";
    ASSERT_TRUE(std::filesystem::is_directory(classes)) << classes;
    const std::regex literal(R"re("([A-Za-z0-9][A-Za-z0-9_%.\-]*\.(png|plist|ogg|mp3))")re");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(classes)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string src = text.str();
        for (std::sregex_iterator it(src.begin(), src.end(), literal), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    ASSERT_GT(names.size(), 100u);
    // The pictures the host writes into the writable directory are the player's, not art.
    for (const char* hostFile : {kCameraPictureFile, kAlbumPictureFile}) names.erase(hostFile);
    for (const std::string& name : names) {
        if (name.find('%') == std::string::npos) {
            expectKnown(name);
            continue;
        }
        std::string re;
        for (size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '%' && i + 1 < name.size() && name[i + 1] == 'd') {
                re += "[0-9]+";
                ++i;
            } else if (name[i] == '%' && i + 1 < name.size() && name[i + 1] == 's') {
                re += ".*";
                ++i;
            } else if (std::string(".+*?()[]{}|^$\\").find(name[i]) != std::string::npos) {
                re += std::string("\\") + name[i];
            } else {
                re += name[i];
            }
        }
        const std::regex pattern(re);
        bool found = false;
        for (const auto& a : artgen::manifest())
            if (std::regex_match(a.name, pattern)) {
                found = true;
                break;
            }
        EXPECT_TRUE(found) << "no asset matches the pattern " << name;
    }
}

} // namespace

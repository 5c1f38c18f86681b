// The manifest itself: one entry per name, kinds that match the file type, and the sizes
// the game's layout depends on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "asset_files.h"

namespace {

using artgen::AssetKind;
using artgen_test::endsWith;

TEST(Manifest, NamesAreUniqueAndKindsMatchTheirFileType) {
    std::set<std::string> seen;
    for (const auto& a : artgen::manifest()) {
        SCOPED_TRACE(a.name);
        EXPECT_TRUE(seen.insert(a.name).second) << "named twice";
        EXPECT_EQ(a.name.find('/'), std::string::npos);
        const artgen::AssetInfo* found = artgen::findAsset(a.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->kind, a.kind);
        EXPECT_EQ(found->width, a.width);
        switch (a.kind) {
        case AssetKind::Image:
            EXPECT_TRUE(endsWith(a.name, ".png"));
            EXPECT_GT(a.width, 0);
            EXPECT_GT(a.height, 0);
            break;
        case AssetKind::Particle: EXPECT_TRUE(endsWith(a.name, ".plist")); break;
        case AssetKind::Sound:
        case AssetKind::Music:
            EXPECT_TRUE(endsWith(a.name, ".ogg") || endsWith(a.name, ".mp3"));
            EXPECT_GT(a.seconds, 0.05);
            break;
        }
    }
    EXPECT_EQ(artgen::findAsset("no_such_file.png"), nullptr);
}

TEST(Manifest, SizesTheLayoutDependsOn) {
    // Files are at content scale 2: the game reads a w x h pixel image as w/2 x h/2 points.
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        // ten digit cells of 10 x 11 points, '0' first: the atlas label splits it that way
        {"number20x22.png", 200, 22},
        // the model body is model space itself: 260 x 780 points from its bottom-left corner
        {"guest0_body.png", 520, 1560},
        {"guest23_body.png", 520, 1560},
        // saved photo outlines: 2 x 3 upright and 3 x 2 across
        {"frame_white2x3_line.png", 400, 600},
        {"frame_white3x2_line.png", 600, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const artgen::AssetInfo* a = artgen::findAsset(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->kind, AssetKind::Image);
        EXPECT_EQ(a->width, c.width);
        EXPECT_EQ(a->height, c.height);
    }
    // The root container of a model: its centre is the model-space origin, so it must not
    // show and should be as small as the scale allows.
    const artgen::AssetInfo* null = artgen::findAsset("null.png");
    ASSERT_NE(null, nullptr);
    EXPECT_LE(null->width, 2);
    EXPECT_LE(null->height, 2);
}

} // namespace

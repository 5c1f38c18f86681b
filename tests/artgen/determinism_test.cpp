// The generator gives the same bytes on every run, whatever the number of workers: no
// clock, no unseeded randomness, nothing that depends on which thread drew what.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "artgen/generator.h"
#include "asset_files.h"

namespace {

using namespace artgen_test;

// One of each way of drawing: a body, a face part, garments and their thumbnails, lettering
// in three scripts, the digit atlas, a particle file, an Ogg effect, an MP3 effect and a tune.
const std::vector<std::string> kSample = {
    "guest7_body.png",      "guest7_eyes3.png",        "punk_upclo_4.png", "punk_upclo_4_sub.png",
    "ball_dress_6.png",     "wedding_veil_3_f.png",    "hip_bag_5.png",    "button_attend_up_kr.png",
    "button_attend_up.png", "button_attend_up_jp.png", "number20x22.png",  "pop_model_sub_7_c.png",
    "title_star.plist",     "coincharge.ogg",          "applause.mp3",     "dressroom.mp3",
};

class Determinism : public ::testing::Test {
protected:
    std::filesystem::path root;
    void SetUp() override {
        // ctest runs each test in its own process, possibly at the same time
        root =
            std::filesystem::temp_directory_path() / ("artgen-determinism-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(Determinism, TwoRunsWithDifferentWorkerCountsWriteTheSameBytes) {
    const std::string one = (root / "one").string(), two = (root / "two").string();
    ASSERT_EQ(artgen::generate(one, kSample, 1, true), 0);
    ASSERT_EQ(artgen::generate(two, kSample, 3, true), 0);
    for (const std::string& name : kSample) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> a = readBytes(one + "/" + name);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, readBytes(two + "/" + name));
        // and the same as the build's own run, made by another process
        EXPECT_EQ(a, readBytes(assetPath(name)));
    }
}

TEST_F(Determinism, UnknownNamesAreNotWrittenAndNothingHalfWrittenIsLeft) {
    const std::string dir = (root / "partial").string();
    ASSERT_EQ(artgen::generate(dir, {"no_such_asset.png", "null.png"}, 2, true), 0);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"null.png"});
}

} // namespace

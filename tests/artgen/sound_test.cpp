// The tunes loop: the step from the last sample back to the first is no bigger than the
// steps inside the music, and neither end fades into a gap. The effects start at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "asset_files.h"

namespace {

using namespace artgen_test;

double rms(const Audio& a, size_t from, size_t frames) {
    double sum = 0;
    for (size_t i = from; i < from + frames; ++i)
        for (int c = 0; c < a.channels; ++c) {
            const double v = a.samples[i * size_t(a.channels) + size_t(c)];
            sum += v * v;
        }
    return std::sqrt(sum / double(frames * size_t(a.channels)));
}

TEST(Tunes, LoopWithoutAClickOrAGap) {
    for (const char* name : {"title.mp3", "main.mp3", "dressroom.mp3", "runway.mp3"}) {
        SCOPED_TRACE(name);
        Audio a;
        ASSERT_TRUE(decodeMp3(assetPath(name), a));
        ASSERT_EQ(a.channels, 2);
        const size_t n = a.frames();
        ASSERT_GE(n, size_t(20 * a.rate));
        for (int c = 0; c < 2; ++c) {
            auto at = [&](size_t i) { return a.samples[(i % n) * 2 + size_t(c)]; };
            std::vector<float> steps;
            steps.reserve(n);
            for (size_t i = 0; i + 1 < n; ++i) steps.push_back(std::fabs(at(i + 1) - at(i)));
            std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
            const float loud = steps[steps.size() * 999 / 1000];
            // The seam, and its neighbours, against the 99.9th percentile of steps inside and
            // against the largest step of the 6 ms around it: a cut shows as a step that
            // stands out from the music on both sides.
            float near = 0;
            for (size_t k = n - 257; k < n + 256; ++k)
                if (k < n - 3 || k >= n + 2) near = std::max(near, std::fabs(at(k + 1) - at(k)));
            for (size_t k = n - 3; k < n + 2; ++k) {
                EXPECT_LE(std::fabs(at(k + 1) - at(k)), loud) << "channel " << c << " at the seam";
                EXPECT_LE(std::fabs(at(k + 1) - at(k)), near) << "channel " << c << " at the seam";
            }
        }
        // no fade at either end: 50 ms at the seam are about as loud as the tune
        const size_t w = size_t(a.rate / 20);
        const double whole = rms(a, 0, n);
        EXPECT_GT(rms(a, 0, w), 0.25 * whole);
        EXPECT_GT(rms(a, n - w, w), 0.25 * whole);
    }
}

TEST(Effects, StartAtOnceAndEndInSilence) {
    for (const char* name :
         {"applause.mp3", "button.ogg", "button_2.ogg", "button_end.ogg", "coincharge.ogg", "effect_light.ogg",
          "levelup.ogg", "modelunlock.ogg", "makeup.mp3", "alert.mp3", "camera.ogg"}) {
        const bool swells = std::string(name) == "applause.mp3"; // a crowd joins in over 0.4 s
        SCOPED_TRACE(name);
        Audio a;
        ASSERT_TRUE(endsWith(name, ".ogg") ? decodeOgg(assetPath(name), a) : decodeMp3(assetPath(name), a));
        const size_t n = a.frames();
        // a button answers the tap: sound within the first 20 ms
        const size_t w = size_t(a.rate / 50);
        ASSERT_GT(n, 4 * w);
        if (!swells) {
            EXPECT_GT(rms(a, 0, w), 0.01);
        }
        // and it ends quietly, not cut off mid-sound
        EXPECT_LT(rms(a, n - size_t(a.rate / 200), size_t(a.rate / 200)), 0.05);
    }
}

} // namespace

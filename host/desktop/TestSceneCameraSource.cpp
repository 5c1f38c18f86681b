/*
 * Draws an artificial camera picture, computed pixel by pixel from the time passed in. No state is
 * kept between frames, so the same time gives the same picture, and opening or closing changes
 * nothing.
 */
#include "CameraSource.h"

#include <algorithm>
#include <cmath>

namespace {

// A backdrop with a floor, two coloured lights sweeping across it and a slowly turning
// stripe, drawn small (the window stretches it) so a frame costs little.
class TestSceneCameraSource : public CameraSource {
public:
    [[nodiscard]] std::string name() const override { return "built-in moving test scene"; }
    bool open() override { return true; }
    void close() override {}
    bool frame(double seconds, engine::Image& out) override {
        const int w = 320, h = 240;
        std::vector<uint8_t> px(size_t(w) * h * 4);
        const float t = float(seconds);
        // The first light's centre stays within 0.15 to 0.85 across and 0.25 to 0.45 down, in
        // shares of the picture.
        const float ax = 0.5f + 0.35f * std::sin(t * 0.9f), ay = 0.35f + 0.1f * std::cos(t * 1.3f);
        const float bx = 0.5f + 0.35f * std::sin(t * 0.7f + 2.0f), by = 0.4f + 0.1f * std::sin(t);
        const float stripe = t * 0.4f;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float fx = float(x) / w, fy = float(y) / h;
                const bool floor = fy > 0.75f;
                float r = floor ? 110 : 200 - 50 * fy, g = floor ? 90 : 190 - 70 * fy, b = floor ? 100 : 215 - 30 * fy;
                // Full strength at the centre, fading to nothing at a distance of 1 / 3.5, about
                // 0.29.
                const float da = std::max(0.0f, 1 - std::hypot(fx - ax, fy - ay) * 3.5f);
                const float db = std::max(0.0f, 1 - std::hypot(fx - bx, fy - by) * 3.5f);
                r += 70 * da + 20 * db;
                g += 30 * da + 40 * db;
                b += 10 * da + 80 * db;
                // The distance along the turning direction is cut into bands an eighth apart, and
                // the first 8% of each is darkened.
                if (!floor && std::fmod(std::fabs(fx * std::cos(stripe) + fy * std::sin(stripe)) * 8, 1.0f) < 0.08f) {
                    r *= 0.85f, g *= 0.85f, b *= 0.9f;
                }
                uint8_t* p = &px[(size_t(y) * w + x) * 4];
                // Wall and lights can add up to more than 255, which would not fit the byte.
                p[0] = uint8_t(std::min(255.0f, r));
                p[1] = uint8_t(std::min(255.0f, g));
                p[2] = uint8_t(std::min(255.0f, b));
                p[3] = 255;
            }
        }
        out.initWithPixels(std::move(px), w, h, false);
        return true;
    }
};

} // namespace

std::unique_ptr<CameraSource> testSceneCamera() { return std::make_unique<TestSceneCameraSource>(); }

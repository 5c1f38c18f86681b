#pragma once

#include "AppHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace harness {

// Boots `App` in a harness and draws its first frame; tests that read pixels are skipped
// where EGL gives no context.
template <typename App> class GLSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        h = boot<App>();
        ASSERT_TRUE(h->launched());
        if (!h->hasGL()) {
            GTEST_SKIP() << "no GL context";
        }
        h->step(1);
    }

    [[nodiscard]] App* app() const { return static_cast<App*>(h->app()); }

    std::unique_ptr<AppHarness> h;
};

} // namespace harness

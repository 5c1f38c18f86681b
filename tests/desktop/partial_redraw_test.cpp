// The window's partial redraw, checked frame by frame against a full one: the game (an agency
// further on, through logos, title, office, a popup and back) drawn by the desktop backend,
// which keeps its frame and draws again only what changed, must show exactly what a plain
// backend drawing every pixel of the same render queue shows, and a frame that changed
// nothing is not handed to the window at all. Both ways of keeping the frame are checked: in
// the context's own frame (a window whose back buffer survives its swaps) and in a copy of
// the backend's own, shown each frame (one whose back buffer does not).

#include <gtest/gtest.h>

#include "AppSelection.h"
#include "DesktopBackend.h"
#include "DesktopHost.h"
#include "Processes.h"
#include "store/DataManager.h"

#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/RenderTarget.h"
#include "engine/TextureCache.h"

#include <cstring>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

// The headless frame through a context that counts the frames handed to it, and that
// promises nothing of its frame after a swap unless `keepsFrame`.
class WindowLikeContext : public GLContext {
public:
    WindowLikeContext(HeadlessGLContext& frame, bool keepsFrame) : m_frame(frame), m_keepsFrame(keepsFrame) {}
    [[nodiscard]] Size framePixels() const override { return m_frame.framePixels(); }
    [[nodiscard]] unsigned frameFramebuffer() const override { return m_frame.frameFramebuffer(); }
    void swapBuffers() override {
        ++swaps;
        m_frame.swapBuffers();
    }
    [[nodiscard]] bool keepsFrameAcrossSwaps() const override { return m_keepsFrame; }
    int swaps = 0;

private:
    HeadlessGLContext& m_frame;
    bool m_keepsFrame;
};

// The parameter: the context keeps the frame across swaps.
class PartialRedrawTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        context = HeadlessGLContext::create(kWidth, kHeight);
        if (!context) {
            GTEST_SKIP() << "no headless GL context";
        }
        window = std::make_unique<WindowLikeContext>(*context, GetParam());
        backend = std::make_unique<DesktopBackend>(*window);
        ASSERT_TRUE(backend->isValid());
        backend->setPartialRedraw(true);
        reference = std::make_unique<GLES2Backend>(*context);
        referenceFrame = RenderTarget::create(kWidth, kHeight);

        fs::path exe = fs::read_symlink("/proc/self/exe");
        std::string data = dir.path + "data";
        ASSERT_EQ(harness::run({(exe.parent_path().parent_path() / "tools/savegen/savegen").string(), "--data", data,
                                "--model", "3", "--coins", "1250", "--diamonds", "15", "--level", "7", "--progress",
                                "40", "--tutorial", "done"}),
                  0);
        FileUtils* fu = FileUtils::getInstance();
        fu->setAssetsRoot(GLAMDRIFT_TEST_ASSETS_DIR);
        fu->setSearchPaths({});
        fu->setWritablePath(data);
        fu->setStrictAssets(true);
        fu->setMissingAssetHandler([](const std::string& name) { ADD_FAILURE() << "missing asset: " << name; });
        Device::setLanguageCode("en");
        DataManager::resetForTests();

        Director* director = Director::getInstance();
        director->setOpenGLView(backend.get(), {kWidth, kHeight});
        app = createApplication(AppChoice{});
        ASSERT_TRUE(app && app->applicationDidFinishLaunching());
        driver.setAfterFrame([this] { compareFrame(); });
    }

    void TearDown() override {
        Director* director = Director::getInstance();
        director->reset();
        TextureCache::getInstance()->removeAllTextures();
        app.reset();
        director->detachOpenGLView();
        FileUtils::getInstance()->setMissingAssetHandler(nullptr);
        FileUtils::getInstance()->setStrictAssets(false);
        DataManager::resetForTests();
    }

    // The frame just presented against the same queue drawn in full.
    void compareFrame() {
        Director* director = Director::getInstance();
        Size win = director->getWinSize();
        reference->bindTarget(referenceFrame.get());
        reference->clearTarget(director->getClearColor());
        if (DesktopHost* host = desktopHost()) {
            host->camera().drawUnder(*reference, win, director->getViewportRect());
        }
        reference->drawQueue(director->getRenderQueue(), {0, 0, win.width, win.height}, director->getViewportRect());
        Image full;
        ASSERT_TRUE(reference->readPixels(full));
        // What the frame shows, wherever the backend keeps its own.
        reference->bindTarget(nullptr);
        Image kept;
        ASSERT_TRUE(reference->readPixels(kept));
        backend->bindTarget(nullptr);
        ++frames;
        shares += backend->lastDrawnShare();
        const bool handedOver = window->swaps > swapsSeen;
        swapsSeen = window->swaps;
        EXPECT_EQ(handedOver, backend->lastFrameShown());
        if (backend->lastDrawnShare() == 0) {
            ++unchanged;
            unchangedShown += handedOver ? 1 : 0;
        }
        if (full.getData() != kept.getData() && mismatches++ < 3) {
            int differ = 0;
            for (size_t i = 0; i < full.getData().size(); i += 4) {
                differ += std::memcmp(&full.getData()[i], &kept.getData()[i], 4) != 0;
            }
            ADD_FAILURE() << "frame " << director->getTotalFrames() << ": " << differ << " pixels differ";
        }
    }

    harness::TempDir dir;
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<WindowLikeContext> window;
    std::unique_ptr<DesktopBackend> backend;
    std::unique_ptr<GLES2Backend> reference;
    RefPtr<RenderTarget> referenceFrame;
    std::unique_ptr<Application> app;
    FrameDriver driver;
    int frames = 0;
    int mismatches = 0;
    float shares = 0;
    int swapsSeen = 0;
    int unchanged = 0;
    int unchangedShown = 0;
};

TEST_P(PartialRedrawTest, EveryFrameIsWhatAFullRedrawWouldShow) {
    driver.advance(1.0f); // the first logo, held still after its fade
    // Frames that change nothing stay with the window as it is...
    EXPECT_GT(unchanged, 0);
    EXPECT_EQ(unchangedShown, 0);
    // ... unless the window system lost the picture.
    for (int tries = 0; tries < 10 && unchangedShown == 0; ++tries) {
        backend->showNextFrame();
        driver.step();
    }
    EXPECT_EQ(unchangedShown, 1) << "a frame that changed nothing was not handed over when asked";
    driver.advance(5.2f); // the other logo fades in and out, the title comes
    driver.tap({240, 50.5f});
    driver.advance(2.0f);
    // The office as it stands: only its small animations are drawn again.
    frames = 0;
    shares = 0;
    driver.advance(2.0f);
    float officeShare = shares / float(std::max(frames, 1));
    RecordProperty("office_drawn_share", std::to_string(officeShare));
    EXPECT_LT(officeShare, 0.5f) << "the office redraws most of itself every frame";
    driver.tap({105, 30}); // the models button: a popup over the office
    driver.advance(1.5f);
    driver.back();
    driver.advance(1.5f);
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(frames, 200);
}

TEST_P(PartialRedrawTest, TheLiveCameraUnderTheGameIsDrawnAfreshEveryFrame) {
    // The photo studio's camera is drawn under the game, outside its render queue: nothing
    // in the queue says it moved, yet it does every frame.
    driver.advance(0.5f);
    ASSERT_TRUE(goToStartScene("camera"));
    driver.advance(1.0f);
    ASSERT_NE(desktopHost(), nullptr);
    ASSERT_TRUE(desktopHost()->camera().isOn());
    frames = 0;
    shares = 0;
    driver.advance(1.0f);
    EXPECT_FLOAT_EQ(shares / float(std::max(frames, 1)), 1.0f);
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(KeptFrames, PartialRedrawTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "InTheContextsOwnFrame" : "InACopyShownEachFrame";
                         });

} // namespace

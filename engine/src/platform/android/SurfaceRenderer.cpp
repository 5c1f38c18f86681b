/*
 * Connects a host-owned GL surface to the shared Director: it builds a backend for each new
 * surface, launches the application on the first usable one, and then turns draw calls into main
 * loop steps with a measured time. Touches and keys pass straight through to the Director. The
 * surface must have been created successfully before drawFrame does anything, and the Director
 * must never be left holding a backend that has been destroyed, which decides the order of steps
 * in surfaceCreated.
 */
#include "engine/SurfaceRenderer.h"

#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLES2Backend.h"
#include "engine/HostGLContext.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// Steady rather than wall time, so a change of the system clock cannot stretch or reverse a frame;
// only differences between readings matter.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

SurfaceRenderer::SurfaceRenderer(Clock clock) : m_clock(clock ? std::move(clock) : Clock(steadySeconds)) {}

SurfaceRenderer::~SurfaceRenderer() {
    // Detaches only while the Director still draws through this renderer's backend, so one
    // attached since by someone else is left in place.
    if (Director::getInstance()->getRenderBackend() == m_backend.get()) {
        Director::getInstance()->detachOpenGLView();
    }
}

// An empty string leaves that setting as it is.
void SurfaceRenderer::configure(const std::string& writableDir, const std::string& assetsRoot,
                                const std::string& languageCode) {
    FileUtils* files = FileUtils::getInstance();
    if (!writableDir.empty()) {
        files->setWritablePath(writableDir);
    }
    if (!assetsRoot.empty()) {
        files->setAssetsRoot(assetsRoot);
    }
    if (!languageCode.empty()) {
        Device::setLanguageCode(languageCode);
    }
}

bool SurfaceRenderer::surfaceCreated(int widthPixels, int heightPixels) {
    // The new context becomes current before the old backend goes, so the old one's GL
    // names, which died with its context, are never deleted on the new one.
    std::unique_ptr<HostGLContext> context = HostGLContext::adoptCurrent(widthPixels, heightPixels);
    if (!context) {
        return false;
    }
    auto backend = std::make_unique<GLES2Backend>(*context);
    Director* director = Director::getInstance();
    if (!backend->isValid()) {
        log("SurfaceRenderer: the drawing shaders did not build");
        // The Director lets go before the old backend is destroyed, and that backend goes before
        // the context it was built on.
        director->detachOpenGLView();
        m_backend.reset();
        m_context = std::move(context);
        return false;
    }
    // The Director moves to the new backend first, because the assignment below destroys the old
    // one.
    director->setOpenGLView(backend.get(), context->framePixels());
    m_backend = std::move(backend);
    m_context = std::move(context);
    m_haveLastFrame = false;

    // Launching is tried once, with the view already attached. A later surface only swaps the
    // backend, and a failed launch is remembered, so this keeps returning false.
    if (!m_launched && !m_launchFailed) {
        Application* app = Application::getInstance();
        if (!app) {
            log("SurfaceRenderer: there is no application to launch");
            m_launchFailed = true;
        } else if (!app->applicationDidFinishLaunching()) {
            log("SurfaceRenderer: the application did not start");
            m_launchFailed = true;
        } else {
            m_launched = true;
        }
    }
    return m_launched;
}

void SurfaceRenderer::surfaceChanged(int widthPixels, int heightPixels) {
    if (!m_context) {
        return;
    }
    m_context->resize(widthPixels, heightPixels);
    Director::getInstance()->setFrameSize(m_context->framePixels());
}

bool SurfaceRenderer::drawFrame() {
    Director* director = Director::getInstance();
    if (!m_launched || !m_backend || director->isEnded()) {
        return false;
    }
    double now = m_clock();
    // The first frame after a new surface, a pause or a resume has no earlier reading and takes
    // the nominal interval. Otherwise a clock that went backwards gives 0, and a long stall is cut
    // to kMaxFrameSeconds.
    double dt =
        m_haveLastFrame ? std::clamp(now - m_lastFrame, 0.0, kMaxFrameSeconds) : director->getAnimationInterval();
    m_lastFrame = now;
    m_haveLastFrame = true;
    director->mainLoop(float(dt));
    // The main loop may itself have ended the Director, so the answer is taken again after it.
    return !director->isEnded();
}

void SurfaceRenderer::touchesBegan(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    Director::getInstance()->handleTouchesBegin(ids, xs, ys);
}

void SurfaceRenderer::touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    Director::getInstance()->handleTouchesMove(ids, xs, ys);
}

void SurfaceRenderer::touchesEnded(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    Director::getInstance()->handleTouchesEnd(ids, xs, ys);
}

void SurfaceRenderer::touchesCancelled(const std::vector<int>& ids, const std::vector<float>& xs,
                                       const std::vector<float>& ys) {
    Director::getInstance()->handleTouchesCancel(ids, xs, ys);
}

void SurfaceRenderer::backKey() { Director::getInstance()->handleKeyBackClicked(); }

void SurfaceRenderer::menuKey() { Director::getInstance()->handleKeyMenuClicked(); }

void SurfaceRenderer::pause() {
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
    // The time spent in the background is not game time.
    m_haveLastFrame = false;
}

void SurfaceRenderer::resume() {
    // Cleared again although pause() did so, since a frame drawn in between would have set it.
    m_haveLastFrame = false;
    if (!Director::getInstance()->hasOpenGLView()) {
        return;
    }
    if (Application* app = Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

} // namespace engine

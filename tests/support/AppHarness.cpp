/*
 * Boots an application inside the test process and lets a test look at what it shows: the running
 * scene, its tagged nodes and the pixels of the last frame. The constructor clears the engine's
 * shared state, attaches a GL backend that outlives the harness, sets up file access and launches
 * the application last; the destructor takes this down again. Director, texture cache and file
 * utilities are process-wide, so two live harnesses would overwrite each other's settings. Queries
 * read that shared state afresh on each call, and the node pointers they return are plain ones
 * that don't keep a node alive.
 */
#include "AppHarness.h"

#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Node.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace harness {

namespace {

// One context for the whole test process: textures keep their GL names across harnesses
// and each test avoids the cost of a new EGL context.
struct SharedGL {
    // Declared before the backend, which is built on a reference to it: members are destroyed in
    // reverse order, so the backend goes first.
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<engine::GLES2Backend> backend;
    // Set by the first attempt whether or not it worked, so a machine without EGL pays for one
    // failure and later harnesses get null at once.
    bool tried = false;
};

SharedGL& sharedGL() {
    static SharedGL gl;
    return gl;
}

// Creates the context on the first call only; a later call with another size resizes it. After a
// 960 x 640 harness, one of 480 x 320 gets the same backend with its frame resized. Null means
// there is no usable backend.
engine::GLES2Backend* glFor(int width, int height) {
    SharedGL& gl = sharedGL();
    if (!gl.tried) {
        gl.tried = true;
        gl.context = engine::HeadlessGLContext::create(width, height);
        if (gl.context) {
            gl.backend = std::make_unique<engine::GLES2Backend>(*gl.context);
            if (!gl.backend->isValid()) {
                gl.backend.reset();
            }
        }
    }
    if (!gl.backend) {
        return nullptr;
    }
    gl.context->makeCurrent();
    if (gl.context->framePixels() != engine::Size(float(width), float(height))) {
        gl.context->resize(width, height);
    }
    // The backend is shared, so an earlier harness may have left another target bound; null
    // selects the frame that screenshot() reads.
    gl.backend->bindTarget(nullptr);
    return gl.backend.get();
}

std::string makeTempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glamdrift-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        ADD_FAILURE() << "cannot make a temporary writable directory from " << pattern;
        return {};
    }
    return std::string(buf.data()) + "/";
}

// Visits descendants in pre-order, a parent before its children; the starting node itself is not
// tested.
void collect(engine::Node* node, int tag, std::vector<engine::Node*>& out, bool firstOnly) {
    for (const auto& child : node->getChildren()) {
        // A match found deeper down ends the loops of the outer levels here, before they look at
        // another sibling.
        if (firstOnly && !out.empty()) {
            return;
        }
        if (child->getTag() == tag) {
            out.push_back(child.get());
            if (firstOnly) {
                return;
            }
        }
        collect(child.get(), tag, out, firstOnly);
    }
}

} // namespace

AppHarness::AppHarness(std::unique_ptr<engine::Application> app, HarnessOptions options)
    : m_app(std::move(app)), m_strict(options.strictAssets) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::TextureCache::getInstance()->removeAllTextures();

    m_backend = glFor(options.width, options.height);
    if (!m_backend) {
        ADD_FAILURE() << "no headless GL context; frames will not draw";
    }
    engine::Size frame(float(options.width), float(options.height));
    director->setOpenGLView(m_backend, frame);

    m_writable = makeTempDir();
    if (!options.seedWritable.empty()) {
        std::error_code ec;
        std::filesystem::copy(options.seedWritable, m_writable, std::filesystem::copy_options::recursive, ec);
        if (ec) ADD_FAILURE() << "could not copy " << options.seedWritable << ": " << ec.message();
    }
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setAssetsRoot(options.assetsRoot);
    fu->setSearchPaths({});
    fu->setWritablePath(m_writable);
    // Switched on whatever the options say: strictAssets only decides whether a reported name also
    // fails the test, and the name is recorded either way.
    fu->setStrictAssets(true);
    // Captures this harness, so the destructor has to clear the handler before the object is gone.
    fu->setMissingAssetHandler([this](const std::string& name) {
        m_missing.push_back(name);
        if (m_strict) {
            ADD_FAILURE() << "missing asset: " << name;
        }
    });
    engine::Device::setLanguageCode(options.language);

    // Comes last because the application may use the view, files and language set above as it
    // launches. Without an application, launched() stays false.
    m_launched = m_app && m_app->applicationDidFinishLaunching();
}

// The scene and textures are released before the application object, while the GL context still
// exists.
AppHarness::~AppHarness() {
    engine::Director::getInstance()->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    m_app.reset();
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    fu->setMissingAssetHandler(nullptr);
    fu->setStrictAssets(false);
    if (!m_writable.empty()) {
        // With an error code a failed removal is ignored rather than thrown out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_writable, ec);
    }
}

double AppHarness::time() const { return engine::Director::getInstance()->getTotalTime(); }

engine::Scene* AppHarness::scene() const { return engine::Director::getInstance()->getRunningScene(); }

engine::Node* AppHarness::find(int tag) const {
    std::vector<engine::Node*> out;
    if (engine::Scene* s = scene()) {
        collect(s, tag, out, true);
    }
    return out.empty() ? nullptr : out.front();
}

std::vector<engine::Node*> AppHarness::findAll(int tag) const {
    std::vector<engine::Node*> out;
    if (engine::Scene* s = scene()) {
        collect(s, tag, out, false);
    }
    return out;
}

engine::Image AppHarness::screenshot() const {
    engine::Image image;
    if (m_backend) {
        // Reading takes the bound target, which may be another one after drawing, so the frame is
        // bound first.
        m_backend->bindTarget(nullptr);
        m_backend->readPixels(image);
    }
    return image;
}

bool AppHarness::saveScreenshot(const std::string& path) const {
    engine::Image image = screenshot();
    return !image.empty() && image.saveToFile(path);
}

// Reads back the whole frame for one pixel, so a test that checks many points does better with a
// single screenshot().
engine::Color4B AppHarness::pixelAt(engine::Vec2 point) const {
    engine::Image image = screenshot();
    engine::Vec2 px = engine::FrameDriver::toFramePixels(point);
    // Rounding down picks the pixel that contains the point: 10.7 gives 10, and -0.2 gives -1,
    // where a plain cast would give 0.
    return image.pixelAt(int(std::floor(px.x)), int(std::floor(px.y)));
}

size_t AppHarness::lastFrameDrawCalls() const { return m_backend ? m_backend->lastFrameDrawCalls() : 0; }

size_t AppHarness::lastQueueDrawCalls() const {
    return engine::Director::getInstance()->getRenderQueue().drawCallCount();
}

} // namespace harness

// A headless context made on one thread and taken up by another, as the desktop program
// has it made beside its launch step: current is per thread, and what the first thread
// built (the frame, the backend's shaders and buffers) draws on the second.
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/Image.h"
#include "engine/RenderQueue.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>

using namespace engine;

TEST(HeadlessContext, MadeAndLetGoOnOneThreadItDrawsOnAnother) {
    std::unique_ptr<HeadlessGLContext> context;
    std::unique_ptr<GLES2Backend> backend;
    bool currentThere = false;
    bool goneThere = false;
    std::promise<void> made, seen;
    std::thread maker([&] {
        context = HeadlessGLContext::create(16, 8);
        if (context) {
            currentThere = GLContext::current() == context.get();
            backend = std::make_unique<GLES2Backend>(*context);
        }
        made.set_value();
        seen.get_future().wait();
        if (context) {
            context->release();
            goneThere = GLContext::current() == nullptr;
        }
    });
    made.get_future().wait();
    // Current there, and still nothing here.
    const GLContext* here = GLContext::current();
    seen.set_value();
    maker.join();
    ASSERT_NE(context, nullptr) << "no headless EGL context";
    EXPECT_TRUE(currentThere);
    EXPECT_EQ(here, nullptr) << "current on the other thread, not on this one";
    EXPECT_TRUE(goneThere);
    ASSERT_TRUE(backend->isValid());

    ASSERT_TRUE(context->makeCurrent());
    EXPECT_EQ(GLContext::current(), context.get());
    RenderQueue q;
    Quad quad;
    const Color4B red{255, 0, 0, 255};
    quad.bl = {{0, 0}, red, 0, 1};
    quad.br = {{8, 0}, red, 1, 1};
    quad.tl = {{0, 8}, red, 0, 0};
    quad.tr = {{8, 8}, red, 1, 0};
    q.addQuad(nullptr, BlendFunc::alphaPremultiplied(), quad);
    backend->clearTarget({0, 0, 1, 1});
    backend->drawQueue(q, Rect(0, 0, 16, 8), Rect(0, 0, 16, 8));
    Image out;
    ASSERT_TRUE(backend->readPixels(out));
    EXPECT_EQ(out.pixelAt(2, 4), red);
    EXPECT_EQ(out.pixelAt(12, 4), (Color4B{0, 0, 255, 255}));
    backend.reset();
    context.reset();
}

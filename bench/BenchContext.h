#pragma once

// One headless GLES2 context and backend for a whole benchmark program: the EGL display
// lives for the process, and making a context per benchmark would time its set-up too.
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"

#include <memory>

namespace bench {

inline constexpr int kFrameWidth = 960;
inline constexpr int kFrameHeight = 640;

struct HeadlessGL {
    std::unique_ptr<engine::HeadlessGLContext> context;
    std::unique_ptr<engine::GLES2Backend> backend;

    [[nodiscard]] bool ok() const { return backend && backend->isValid(); }
};

inline HeadlessGL& headlessGL() {
    static HeadlessGL gl = [] {
        HeadlessGL g;
        g.context = engine::HeadlessGLContext::create(kFrameWidth, kFrameHeight);
        if (g.context) {
            g.backend = std::make_unique<engine::GLES2Backend>(*g.context);
        }
        return g;
    }();
    if (gl.context) {
        gl.context->makeCurrent();
    }
    return gl;
}

} // namespace bench

#pragma once

#include "engine/GLES2Backend.h"

namespace engine {
class Image;
}

// The GLES2 backend of the desktop program. It reads the frame just before it is shown
// (after a swap a window's back buffer holds nothing we may rely on), and the host's live
// camera, when it is on, goes into the frame right after its clear, under everything the
// game draws: the window composes the two, as the phone shows its camera behind the game's
// see-through surface.
class DesktopBackend : public engine::GLES2Backend {
public:
    using GLES2Backend::GLES2Backend;
    // The next presented frame is read into `into` (null: none); kept until then.
    void captureNextFrame(engine::Image* into) { m_capture = into; }
    void clearTarget(const engine::Color4F& color) override;
    void present() override;

private:
    engine::Image* m_capture = nullptr;
};

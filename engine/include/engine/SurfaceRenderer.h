#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GLES2Backend;
class HostGLContext;

// Runs the engine on a drawing surface a host owns and calls us for, frame by frame: an
// Android GLSurfaceView's renderer. The host makes its GL context current, tells us when a
// surface exists and what size it has, asks for one frame at a time and hands over input
// in surface pixels (top-left origin). Everything but pause and resume comes on the thread
// the context is current on; the host calls pause after its renderer thread has stopped
// and resume before it starts again, so nothing here is locked.
class SurfaceRenderer {
public:
    // Seconds on a monotonic clock.
    using Clock = std::function<double()>;
    // A gap between frames longer than this (the process was stopped, a debugger held it)
    // counts as this long, so timers and actions do not leap ahead.
    static constexpr double kMaxFrameSeconds = 0.25;

    explicit SurfaceRenderer(Clock clock = {});
    ~SurfaceRenderer();
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    // What only the host knows: where the game may write (its saves, the pictures the host
    // hands over), where the unpacked assets are, and the device's language. Empty ones
    // stay as they are. Before the first surface.
    static void configure(const std::string& writableDir, const std::string& assetsRoot,
                          const std::string& languageCode);

    // The host has a surface and a new current GL context (its old one, if any, is gone
    // with every GL name made on it). Builds the GLES2 backend on it and gives the director
    // its view; the first time also runs the application's launch step. False when nothing
    // can be drawn or the application did not start.
    bool surfaceCreated(int widthPixels, int heightPixels);
    void surfaceChanged(int widthPixels, int heightPixels);
    // One director frame with the time since the previous one. False once the game has
    // ended (the host then closes) or before it has started.
    bool drawFrame();

    void touchesBegan(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void touchesMoved(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void touchesEnded(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void backKey();
    void menuKey();

    // The application's background step; the foreground step once the director has its
    // view (before that there is nothing to come back to).
    void pause();
    void resume();

    [[nodiscard]] bool isLaunched() const { return m_launched; }

private:
    Clock m_clock;
    std::unique_ptr<HostGLContext> m_context;
    std::unique_ptr<GLES2Backend> m_backend;
    bool m_launched = false;
    bool m_launchFailed = false;
    bool m_haveLastFrame = false;
    double m_lastFrame = 0;
};

} // namespace engine

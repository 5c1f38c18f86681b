#pragma once

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RenderQueue.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class ActionManager;
class KeypadDispatcher;
class RenderBackend;
class Scene;
class Scheduler;
class StatsDisplay;
class Touch;
class TouchDispatcher;

enum class ResolutionPolicy {
    ShowAll,  // whole design area visible, scaled evenly, letterboxed and centred
    ExactFit, // design area stretched to the frame, axes scaled apart
    NoBorder, // frame filled, scaled evenly, design area cropped evenly on the long axis
};

// Runs the game: owns the scene stack, the scheduler, the action manager and the input
// dispatchers, and turns one call of mainLoop(dt) into one frame:
//   1. queued input (touches, back key) is delivered,
//   2. per-frame updates and timers, then actions (not while paused),
//   3. deferred work: scene changes and work queued with runAtFrameEnd,
//   4. the running scene is visited into a render queue and handed to the backend.
// Scene changes asked for while a frame runs happen at step 3, never while the tree is
// being walked. The platform passes dt; headless runs pass a fixed 1/60 s, so virtual time
// is the sum of the steps.
//
// Process-wide and never destroyed (nodes may outlive anything that could own it).
class Director {
public:
    static Director* getInstance();

    // Scenes. The first scene enters the stage at once, so what its set-up starts counts
    // from time 0; replace, push and pop happen at the end of the current (or next) frame.
    void runWithScene(RefPtr<Scene> scene);
    void replaceScene(RefPtr<Scene> scene);
    void pushScene(RefPtr<Scene> scene);
    // Goes back to the scene under the running one; ends the director when there is none.
    void popScene();
    [[nodiscard]] Scene* getRunningScene() const;
    // True while a scene change asked for this frame has not happened yet.
    [[nodiscard]] bool hasPendingScene() const { return m_nextScene != nullptr || m_popPending; }
    // Whether the scene being replaced is cleaned up (replace) or kept (push); transitions ask.
    [[nodiscard]] bool isSendCleanupToScene() const { return m_sendCleanupToScene; }

    // Paused: timers and actions stand still; input and drawing go on.
    void pause();
    void resume();
    [[nodiscard]] bool isPaused() const { return m_paused; }
    // Takes every scene off the stage at the end of the frame; the platform then quits.
    void end();
    [[nodiscard]] bool isEnded() const { return m_ended; }
    // Stopped animation: the platform stops calling mainLoop (the app is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }

    // Geometry. The window (frame) is in pixels; everything else in design points.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ShowAll);
    [[nodiscard]] Size getDesignResolutionSize() const { return m_designSize; }
    [[nodiscard]] ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // The design size (the frame size in pixels until a design resolution is set).
    [[nodiscard]] Size getWinSize() const;
    [[nodiscard]] Size getWinSizeInPixels() const;
    // The part of the design area the player sees, and its bottom-left corner.
    [[nodiscard]] Size getVisibleSize() const;
    [[nodiscard]] Vec2 getVisibleOrigin() const;
    [[nodiscard]] Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    [[nodiscard]] Size getFrameSize() const { return m_frameSize; }
    void setFrameSize(const Size& pixels);
    // Where the design area lands in the frame, in pixels, bottom-left origin.
    [[nodiscard]] Rect getViewportRect() const;
    // Pixels per design point on each axis.
    [[nodiscard]] float getScaleX() const;
    [[nodiscard]] float getScaleY() const;
    // Frame pixels with a top-left origin to design points (GL convention), and back.
    [[nodiscard]] Vec2 convertToGL(const Vec2& pixelsTopLeft) const;
    [[nodiscard]] Vec2 convertToUI(const Vec2& glPoint) const;

    // Texture pixels per point (2 for the game's double-resolution art).
    void setContentScaleFactor(float scale) { m_contentScaleFactor = scale; }
    [[nodiscard]] float getContentScaleFactor() const { return m_contentScaleFactor; }

    // Seconds between frames the platform aims for.
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return m_animationInterval; }
    // The frame-rate readout in the bottom-left corner of the visible area, drawn over the
    // running scene (see StatsDisplay). Off by default; switching it on starts a fresh
    // measurement.
    void setDisplayStats(bool show);
    [[nodiscard]] bool isDisplayStats() const { return m_displayStats; }
    // The readout while it is switched on, else null.
    [[nodiscard]] StatsDisplay* getStatsDisplay() const { return m_stats.get(); }
    void setClearColor(const Color4F& color) { m_clearColor = color; }
    [[nodiscard]] const Color4F& getClearColor() const { return m_clearColor; }

    // The view. A platform attaches its backend (null is allowed: a view that draws
    // nothing) and the frame size; from then on hasOpenGLView() is true.
    void setOpenGLView(RenderBackend* backend, const Size& framePixels);
    void detachOpenGLView();
    [[nodiscard]] bool hasOpenGLView() const { return m_hasView; }
    [[nodiscard]] RenderBackend* getRenderBackend() const { return m_backend; }

    [[nodiscard]] Scheduler* getScheduler() const { return m_scheduler.get(); }
    [[nodiscard]] ActionManager* getActionManager() const { return m_actionManager.get(); }
    [[nodiscard]] TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    [[nodiscard]] KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }

    // Input from the platform, in frame pixels with a top-left origin. Queued and
    // delivered at the start of the next frame, in the order received.
    void handleTouchesBegin(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void handleTouchesMove(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void handleTouchesEnd(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void handleTouchesCancel(const std::vector<int>& ids, const std::vector<float>& xs, const std::vector<float>& ys);
    void handleKeyBackClicked();
    void handleKeyMenuClicked();

    // One frame (see the class comment).
    void mainLoop(float dt);
    // Runs `fn` at the end of the current frame's update phase (or of the next frame when
    // no frame is running), after the scene changes.
    void runAtFrameEnd(std::function<void()> fn);
    [[nodiscard]] bool isInFrame() const { return m_inFrame; }

    // Virtual clock: the sum of every dt passed to mainLoop, and the number of frames.
    [[nodiscard]] double getTotalTime() const { return m_totalTime; }
    [[nodiscard]] uint64_t getTotalFrames() const { return m_totalFrames; }
    [[nodiscard]] float getDeltaTime() const { return m_deltaTime; }
    // What the last frame drew (or would have drawn, without a backend).
    [[nodiscard]] const RenderQueue& getRenderQueue() const { return m_renderQueue; }

    // Back to a fresh start: every scene leaves the stage with clean-up; timers, actions,
    // handlers, queued input, the view, design resolution, scale, pause and clock are
    // cleared. For tests and hosts that start the game again in the same process.
    void reset();

private:
    Director();
    ~Director();

    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    struct InputEvent;
    void queueTouches(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                      const std::vector<float>& ys);
    void deliverInput();
    void applyPendingScene();
    void setNextScene();
    void drawScene();
    void drawStats();
    void purgeScenes();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;

    std::vector<RefPtr<Scene>> m_sceneStack;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    bool m_popPending = false;
    bool m_endPending = false;
    bool m_sendCleanupToScene = false;

    std::vector<InputEvent> m_input;
    std::vector<RefPtr<Touch>> m_touches; // fingers currently down
    std::vector<std::function<void()>> m_frameEnd;

    RenderBackend* m_backend = nullptr; // not owned: the platform owns its backend
    bool m_hasView = false;
    RenderQueue m_renderQueue;

    Size m_frameSize;
    Size m_designSize;
    bool m_designSet = false;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    float m_contentScaleFactor = 1;
    double m_animationInterval = 1.0 / 60;
    bool m_displayStats = false;
    RefPtr<StatsDisplay> m_stats;
    std::chrono::steady_clock::time_point m_frameStart;
    double m_lastFrameWork = 0; // seconds from the start of the last frame to its presentation
    Color4F m_clearColor{0, 0, 0, 1};

    bool m_paused = false;
    bool m_ended = false;
    bool m_animating = true;
    bool m_inFrame = false;
    double m_totalTime = 0;
    uint64_t m_totalFrames = 0;
    float m_deltaTime = 0;
};

} // namespace engine

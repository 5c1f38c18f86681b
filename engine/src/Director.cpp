/*
 * Runs the frame loop and ties together the scene stack, timers, actions, input and drawing. While
 * a scene runs, input and scene changes are only queued, and mainLoop applies them at fixed
 * points: input first, then timers and actions, then the scene switch and deferred work, then
 * drawing. The geometry methods work out scale, viewport and visible area from the frame size,
 * design size and policy on each call, so they hold no derived values that could go stale.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/KeypadDispatcher.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/StatsDisplay.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"

#include <algorithm>

namespace engine {

// One queued platform event. `ids` and `pixels` run in parallel, one pair per finger, and stay
// empty for keys.
struct Director::InputEvent {
    enum class Kind { Touches, Back, Menu } kind = Kind::Touches;
    TouchPhase phase = TouchPhase::Began;
    std::vector<int> ids;
    std::vector<Vec2> pixels; // frame pixels, top-left origin
};

Director* Director::getInstance() {
    // Never destroyed: nodes held by other singletons may be released during exit and
    // still unregister here.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()), m_keypadDispatcher(std::make_unique<KeypadDispatcher>()) {
}

Director::~Director() = default;

// Scenes

void Director::runWithScene(RefPtr<Scene> scene) {
    if (!scene) {
        return;
    }
    if (m_runningScene || m_nextScene) {
        log("runWithScene: a scene already runs; replacing it instead");
        replaceScene(std::move(scene));
        return;
    }
    m_ended = false;
    // The scene is on the stack and marked as running before onEnter, so a replaceScene made from
    // inside onEnter is queued instead of starting a second scene on the spot.
    m_sceneStack.push_back(scene);
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(RefPtr<Scene> scene) {
    if (!scene) {
        return;
    }
    // With nothing on stage and nothing waiting there is no scene to switch from, so this one
    // starts at once.
    if (!m_runningScene && !m_nextScene) {
        runWithScene(std::move(scene));
        return;
    }
    // A scene asked for after end() in the same frame cancels that end.
    m_endPending = false;
    m_sendCleanupToScene = true;
    if (m_sceneStack.empty()) {
        m_sceneStack.push_back(scene);
    } else {
        // The stack changes now but the stage only in setNextScene. A second replaceScene before
        // then takes this slot, and the first scene is dropped without entering.
        m_sceneStack.back() = scene;
    }
    m_nextScene = std::move(scene);
}

void Director::pushScene(RefPtr<Scene> scene) {
    if (!scene) {
        return;
    }
    if (!m_runningScene && !m_nextScene) {
        runWithScene(std::move(scene));
        return;
    }
    m_endPending = false;
    // The covered scene stays on the stack and may be shown again, so it must leave the stage
    // without being cleaned up.
    m_sendCleanupToScene = false;
    m_sceneStack.push_back(scene);
    m_nextScene = std::move(scene);
}

void Director::popScene() {
    // The last scene has nothing under it to go back to, so popping it ends the run.
    if (m_sceneStack.size() <= 1) {
        end();
        return;
    }
    m_sceneStack.pop_back();
    m_sendCleanupToScene = true;
    m_nextScene = m_sceneStack.back();
}

Scene* Director::getRunningScene() const { return m_runningScene.get(); }

void Director::setNextScene() {
    // Emptied before the call-backs below run, so a scene they ask for is kept for the next switch
    // and not lost.
    RefPtr<Scene> next = std::move(m_nextScene);
    m_nextScene = nullptr;
    // Happens when a push is undone by a pop before the switch: the pop makes the running scene
    // the next one again.
    if (next == m_runningScene) {
        return;
    }
    // A transition takes the outgoing scene off the stage itself, and has already put the
    // incoming one on it by the time it hands over.
    const bool runningIsTransition = m_runningScene && m_runningScene->isTransition();
    const bool nextIsTransition = next->isTransition();
    // Keeps the outgoing scene alive to the end of this method, after m_runningScene has let go of
    // it.
    RefPtr<Scene> old = m_runningScene;
    if (old && !nextIsTransition) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (m_sendCleanupToScene) {
            old->cleanup();
        }
    }
    m_runningScene = next;
    // The isRunning test covers a transition that is itself replaced by some other scene, which
    // nobody has entered yet.
    if (!runningIsTransition || !next->isRunning()) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::applyPendingScene() {
    // A pending end wins over a pending scene, and purgeScenes drops both.
    if (m_endPending) {
        purgeScenes();
        return;
    }
    if (m_nextScene) {
        setNextScene();
    }
}

void Director::purgeScenes() {
    m_endPending = false;
    m_nextScene = nullptr;
    // Moved to a local so that the scene outlives its own exit call-backs, which already see no
    // running scene.
    RefPtr<Scene> running = std::move(m_runningScene);
    m_runningScene = nullptr;
    if (running && running->isRunning()) {
        running->onExitTransitionDidStart();
        running->onExit();
    }
    if (running) {
        running->cleanup();
    }
    // Scenes under the running one were left without clean-up when they were covered.
    std::vector<RefPtr<Scene>> stack;
    // Swapped out so that a cleanup which changes the scene stack cannot disturb the loop.
    stack.swap(m_sceneStack);
    for (auto& s : stack) {
        // The running scene is usually on the stack too and has had its cleanup above.
        if (s != running) {
            s->cleanup();
        }
    }
    m_ended = true;
}

void Director::pause() { m_paused = true; }
void Director::resume() { m_paused = false; }

void Director::end() {
    // During a frame the caller may be a call-back of the very scene to be purged, so the purge
    // waits for applyPendingScene.
    if (m_inFrame) {
        m_endPending = true;
    } else {
        purgeScenes();
    }
}

// Geometry

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The scale getters divide by both values, so zero must not be stored.
    if (width <= 0 || height <= 0) {
        log("setDesignResolutionSize: %gx%g is not a size; ignored", width, height);
        return;
    }
    m_designSize = {width, height};
    m_designSet = true;
    m_policy = policy;
}

void Director::setFrameSize(const Size& pixels) { m_frameSize = pixels; }

// Without a design size, one point is one frame pixel.
Size Director::getWinSize() const { return m_designSet ? m_designSize : m_frameSize; }

Size Director::getWinSizeInPixels() const { return getWinSize() * m_contentScaleFactor; }

float Director::getScaleX() const {
    if (!m_designSet || m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        return 1;
    }
    const float sx = m_frameSize.width / m_designSize.width;
    const float sy = m_frameSize.height / m_designSize.height;
    // A 960x640 design in a 1920x1080 frame gives sx = 2 and sy = 1.6875. ShowAll takes 1.6875 and
    // leaves bars at the sides; NoBorder takes 2 and cuts off top and bottom.
    switch (m_policy) {
    case ResolutionPolicy::ShowAll: return std::min(sx, sy);
    case ResolutionPolicy::NoBorder: return std::max(sx, sy);
    case ResolutionPolicy::ExactFit: return sx;
    }
    return 1;
}

float Director::getScaleY() const {
    if (!m_designSet || m_frameSize.width <= 0 || m_frameSize.height <= 0) {
        return 1;
    }
    if (m_policy == ResolutionPolicy::ExactFit) {
        return m_frameSize.height / m_designSize.height;
    }
    // The other policies scale both axes alike.
    return getScaleX();
}

Rect Director::getViewportRect() const {
    const Size win = getWinSize();
    const float w = win.width * getScaleX();
    const float h = win.height * getScaleY();
    const Size frame = (m_frameSize.width > 0 && m_frameSize.height > 0) ? m_frameSize : Size{w, h};
    // Centred in the frame, so the origin turns negative when the scaled design is larger: 640
    // points at scale 2 in 1080 pixels give y = (1080 - 1280) / 2 = -100.
    return {(frame.width - w) / 2, (frame.height - h) / 2, w, h};
}

Size Director::getVisibleSize() const {
    // Only NoBorder hides part of the design. A 1920x1080 frame at scale 2 shows 960x540 points of
    // a 960x640 design.
    if (m_designSet && m_policy == ResolutionPolicy::NoBorder && m_frameSize.width > 0 && m_frameSize.height > 0) {
        return {m_frameSize.width / getScaleX(), m_frameSize.height / getScaleY()};
    }
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    const Size win = getWinSize();
    const Size visible = getVisibleSize();
    // In that example y is (640 - 540) / 2 = 50; when the whole design is visible both coordinates
    // are 0.
    return {(win.width - visible.width) / 2, (win.height - visible.height) / 2};
}

Vec2 Director::convertToGL(const Vec2& pixelsTopLeft) const {
    const Rect vp = getViewportRect();
    const float frameHeight = m_frameSize.height > 0 ? m_frameSize.height : vp.size.height;
    // Flips y and takes off the viewport offset. With a 960x640 design under NoBorder in
    // 1920x1080, the pixel (0, 0) gives y = (1080 - 0 + 100) / 2 = 590, the top of the visible
    // area (50 + 540).
    return {(pixelsTopLeft.x - vp.origin.x) / getScaleX(), (frameHeight - pixelsTopLeft.y - vp.origin.y) / getScaleY()};
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    const Rect vp = getViewportRect();
    const float frameHeight = m_frameSize.height > 0 ? m_frameSize.height : vp.size.height;
    // The inverse of convertToGL: y = 590 gives 590 * 2 - 100 = 1080 from the bottom, which is
    // pixel row 0.
    return {glPoint.x * getScaleX() + vp.origin.x, frameHeight - (glPoint.y * getScaleY() + vp.origin.y)};
}

void Director::setDisplayStats(bool show) {
    if (show == m_displayStats) {
        return;
    }
    m_displayStats = show;
    m_lastFrameWork = 0;
    // Switched on in the middle of a frame, that frame's work counts from here.
    m_frameStart = std::chrono::steady_clock::now();
    // Built when the first frame with the switch on is drawn, under that frame's content
    // scale; let go when switched off.
    m_stats = nullptr;
}

// View

void Director::setOpenGLView(RenderBackend* backend, const Size& framePixels) {
    m_backend = backend;
    // The backend is recorded in two places, here and in m_backend, and both must change together,
    // as they do in detachOpenGLView and reset.
    RenderBackend::s_current = backend;
    m_frameSize = framePixels;
    m_hasView = true;
}

void Director::detachOpenGLView() {
    m_backend = nullptr;
    RenderBackend::s_current = nullptr;
    m_hasView = false;
}

// Input

void Director::queueTouches(TouchPhase phase, const std::vector<int>& ids, const std::vector<float>& xs,
                            const std::vector<float>& ys) {
    // Lists of unequal length are cut to the shortest, so each index below is valid in all three.
    const size_t n = std::min({ids.size(), xs.size(), ys.size()});
    if (n == 0) {
        return;
    }
    InputEvent e;
    e.phase = phase;
    for (size_t i = 0; i < n; ++i) {
        e.ids.push_back(ids[i]);
        e.pixels.push_back({xs[i], ys[i]});
    }
    // Handlers do not run here but in deliverInput, at the start of the next frame.
    m_input.push_back(std::move(e));
}

void Director::handleTouchesBegin(const std::vector<int>& ids, const std::vector<float>& xs,
                                  const std::vector<float>& ys) {
    queueTouches(TouchPhase::Began, ids, xs, ys);
}

void Director::handleTouchesMove(const std::vector<int>& ids, const std::vector<float>& xs,
                                 const std::vector<float>& ys) {
    queueTouches(TouchPhase::Moved, ids, xs, ys);
}

void Director::handleTouchesEnd(const std::vector<int>& ids, const std::vector<float>& xs,
                                const std::vector<float>& ys) {
    queueTouches(TouchPhase::Ended, ids, xs, ys);
}

void Director::handleTouchesCancel(const std::vector<int>& ids, const std::vector<float>& xs,
                                   const std::vector<float>& ys) {
    queueTouches(TouchPhase::Cancelled, ids, xs, ys);
}

void Director::handleKeyBackClicked() { m_input.push_back({InputEvent::Kind::Back, TouchPhase::Began, {}, {}}); }

void Director::handleKeyMenuClicked() { m_input.push_back({InputEvent::Kind::Menu, TouchPhase::Began, {}, {}}); }

void Director::deliverInput() {
    std::vector<InputEvent> events;
    // Events that arrive while handlers run go into the emptied queue and wait for the next frame.
    events.swap(m_input);
    for (InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::Back) {
            m_keypadDispatcher->dispatchBackClicked();
            continue;
        }
        if (e.kind == InputEvent::Kind::Menu) {
            m_keypadDispatcher->dispatchMenuClicked();
            continue;
        }
        // Holds references, so a finger that was lifted stays valid during the dispatch although
        // m_touches has already dropped it.
        std::vector<RefPtr<Touch>> involved;
        for (size_t i = 0; i < e.ids.size(); ++i) {
            const Vec2 location = convertToGL(e.pixels[i]);
            auto it = std::find_if(m_touches.begin(), m_touches.end(),
                                   [&](const RefPtr<Touch>& t) { return t->getID() == e.ids[i]; });
            if (e.phase == TouchPhase::Began) {
                if (it != m_touches.end()) {
                    continue; // a finger cannot come down twice
                }
                auto touch = makeRef<Touch>(e.ids[i], location);
                m_touches.push_back(touch);
                involved.push_back(touch);
            } else if (it != m_touches.end()) {
                (*it)->moveTo(location);
                // Has to come before the erase below, which invalidates `it`.
                involved.push_back(*it);
                if (e.phase != TouchPhase::Moved) {
                    m_touches.erase(it);
                }
            }
        }
        // Empty when the event held only repeated Began ids, or moves and ends of fingers that are
        // not being tracked.
        if (involved.empty()) {
            continue;
        }
        std::vector<Touch*> set;
        for (auto& t : involved) {
            set.push_back(t.get());
        }
        switch (e.phase) {
        case TouchPhase::Began: m_touchDispatcher->touchesBegan(set); break;
        case TouchPhase::Moved: m_touchDispatcher->touchesMoved(set); break;
        case TouchPhase::Ended: m_touchDispatcher->touchesEnded(set); break;
        case TouchPhase::Cancelled: m_touchDispatcher->touchesCancelled(set); break;
        }
    }
}

// Frame

void Director::runAtFrameEnd(std::function<void()> fn) {
    // Calling an empty std::function at the frame's end would throw.
    if (fn) {
        m_frameEnd.push_back(std::move(fn));
    }
}

void Director::mainLoop(float dt) {
    // After the end there is nothing to step or draw until runWithScene clears m_ended.
    if (m_ended && !m_runningScene) {
        return;
    }
    m_inFrame = true;
    if (m_displayStats) {
        m_frameStart = std::chrono::steady_clock::now();
    }
    m_deltaTime = dt;
    m_totalTime += dt;
    ++m_totalFrames;
    m_scheduler->beginFrame();
    // The action manager skips actions added under the current frame number. Counting up before
    // input is delivered makes an action started by a touch or timer take its first step in the
    // next frame, with a full dt.
    m_actionManager->beginFrame();

    deliverInput();
    // A pause holds back timers and actions only. Input, scene changes and drawing go on, so a
    // touch handler can still call resume.
    if (!m_paused) {
        m_scheduler->update(dt);
        m_actionManager->update(dt);
    }

    // Comes after the updates, so no scene is taken down while one of its timers or actions is
    // still on the call stack.
    applyPendingScene();
    std::vector<std::function<void()>> deferred;
    // A function queued by one of these lands in the emptied list and runs at the end of the next
    // frame.
    deferred.swap(m_frameEnd);
    for (auto& fn : deferred) {
        fn();
    }
    // Work queued by that work still belongs to this frame's end.
    if (m_nextScene || m_endPending) {
        applyPendingScene();
    }

    // A scene switched in above is drawn in this same frame.
    drawScene();
    m_inFrame = false;
}

void Director::drawScene() {
    m_renderQueue.reset();
    if (m_runningScene) {
        m_runningScene->visit(m_renderQueue, AffineTransform::identity());
    }
    if (m_displayStats) {
        drawStats();
    }
    // Without a backend the scene is still visited, but nothing is drawn or presented.
    if (m_backend) {
        const Size win = getWinSize();
        m_backend->clearTarget(m_clearColor);
        m_backend->drawQueue(m_renderQueue, {0, 0, win.width, win.height}, getViewportRect());
    }
    // Up to the hand-over to the screen, which may wait for the display's refresh.
    if (m_displayStats) {
        m_lastFrameWork = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_frameStart).count();
    }
    if (m_backend) {
        m_backend->present();
    }
}

void Director::drawStats() {
    if (!m_stats) {
        m_stats = StatsDisplay::create();
        // A failed creation is tried again on the next frame.
        if (!m_stats) {
            return;
        }
    }
    // The scene's own draw calls, and the work of the frame before (this one is not over).
    m_stats->recordFrame(m_deltaTime, m_lastFrameWork, m_renderQueue.drawCallCount());
    // Under NoBorder the design's own corner can lie off the screen, so the display goes to the
    // visible one.
    m_stats->setPosition(getVisibleOrigin());
    m_stats->visit(m_renderQueue, AffineTransform::identity());
}

void Director::reset() {
    m_inFrame = false;
    // Scenes go first, so their exit and cleanup still find the scheduler, actions and dispatchers
    // in place; whatever is registered after that is dropped by the calls below.
    purgeScenes();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_touchDispatcher->removeAllDelegates();
    m_touchDispatcher->setDispatchEnabled(true);
    m_keypadDispatcher->removeAllDelegates();
    m_input.clear();
    m_touches.clear();
    m_frameEnd.clear();
    m_backend = nullptr;
    RenderBackend::s_current = nullptr;
    m_hasView = false;
    m_renderQueue.reset();
    m_frameSize = {};
    m_designSize = {};
    m_designSet = false;
    m_policy = ResolutionPolicy::ShowAll;
    m_contentScaleFactor = 1;
    m_animationInterval = 1.0 / 60;
    m_displayStats = false;
    m_stats = nullptr;
    m_lastFrameWork = 0;
    m_clearColor = {0, 0, 0, 1};
    m_paused = false;
    // purgeScenes above has just set this.
    m_ended = false;
    m_animating = true;
    m_totalTime = 0;
    m_totalFrames = 0;
    m_deltaTime = 0;
    m_sendCleanupToScene = false;
    m_popPending = false;
}

} // namespace engine

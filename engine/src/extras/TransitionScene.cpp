#include "engine/TransitionScene.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TouchDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
// Frame steps of 1/60 s add up to a little less than the duration they should reach.
constexpr float kTimeTolerance = 1e-4f;
} // namespace

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) {
        log("transition: no incoming scene");
        return false;
    }
    if (incoming->isTransition()) {
        log("transition: the incoming scene is itself a transition");
        return false;
    }
    m_in = RefPtr<Scene>(incoming);
    m_out = RefPtr<Scene>(Director::getInstance()->getRunningScene());
    if (m_out == m_in) {
        log("transition: the incoming scene is already running");
        return false;
    }
    m_duration = std::max(0.0f, duration);
    scheduleUpdate();
    return true;
}

float TransitionScene::getProgress() const {
    if (m_finished || m_duration <= 0) {
        return 1;
    }
    return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

void TransitionScene::onEnter() {
    Director* director = Director::getInstance();
    // Asked now: the director says whether the replace or push that brought us on the
    // stage will keep the outgoing scene.
    m_cleanupOut = director->isSendCleanupToScene();
    director->getTouchDispatcher()->setDispatchEnabled(false);
    Scene::onEnter();
    if (m_out && m_out->isRunning()) {
        m_out->onExitTransitionDidStart();
    }
    m_in->onEnter();
    if (m_duration <= 0) {
        finish();
    }
}

void TransitionScene::update(float dt) {
    // Covered by a newer transition, this one stands still: handing over now would undo
    // that one. The newer one takes both of our scenes off the stage when it ends.
    if (m_finished || Director::getInstance()->getRunningScene() != this) {
        return;
    }
    m_elapsed += dt;
    if (m_elapsed + kTimeTolerance >= m_duration) {
        finish();
    }
}

void TransitionScene::finish() {
    if (m_finished) {
        return;
    }
    m_finished = true;
    if (m_out && m_out->isRunning()) {
        m_out->onExit();
        if (m_cleanupOut) {
            m_out->cleanup();
        }
    }
    // The director sees the incoming scene already on the stage and does not enter it again.
    Director::getInstance()->replaceScene(m_in);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher()->setDispatchEnabled(true);
    if (m_finished) {
        m_in->onEnterTransitionDidFinish();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Taken off the stage before the end (the director ended or reset): neither scene will
    // run again, so neither may keep timers or touch handlers.
    if (!m_finished) {
        m_finished = true;
        for (Scene* s : {m_out.get(), m_in.get()}) {
            if (s && s->isRunning()) {
                s->onExit();
            }
            if (s && (s != m_out.get() || m_cleanupOut)) {
                s->cleanup();
            }
        }
    }
    m_out = nullptr;
}

} // namespace engine

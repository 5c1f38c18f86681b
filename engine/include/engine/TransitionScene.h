#pragma once

#include "engine/Scene.h"

namespace engine {

// A scene that stands in for two others while the view passes from the running (outgoing)
// scene to a new (incoming) one over `duration` seconds; then the incoming scene takes
// its place, as if it had been given to replaceScene (or pushScene) itself:
//     director->replaceScene(TransitionCrossFade::create(0.5f, next));
// The incoming scene enters the stage when the transition starts (so its own actions and
// timers run during it) and hears onEnterTransitionDidFinish when it ends; the outgoing one
// leaves the stage at the end, cleaned up unless it was pushed over. No touch reaches any
// scene while a transition runs. Subclasses say how the two scenes are drawn.
class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* incoming);

    [[nodiscard]] bool isTransition() const override { return true; }
    [[nodiscard]] Scene* getInScene() const { return m_in.get(); }
    [[nodiscard]] Scene* getOutScene() const { return m_out.get(); }
    [[nodiscard]] float getDuration() const { return m_duration; }
    // 0 at the start, 1 at the end.
    [[nodiscard]] float getProgress() const;
    [[nodiscard]] bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;

protected:
    // Hands over to the incoming scene at the end of the current frame.
    void finish();

private:
    RefPtr<Scene> m_in;
    RefPtr<Scene> m_out;
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_cleanupOut = true;
    bool m_finished = false;
};

} // namespace engine

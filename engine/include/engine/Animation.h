#pragma once

#include "engine/Action.h"
#include "engine/DisplayFrame.h"

#include <vector>

namespace engine {

class Texture;

// A frame animation: frames shown one after another, each for `delayUnits` times the
// animation's delay per unit.
struct AnimationFrame {
    DisplayFrame frame;
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    static RefPtr<Animation> create(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops = 1);

    // Adds a frame showing `rect` of `texture` (texture points) for one unit.
    void addFrame(Texture* texture, const Rect& rect);
    void addFrame(const AnimationFrame& frame) { m_frames.push_back(frame); }
    [[nodiscard]] const std::vector<AnimationFrame>& getFrames() const { return m_frames; }

    void setDelayPerUnit(float seconds) { m_delayPerUnit = seconds; }
    [[nodiscard]] float getDelayPerUnit() const { return m_delayPerUnit; }
    void setLoops(unsigned loops) { m_loops = loops; }
    [[nodiscard]] unsigned getLoops() const { return m_loops; }
    // Shows the node's frame from before the animation again when it ends.
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    [[nodiscard]] bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

    // Length of one loop in seconds.
    [[nodiscard]] float getDuration() const;

private:
    std::vector<AnimationFrame> m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

// Plays an Animation on its target through Node::setDisplayFrame (sprites show the frames).
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(RefPtr<Animation> animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The same frames played backwards.
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;
    [[nodiscard]] Animation* getAnimation() const { return m_animation.get(); }

private:
    explicit Animate(RefPtr<Animation> animation);
    RefPtr<Animation> m_animation;
    std::vector<float> m_frameEnds; // end of each frame within one loop, in [0, 1]
    int m_shown = -1;
    DisplayFrame m_original;
};

} // namespace engine

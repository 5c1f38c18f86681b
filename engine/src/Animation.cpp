/*
 * Plays a list of frames on a node. The Animate constructor turns the frames' delay units into end
 * points between 0 and 1 of one loop, and update finds the frame whose span holds the current
 * time. The node's picture is set only when that index changes, and the picture it had at the
 * start is saved so that stop can put it back.
 */
#include "engine/Animation.h"

#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<Animation> Animation::create() { return makeRef<Animation>(); }

RefPtr<Animation> Animation::create(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops) {
    auto a = makeRef<Animation>();
    a->m_frames = std::move(frames);
    a->m_delayPerUnit = delayPerUnit;
    a->m_loops = loops;
    return a;
}

void Animation::addFrame(Texture* texture, const Rect& rect) { m_frames.push_back({{texture, rect}, 1}); }

float Animation::getDuration() const {
    float units = 0;
    for (const auto& f : m_frames) {
        units += f.delayUnits;
    }
    return units * m_delayPerUnit;
}

RefPtr<Animate> Animate::create(RefPtr<Animation> animation) {
    if (!animation) {
        return nullptr;
    }
    return RefPtr<Animate>::adopt(new Animate(std::move(animation)));
}

Animate::Animate(RefPtr<Animation> animation)
    : ActionInterval(animation->getDuration() * float(std::max(1u, animation->getLoops()))),
      m_animation(std::move(animation)) {
    float units = 0;
    for (const auto& f : m_animation->getFrames()) {
        units += f.delayUnits;
    }
    float end = 0;
    for (const auto& f : m_animation->getFrames()) {
        end += f.delayUnits;
        // Units 1, 1 and 2 give ends 0.25, 0.5 and 1; without any units the end is 1, which avoids
        // dividing by zero.
        m_frameEnds.push_back(units > 0 ? end / units : 1);
    }
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_original = target->getDisplayFrame();
    // No frame has index -1, so the first update sets a picture even for frame 0.
    m_shown = -1;
}

void Animate::stop() {
    // Must come before the base stop, which clears m_target.
    if (m_target && m_animation->getRestoreOriginalFrame()) {
        m_target->setDisplayFrame(m_original);
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = m_animation->getFrames();
    if (frames.empty() || !m_target) {
        return;
    }
    // The last frame is the default, because at t = 1 the fraction below would wrap to 0 and show
    // the first frame again.
    int index = int(frames.size()) - 1;
    if (t < 1) {
        const float loops = float(std::max(1u, m_animation->getLoops()));
        float inLoop = t * loops;
        // With 2 loops, t = 0.75 gives 1.5, so the second loop is at 0.5.
        inLoop -= std::floor(inLoop);
        for (size_t i = 0; i < m_frameEnds.size(); ++i) {
            if (inLoop < m_frameEnds[i]) {
                index = int(i);
                break;
            }
        }
    }
    if (index != m_shown) {
        m_shown = index;
        m_target->setDisplayFrame(frames[size_t(index)].frame);
    }
}

RefPtr<FiniteTimeAction> Animate::reverse() const {
    std::vector<AnimationFrame> frames(m_animation->getFrames().rbegin(), m_animation->getFrames().rend());
    auto reversed = Animation::create(std::move(frames), m_animation->getDelayPerUnit(), m_animation->getLoops());
    reversed->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
    return create(reversed);
}

} // namespace engine

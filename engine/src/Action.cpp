/*
 * Keeps time for interval actions and fires instant ones once; step returns the part of dt that
 * was not used.
 */
#include "engine/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    m_target = target;
    m_originalTarget = target;
}

void Action::stop() { m_target = nullptr; }

ActionInterval::ActionInterval(float duration) : FiniteTimeAction(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
    m_done = false;
}

float ActionInterval::step(float dt) {
    if (m_done) {
        return dt;
    }
    m_elapsed += dt;
    // The tolerance ends an action whose summed steps fall just short, and a duration of 0 ends
    // here before the division below.
    if (m_elapsed + kTimeEpsilon >= m_duration) {
        m_done = true;
        update(1);
        // With 0.3 s left, a step of 0.5 returns 0.2.
        return static_cast<float>(std::max(0.0, m_elapsed - m_duration));
    }
    update(static_cast<float>(m_elapsed / m_duration));
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_done = false;
}

float ActionInstant::step(float dt) {
    if (!m_done) {
        m_done = true;
        update(1);
    }
    return dt;
}

} // namespace engine

/*
 * Reshapes the progress of a wrapped action: each update bends t with a power curve and passes the
 * result to the inner action, which does the visible work. The wrapper takes its length from the
 * inner action and forwards start and stop to it. A null inner action is skipped in every call.
 */
#include "engine/EaseActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Powers of a progress a hair below 0 are not numbers.
float clamped(float t) { return std::clamp(t, 0.0f, 1.0f); }
} // namespace

// The base is built before m_inner, so the duration is read before the pointer is moved away.
ActionEase::ActionEase(RefPtr<FiniteTimeAction> inner)
    : ActionInterval(inner ? inner->getDuration() : 0), m_inner(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (m_inner) {
        m_inner->startWithTarget(target);
    }
}

void ActionEase::stop() {
    if (m_inner) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

RefPtr<EaseIn> EaseIn::create(RefPtr<FiniteTimeAction> action, float rate) {
    return RefPtr<EaseIn>::adopt(new EaseIn(std::move(action), rate));
}

// With a rate of 2, t = 0.5 becomes 0.25, a slow start. From 1 on, the inner action gets exactly
// 1.
void EaseIn::update(float t) {
    if (m_inner) {
        m_inner->update(t >= 1 ? 1 : std::pow(clamped(t), m_rate));
    }
}

RefPtr<FiniteTimeAction> EaseIn::reverse() const {
    auto inner = m_inner ? m_inner->reverse() : nullptr;
    return inner ? create(std::move(inner), 1 / m_rate) : nullptr;
}

RefPtr<EaseOut> EaseOut::create(RefPtr<FiniteTimeAction> action, float rate) {
    return RefPtr<EaseOut>::adopt(new EaseOut(std::move(action), rate));
}

void EaseOut::update(float t) {
    if (m_inner) {
        m_inner->update(t >= 1 ? 1 : std::pow(clamped(t), 1 / m_rate));
    }
}

// Null when the inner action has no reverse.
RefPtr<FiniteTimeAction> EaseOut::reverse() const {
    auto inner = m_inner ? m_inner->reverse() : nullptr;
    return inner ? create(std::move(inner), 1 / m_rate) : nullptr;
}

RefPtr<EaseInOut> EaseInOut::create(RefPtr<FiniteTimeAction> action, float rate) {
    return RefPtr<EaseInOut>::adopt(new EaseInOut(std::move(action), rate));
}

void EaseInOut::update(float t) {
    if (!m_inner) {
        return;
    }
    if (t >= 1) {
        m_inner->update(1);
        return;
    }
    // Each half has its own curve and they meet at 0.5. With a rate of 2, t = 0.25 gives u = 0.5
    // and 0.125, while t = 0.75 gives u = 1.5 and 0.875.
    const float u = clamped(t) * 2;
    m_inner->update(u < 1 ? 0.5f * std::pow(u, m_rate) : 1 - 0.5f * std::pow(2 - u, m_rate));
}

RefPtr<FiniteTimeAction> EaseInOut::reverse() const {
    auto inner = m_inner ? m_inner->reverse() : nullptr;
    // The curve is symmetric about its midpoint, so the same rate serves backwards.
    return inner ? create(std::move(inner), m_rate) : nullptr;
}

} // namespace engine

#pragma once

#include "engine/Action.h"

namespace engine {

// Wrappers that reshape another action's timing; the wrapped action still starts and
// ends where it would, only its pace changes. The rate is the power of the curve.

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

protected:
    explicit ActionEase(RefPtr<FiniteTimeAction> inner);
    RefPtr<FiniteTimeAction> m_inner;
};

// Starts slowly: progress t^rate.
class EaseIn : public ActionEase {
public:
    static RefPtr<EaseIn> create(RefPtr<FiniteTimeAction> action, float rate);
    void update(float t) override;
    // Reverses the inner action and eases it with the reciprocal rate.
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    EaseIn(RefPtr<FiniteTimeAction> inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    float m_rate;
};

// Ends slowly: progress t^(1/rate).
class EaseOut : public ActionEase {
public:
    static RefPtr<EaseOut> create(RefPtr<FiniteTimeAction> action, float rate);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    EaseOut(RefPtr<FiniteTimeAction> inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    float m_rate;
};

// Slow at both ends: ease-in over the first half, ease-out over the second.
class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(RefPtr<FiniteTimeAction> action, float rate);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    EaseInOut(RefPtr<FiniteTimeAction> inner, float rate) : ActionEase(std::move(inner)), m_rate(rate) {}
    float m_rate;
};

} // namespace engine

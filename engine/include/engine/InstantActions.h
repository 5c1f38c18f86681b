#pragma once

#include "engine/Action.h"

#include <functional>

namespace engine {

// Actions that happen at one moment, usually inside a Sequence.

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit CallFunc(std::function<void()> fn) : m_fn(std::move(fn)) {}
    std::function<void()> m_fn;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit CallFuncN(std::function<void(Node*)> fn) : m_fn(std::move(fn)) {}
    std::function<void(Node*)> m_fn;
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;
};

// Takes the node out of its parent, by default with clean-up (its actions and timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    explicit RemoveSelf(bool cleanup) : m_cleanup(cleanup) {}
    bool m_cleanup;
};

} // namespace engine

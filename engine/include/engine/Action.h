#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

inline constexpr int kActionTagInvalid = -1;

// Something that changes a node over time. The action manager starts it on its target,
// steps it every frame while the target runs, and drops it once isDone().
//
// An action runs on one target at a time; make a new one (or a reverse()) for another node.
class Action : public Ref {
public:
    // Called when the action starts on `target`; subclasses read their start values here.
    virtual void startWithTarget(Node* target);
    // Called once when the action finishes or is stopped early by its owner.
    virtual void stop();
    [[nodiscard]] virtual bool isDone() const = 0;
    // Advances by `dt` seconds and returns the part of dt that was left over once the
    // action finished (0 while it is still running), so the caller can pass it on.
    virtual float step(float dt) = 0;
    // Sets the state at normalised progress t in [0, 1].
    virtual void update(float t) {}

    [[nodiscard]] Node* getTarget() const { return m_target; }
    [[nodiscard]] Node* getOriginalTarget() const { return m_originalTarget; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] int getTag() const { return m_tag; }

protected:
    // Lets go of the action when it is stopped early, so it can be run again later.
    friend class ActionManager;

    Node* m_target = nullptr;         // not owned: the action manager drops actions of dead nodes
    Node* m_originalTarget = nullptr; // not owned
    int m_tag = kActionTagInvalid;
};

// An action with a known duration; the building block of sequences and spawns.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return m_duration; }
    // The action that undoes this one, played forwards (a move by (10, 0) reverses to a
    // move by (-10, 0)). Actions towards an absolute value have no reverse and give null.
    [[nodiscard]] virtual RefPtr<FiniteTimeAction> reverse() const = 0;

protected:
    explicit FiniteTimeAction(float duration) : m_duration(duration) {}
    float m_duration;
};

// Finite action spread over time: step() accumulates elapsed time and calls update with
// elapsed/duration, landing on update(1) exactly when the duration is used up.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    [[nodiscard]] bool isDone() const override { return m_done; }
    float step(float dt) override;
    [[nodiscard]] float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    explicit ActionInterval(float duration);

private:
    // Summed in double: twenty seconds of float 1/60 steps fall a frame short.
    double m_elapsed = 0;
    bool m_done = false;
};

// Finite action with no duration: it happens in full on its first step and uses no time.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    [[nodiscard]] bool isDone() const override { return m_done; }
    float step(float dt) override;

protected:
    ActionInstant() : FiniteTimeAction(0) {}

private:
    bool m_done = false;
};

// Frame-rate-independent slack for comparing accumulated float time against durations:
// sixty steps of 1/60 s must count as one second.
inline constexpr float kTimeEpsilon = 1e-5f;

} // namespace engine

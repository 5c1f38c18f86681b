#pragma once

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Geometry.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Actions over time. Each create() returns a new action ready for Node::runAction. "To"
// actions head for an absolute value from wherever the node is when the action starts;
// "By" actions change by a relative amount and can be reversed. Every action sets its end
// value exactly on its last step.

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

protected:
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), m_delta(delta) {}
    Vec2 m_delta;
    Vec2 m_start;
};

class MoveTo : public MoveBy {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    MoveTo(float duration, const Vec2& position) : MoveBy(duration, {}), m_end(position) {}
    Vec2 m_end;
};

// Hops along the straight line to the end: `jumps` arcs of `height` points.
class JumpBy : public ActionInterval {
public:
    static RefPtr<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

protected:
    JumpBy(float duration, const Vec2& delta, float height, int jumps)
        : ActionInterval(duration), m_delta(delta), m_height(height), m_jumps(jumps) {}
    Vec2 m_delta;
    float m_height;
    int m_jumps;
    Vec2 m_start;
};

class JumpTo : public JumpBy {
public:
    static RefPtr<JumpTo> create(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    JumpTo(float duration, const Vec2& position, float height, int jumps)
        : JumpBy(duration, {}, height, jumps), m_end(position) {}
    Vec2 m_end;
};

// Cubic Bézier from the start position through two control points to the end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// Points relative to the start position.
class BezierBy : public ActionInterval {
public:
    static RefPtr<BezierBy> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

protected:
    BezierBy(float duration, const BezierConfig& config) : ActionInterval(duration), m_config(config) {}
    BezierConfig m_config;
    Vec2 m_start;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
public:
    static RefPtr<BezierTo> create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    BezierTo(float duration, const BezierConfig& config) : BezierBy(duration, {}), m_absolute(config) {}
    BezierConfig m_absolute;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), m_endX(sx), m_endY(sy) {}
    float m_endX, m_endY;
    float m_startX = 1, m_startY = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float duration, float scale);
    static RefPtr<ScaleBy> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), m_byX(sx), m_byY(sy) {}
    float m_byX, m_byY;
};

// Turns the shorter way round to `degrees` (clockwise positive).
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), m_end(degrees) {}
    float m_end;
    float m_start = 0, m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), m_delta(degrees) {}
    float m_delta;
    float m_start = 0;
};

// From the opacity the node has when the action starts to `opacity`.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), m_end(opacity) {}
    uint8_t m_end;
    uint8_t m_start = 255;
};

// From fully transparent to opaque, whatever the opacity was.
class FadeIn : public ActionInterval {
public:
    static RefPtr<FadeIn> create(float duration);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit FadeIn(float duration) : ActionInterval(duration) {}
};

// From opaque to fully transparent, whatever the opacity was.
class FadeOut : public ActionInterval {
public:
    static RefPtr<FadeOut> create(float duration);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit FadeOut(float duration) : ActionInterval(duration) {}
};

class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

private:
    TintTo(float duration, Color3B to) : ActionInterval(duration), m_end(to) {}
    Color3B m_end;
    Color3B m_start;
};

// Adds signed amounts to each channel of the colour the node has when the action starts.
class TintBy : public ActionInterval {
public:
    static RefPtr<TintBy> create(float duration, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    TintBy(float duration, int16_t dr, int16_t dg, int16_t db)
        : ActionInterval(duration), m_dr(dr), m_dg(dg), m_db(db) {}
    int16_t m_dr, m_dg, m_db;
    Color3B m_start;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    void update(float t) override {}
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Runs its actions one after another. An instant action runs at its moment: a call-back
// after a one-second move runs in the frame the move ends. Null entries are skipped.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reversed actions in reverse order.
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_starts; // start time of each action within the sequence
    size_t m_current = 0;        // first action not yet finished
    bool m_currentStarted = false;
};

// Runs its actions together; lasts as long as the longest. Null entries are skipped.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> create(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

// Runs an action `times` times back to back.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    Repeat(RefPtr<FiniteTimeAction> action, unsigned times);
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    unsigned m_completed = 0;
};

// Runs an action again and again until stopped; leftover time of one round starts the next.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    void stop() override;
    [[nodiscard]] bool isDone() const override { return false; }
    float step(float dt) override;
    [[nodiscard]] FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    explicit RepeatForever(RefPtr<FiniteTimeAction> action) : m_inner(std::move(action)) {}
    RefPtr<FiniteTimeAction> m_inner;
    double m_innerElapsed = 0;
};

} // namespace engine

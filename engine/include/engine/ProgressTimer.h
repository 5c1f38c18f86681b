#pragma once

#include "engine/IntervalActions.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

// Bar is the one kind the game uses; radial fills are not drawn by this engine.
enum class ProgressTimerType { Bar };

// Shows the part of a sprite that a percentage uncovers. For a bar, the change rate says
// which axes grow with the percentage (1) and which are always whole (0), and the
// midpoint where growth starts: midpoint (0, 0) with rate (1, 0) fills from the left,
// midpoint (0.5, 0.5) grows from the centre. Content size is the sprite's; anchor (0.5, 0.5).
class ProgressTimer : public Node {
public:
    static RefPtr<ProgressTimer> create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setType(ProgressTimerType type) { m_type = type; }
    [[nodiscard]] ProgressTimerType getType() const { return m_type; }
    void setMidpoint(const Vec2& midpoint);
    [[nodiscard]] const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate);
    [[nodiscard]] const Vec2& getBarChangeRate() const { return m_rate; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    [[nodiscard]] float getPercentage() const { return m_percentage; }
    void setSprite(Sprite* sprite);
    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }

    // The visible part of the content, normalised (0..1 on each axis).
    [[nodiscard]] Rect visibleFraction() const;

    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    RefPtr<Sprite> m_sprite; // drawn by this node, not a child
    ProgressTimerType m_type = ProgressTimerType::Bar;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1, 1};
    float m_percentage = 0;
};

// Runs a ProgressTimer's percentage from its current value to `to`.
class ProgressTo : public ActionInterval {
public:
    static RefPtr<ProgressTo> create(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override { return nullptr; }

protected:
    ProgressTo(float duration, float to) : ActionInterval(duration), m_to(to) {}
    float m_from = 0;
    float m_to;
};

// Runs a ProgressTimer's percentage from `from` to `to`, whatever it was.
class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;
    [[nodiscard]] RefPtr<FiniteTimeAction> reverse() const override;

private:
    ProgressFromTo(float duration, float from, float to) : ActionInterval(duration), m_from(from), m_to(to) {}
    float m_from;
    float m_to;
};

} // namespace engine

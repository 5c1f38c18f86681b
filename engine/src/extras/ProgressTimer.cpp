/*
 * Draws a sprite cut down to a rectangle that depends on a percentage, and animates that
 * percentage with two interval actions. The setters clamp their input, so visibleFraction works on
 * values from 0 to 1 when it picks the part of the picture to show. draw lets the sprite put its
 * quad into a scratch queue, cuts that part out and queues it with the combined colours. The
 * actions go through setPercentage and leave other kinds of node alone.
 */
#include "engine/ProgressTimer.h"

#include "engine/RenderQueue.h"

#include <algorithm>

namespace engine {

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    auto timer = RefPtr<ProgressTimer>::adopt(new ProgressTimer());
    if (!timer->initWithSprite(sprite)) {
        return nullptr;
    }
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The sprite is held here but not added as a child, so draw has to ask it for its quad. A null
    // sprite gives a zero size and nothing is drawn.
    m_sprite = RefPtr<Sprite>(sprite);
    setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    m_midpoint = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    m_rate = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

void ProgressTimer::setPercentage(float percentage) { m_percentage = std::clamp(percentage, 0.0f, 100.0f); }

// With midpoint 0.5, rate 1 and 25 percent, the extent is 0.25 and the axis shows 0.375 to 0.625.
// With midpoint 0 it starts as -0.125 to 0.125 and is pushed to 0 to 0.25. Rate 0 gives extent 1,
// so that axis shows whole at any percentage.
Rect ProgressTimer::visibleFraction() const {
    const float alpha = m_percentage / 100.0f;
    // Each axis shows `alpha` of itself when it changes, all of itself when it does not,
    // centred on the midpoint and pushed back inside the sprite where it would stick out.
    float lo[2], hi[2];
    const float mid[2] = {m_midpoint.x, m_midpoint.y};
    const float rate[2] = {m_rate.x, m_rate.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float extent = (1.0f - rate[axis]) + alpha * rate[axis];
        lo[axis] = mid[axis] - extent / 2;
        hi[axis] = mid[axis] + extent / 2;
        if (lo[axis] < 0) {
            hi[axis] -= lo[axis];
            lo[axis] = 0;
        }
        if (hi[axis] > 1) {
            lo[axis] -= hi[axis] - 1;
            hi[axis] = 1;
        }
        lo[axis] = std::max(lo[axis], 0.0f);
    }
    return {lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]};
}

void ProgressTimer::draw(RenderQueue& queue, const AffineTransform& world) {
    if (!m_sprite || !m_sprite->getTexture()) {
        return;
    }
    const Rect f = visibleFraction();
    if (f.size.width <= 0 || f.size.height <= 0) {
        return;
    }
    // The sprite's own quad gives positions and texture coordinates of the whole picture;
    // the visible part is cut out of it by interpolation (the quad is an affine image).
    RenderQueue whole;
    m_sprite->draw(whole, world);
    if (whole.quads().empty()) {
        return;
    }
    const Quad& s = whole.quads().front();
    auto at = [&](float fx, float fy) {
        auto lerp = [](const Vertex& a, const Vertex& b, float t) {
            Vertex v = a;
            v.pos = a.pos + (b.pos - a.pos) * t;
            v.u = a.u + (b.u - a.u) * t;
            v.v = a.v + (b.v - a.v) * t;
            return v;
        };
        return lerp(lerp(s.bl, s.br, fx), lerp(s.tl, s.tr, fx), fy);
    };
    const Color3B mine = getDisplayedColor();
    const Color3B its = m_sprite->getColor();
    // Tint and opacity of timer and sprite are multiplied, then the channels are premultiplied by
    // the alpha. Two opacities of 128 give alpha 64, and red 255 times red 200 then ends as 50.
    const uint8_t a = uint8_t(getDisplayedOpacity() * m_sprite->getOpacity() / 255);
    const Color4B color{uint8_t(mine.r * its.r / 255 * a / 255), uint8_t(mine.g * its.g / 255 * a / 255),
                        uint8_t(mine.b * its.b / 255 * a / 255), a};
    Quad q;
    q.bl = at(f.minX(), f.minY());
    q.br = at(f.maxX(), f.minY());
    q.tl = at(f.minX(), f.maxY());
    q.tr = at(f.maxX(), f.maxY());
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->color = color;
    }
    queue.addQuad(m_sprite->getTexture(), m_sprite->getBlendFunc(), q);
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float toPercentage) {
    return RefPtr<ProgressTo>::adopt(new ProgressTo(duration, toPercentage));
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        // Read at the start of the action and not at its creation, so the run continues from
        // whatever the timer shows by then.
        m_from = timer->getPercentage();
    }
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) {
        timer->setPercentage(m_from + (m_to - m_from) * t);
    }
}

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return RefPtr<ProgressFromTo>::adopt(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) {
        // Here the start value is the one given at creation: from 20 to 80, t = 0.5 sets 50. A t
        // outside 0 to 1 cannot push the timer past its limits, since setPercentage clamps.
        timer->setPercentage(m_from + (m_to - m_from) * t);
    }
}

RefPtr<FiniteTimeAction> ProgressFromTo::reverse() const { return create(getDuration(), m_to, m_from); }

} // namespace engine

/*
 * Changes a node's position, scale, rotation, opacity or colour over time, and combines actions in
 * sequence, in parallel or in repetition. The start call has to come before any update: it
 * captures the node's current state, and updates compute from that capture instead of adding to
 * the previous frame. Containers convert their own progress into seconds, then drive their
 * children through startWithTarget, update and stop, ending a completed child with update(1).
 * RepeatForever has no end to measure progress against, so it counts elapsed time in step instead.
 */
#include "engine/IntervalActions.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// Works in floats so that a falling value such as 255 to 0 does not wrap, then rounds to nearest:
// 10 to 20 at t = 0.25 is 12.5, stored as 13. The result is not clamped, so t must lie within 0
// and 1.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(float(a) + (float(b) - float(a)) * t));
}

// Clamps before narrowing, since a delta can lead out of the byte range: 200 plus 100 at t = 1 is
// 300 and is stored as 255, where a plain cast would wrap to 44.
uint8_t addClamped(uint8_t start, int16_t delta, float t) {
    long v = std::lround(float(start) + float(delta) * t);
    return static_cast<uint8_t>(std::clamp(v, 0L, 255L));
}

// One coordinate of a cubic Bezier curve: a at t = 0, d at t = 1, with b and c pulling the path
// between them.
float bezier(float a, float b, float c, float d, float t) {
    const float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

// Takes the list by value, so the caller's own list keeps its nulls. The containers call their
// children without checking, and rely on this filter.
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(std::vector<RefPtr<FiniteTimeAction>> actions) {
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& a) { return !a; });
    return actions;
}

float sumOfDurations(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float total = 0;
    for (const auto& a : actions) {
        total += a->getDuration();
    }
    return total;
}

// Progress of a part that started at `start` within its parent, `now` seconds in. Frame
// times are only exact to kTimeEpsilon; a part that has just begun starts at exactly 0,
// or a steep ease would turn the noise into a visible jump.
float partProgress(float now, float start, float length) {
    const float into = now - start;
    // The length test also keeps a part of zero length from dividing by zero. Otherwise, 1.5
    // seconds in, a part that started at 1 and lasts 2 is at 0.25.
    if (into < kTimeEpsilon || length <= 0) {
        return 0;
    }
    return std::min(1.0f, into / length);
}

float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& a : actions) {
        longest = std::max(longest, a->getDuration());
    }
    return longest;
}
} // namespace

// Moves

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return RefPtr<MoveBy>::adopt(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) { m_target->setPosition(m_start + m_delta * t); }

RefPtr<FiniteTimeAction> MoveBy::reverse() const { return create(m_duration, -m_delta); }

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
    return RefPtr<MoveTo>::adopt(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

// Sets m_end itself at the end, because start plus difference can miss it by a rounding error.
void MoveTo::update(float t) { m_target->setPosition(t >= 1 ? m_end : lerp(m_start, m_end, t)); }

RefPtr<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return RefPtr<JumpBy>::adopt(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void JumpBy::update(float t) {
    if (t >= 1) {
        m_target->setPosition(m_start + m_delta);
        return;
    }
    // frac is the progress within the current hop, and 4 * frac * (1 - frac) is a parabola that is
    // 0 at both ends and 1 in the middle. With 2 jumps and a height of 100, t = 0.25 gives frac
    // 0.5 and the full 100, and t = 0.5 is back on the straight line.
    const float frac = std::fmod(t * float(m_jumps), 1.0f);
    const float hop = m_height * 4 * frac * (1 - frac);
    m_target->setPosition(m_start + Vec2{m_delta.x * t, m_delta.y * t + hop});
}

RefPtr<FiniteTimeAction> JumpBy::reverse() const { return create(m_duration, -m_delta, m_height, m_jumps); }

RefPtr<JumpTo> JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return RefPtr<JumpTo>::adopt(new JumpTo(duration, position, height, jumps));
}

// The offset depends on where the node stands now, so it is worked out at each start, after the
// base has captured m_start. JumpBy::update then uses it.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    m_delta = m_end - m_start;
}

void JumpTo::update(float t) {
    if (t >= 1) {
        m_target->setPosition(m_end);
        return;
    }
    JumpBy::update(t);
}

RefPtr<BezierBy> BezierBy::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierBy>::adopt(new BezierBy(duration, config));
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void BezierBy::update(float t) {
    if (t >= 1) {
        m_target->setPosition(m_start + m_config.endPosition);
        return;
    }
    const BezierConfig& c = m_config;
    // Control points and end are offsets from m_start, so the curve begins at 0.
    m_target->setPosition(m_start + Vec2{bezier(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, t),
                                         bezier(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, t)});
}

RefPtr<FiniteTimeAction> BezierBy::reverse() const {
    const BezierConfig& c = m_config;
    // The way back starts at the old end, so the points swap places and are measured from there.
    // Offsets of 10, 30 and 40 become -10, -30 and -40.
    return create(m_duration, {c.controlPoint2 - c.endPosition, c.controlPoint1 - c.endPosition, -c.endPosition});
}

RefPtr<BezierTo> BezierTo::create(float duration, const BezierConfig& config) {
    return RefPtr<BezierTo>::adopt(new BezierTo(duration, config));
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Turns the absolute points into the offsets that BezierBy::update expects. m_absolute stays
    // untouched, so a later start from another position still reaches the same end.
    m_config = {m_absolute.controlPoint1 - m_start, m_absolute.controlPoint2 - m_start,
                m_absolute.endPosition - m_start};
}

void BezierTo::update(float t) {
    if (t >= 1) {
        m_target->setPosition(m_absolute.endPosition);
        return;
    }
    BezierBy::update(t);
}

// Scale and rotation

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>::adopt(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (t >= 1) {
        m_target->setScale(m_endX, m_endY);
        return;
    }
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

RefPtr<ScaleBy> ScaleBy::create(float duration, float scaleX, float scaleY) {
    return RefPtr<ScaleBy>::adopt(new ScaleBy(duration, scaleX, scaleY));
}

// The end scale is the captured scale times the factor, so the base must run first. Repeated runs
// compound: a factor of 2 takes a scale of 1 to 2, then to 4.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

RefPtr<FiniteTimeAction> ScaleBy::reverse() const { return create(m_duration, 1 / m_byX, 1 / m_byY); }

RefPtr<RotateTo> RotateTo::create(float duration, float degrees) {
    return RefPtr<RotateTo>::adopt(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // Picks the shorter way round. From 350 to 10 the difference is -340, below -180, so it
    // becomes 20 and the node turns forward through 360.
    m_diff = std::fmod(m_end - m_start, 360.0f);
    if (m_diff > 180) {
        m_diff -= 360;
    } else if (m_diff < -180) {
        m_diff += 360;
    }
}

// The sweep may end a full turn away from m_end, 370 instead of 10 in that case, so the last
// update stores the requested angle.
void RotateTo::update(float t) { m_target->setRotation(t >= 1 ? m_end : m_start + m_diff * t); }

RefPtr<RotateBy> RotateBy::create(float duration, float degrees) {
    return RefPtr<RotateBy>::adopt(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) { m_target->setRotation(m_start + m_delta * t); }

RefPtr<FiniteTimeAction> RotateBy::reverse() const { return create(m_duration, -m_delta); }

// Opacity and colour

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return RefPtr<FadeTo>::adopt(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) { m_target->setOpacity(t >= 1 ? m_end : lerpByte(m_start, m_end, t)); }

RefPtr<FadeIn> FadeIn::create(float duration) { return RefPtr<FadeIn>::adopt(new FadeIn(duration)); }

// Runs from 0 whatever opacity the node had, unlike FadeTo. Progress is capped at 1 because
// lerpByte does not clamp.
void FadeIn::update(float t) { m_target->setOpacity(lerpByte(0, 255, std::min(t, 1.0f))); }

RefPtr<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(m_duration); }

RefPtr<FadeOut> FadeOut::create(float duration) { return RefPtr<FadeOut>::adopt(new FadeOut(duration)); }

void FadeOut::update(float t) { m_target->setOpacity(lerpByte(255, 0, std::min(t, 1.0f))); }

RefPtr<FiniteTimeAction> FadeOut::reverse() const { return FadeIn::create(m_duration); }

RefPtr<TintTo> TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return RefPtr<TintTo>::adopt(new TintTo(duration, {r, g, b}));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintTo::update(float t) {
    if (t >= 1) {
        m_target->setColor(m_end);
        return;
    }
    m_target->setColor(
        {lerpByte(m_start.r, m_end.r, t), lerpByte(m_start.g, m_end.g, t), lerpByte(m_start.b, m_end.b, t)});
}

RefPtr<TintBy> TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return RefPtr<TintBy>::adopt(new TintBy(duration, dr, dg, db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintBy::update(float t) {
    // Past 1 the colour would keep moving beyond the requested change.
    t = std::min(t, 1.0f);
    m_target->setColor(
        {addClamped(m_start.r, m_dr, t), addClamped(m_start.g, m_dg, t), addClamped(m_start.b, m_db, t)});
}

RefPtr<FiniteTimeAction> TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return create(m_duration, int16_t(-m_dr), int16_t(-m_dg), int16_t(-m_db));
}

RefPtr<DelayTime> DelayTime::create(float duration) { return RefPtr<DelayTime>::adopt(new DelayTime(duration)); }

RefPtr<FiniteTimeAction> DelayTime::reverse() const { return create(m_duration); }

// Sequence

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Sequence> Sequence::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return RefPtr<Sequence>::adopt(new Sequence(withoutNulls(actions)));
}

// Records when each part begins, in seconds from the start of the sequence: lengths of 1, 2 and
// 0.5 give starts of 0, 1 and 3.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(sumOfDurations(actions)), m_actions(std::move(actions)) {
    float start = 0;
    for (const auto& a : m_actions) {
        m_starts.push_back(start);
        start += a->getDuration();
    }
}

// Starts no child yet. Each one is started by update when its turn comes, so that it captures the
// state its predecessor left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

// Only the current part can be running: earlier ones were stopped on completion and later ones
// have not been started.
void Sequence::stop() {
    if (m_current < m_actions.size() && m_currentStarted) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    Node* target = m_target;
    const float now = t * m_duration;
    // One update may pass through several parts, so a long frame skips none. With parts of 1 and 2
    // seconds, t = 0.5 means 1.5 seconds: the first part is completed, then the second is started
    // and updated to 0.25.
    while (m_current < m_actions.size() && target) {
        FiniteTimeAction* action = m_actions[m_current].get();
        const float start = m_starts[m_current];
        const float length = action->getDuration();
        if (!m_currentStarted) {
            // At t = 1 the start time no longer counts, so rounding cannot leave a last part
            // unstarted.
            if (t < 1 && now + kTimeEpsilon < start) {
                break;
            }
            action->startWithTarget(target);
            m_currentStarted = true;
        }
        // A part of zero length meets this condition as soon as it starts, so it gets a single
        // update(1) per run.
        if (t >= 1 || now + kTimeEpsilon >= start + length) {
            action->update(1);
            action->stop();
            ++m_current;
            m_currentStarted = false;
            continue;
        }
        action->update(partProgress(now, start, length));
        break;
    }
}

RefPtr<FiniteTimeAction> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        auto r = (*it)->reverse();
        if (!r) {
            log("Sequence::reverse: an action in the sequence has no reverse");
            // Gives up on the whole reverse, since create would silently drop a null and return a
            // sequence with a step missing.
            return nullptr;
        }
        reversed.push_back(std::move(r));
    }
    return create(reversed);
}

// Spawn

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

RefPtr<Spawn> Spawn::create(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    return RefPtr<Spawn>::adopt(new Spawn(withoutNulls(actions)));
}

// m_finished takes its size from m_actions, which therefore has to be declared before it.
Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), m_actions(std::move(actions)), m_finished(m_actions.size(), false) {}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Clears the flags of an earlier run, or update would pass over those children.
    std::fill(m_finished.begin(), m_finished.end(), false);
    for (auto& a : m_actions) {
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (!m_finished[i]) {
            m_actions[i]->stop();
            // Marked so that a second stop does not reach the child again.
            m_finished[i] = true;
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const float now = t * m_duration;
    for (size_t i = 0; i < m_actions.size() && m_target; ++i) {
        if (m_finished[i]) {
            continue;
        }
        FiniteTimeAction* action = m_actions[i].get();
        const float length = action->getDuration();
        // Children end at their own length, not the spawn's. With lengths of 1 and 3 seconds, t =
        // 0.5 means 1.5 seconds: the first is completed and the second is at 0.5.
        if (t >= 1 || now + kTimeEpsilon >= length) {
            // Set before the child runs, so that a stop of the spawn from within update(1) does
            // not stop this child as well.
            m_finished[i] = true;
            action->update(1);
            action->stop();
        } else {
            action->update(partProgress(now, 0, length));
        }
    }
}

RefPtr<FiniteTimeAction> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> reversed;
    for (const auto& a : m_actions) {
        auto r = a->reverse();
        if (!r) {
            log("Spawn::reverse: an action in the spawn has no reverse");
            return nullptr;
        }
        // Shorter parts wait first, so that every part ends where the original began.
        if (r->getDuration() < m_duration) {
            // In a spawn of 3 seconds, a reversed part of 1 second first waits for 2.
            r = Sequence::create({DelayTime::create(m_duration - r->getDuration()), r});
        }
        reversed.push_back(std::move(r));
    }
    return create(reversed);
}

// Repeat

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    return RefPtr<Repeat>::adopt(new Repeat(std::move(action), times));
}

// The base is initialised first, so the length is read before the action is moved into m_inner.
Repeat::Repeat(RefPtr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action->getDuration() * float(times)), m_inner(std::move(action)), m_times(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    // With zero rounds the inner action is never started, and stop leaves it alone too.
    if (m_times > 0) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (m_completed < m_times) {
        m_inner->stop();
        // Counts all rounds as done, so another stop does nothing to the inner action.
        m_completed = m_times;
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    Node* target = m_target;
    const float length = m_inner->getDuration();
    const float now = t * m_duration;
    // Completes every round that has ended by now, restarting the inner action between rounds so
    // that it captures fresh state. With 4 rounds of 0.5 seconds, t = 0.6 means 1.2 seconds: two
    // rounds are completed and the third is updated to 0.4. Rounds without length all run in one
    // update.
    while (m_completed < m_times && target &&
           (t >= 1 || length <= 0 || now + kTimeEpsilon >= float(m_completed + 1) * length)) {
        m_inner->update(1);
        m_inner->stop();
        ++m_completed;
        if (m_completed < m_times) {
            m_inner->startWithTarget(target);
        }
    }
    if (m_completed < m_times && length > 0) {
        m_inner->update(partProgress(now, float(m_completed) * length, length));
    }
}

RefPtr<FiniteTimeAction> Repeat::reverse() const {
    auto r = m_inner->reverse();
    return r ? create(std::move(r), m_times) : nullptr;
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action) {
    if (!action) {
        return nullptr;
    }
    return RefPtr<RepeatForever>::adopt(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_innerElapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    m_inner->stop();
    Action::stop();
}

float RepeatForever::step(float dt) {
    Node* target = m_target;
    if (!target) {
        return 0;
    }
    const float length = m_inner->getDuration();
    if (length <= 0) {
        // An instant round runs once a frame rather than without end.
        m_inner->update(1);
        m_inner->stop();
        // Started again at once, ready for the next frame's update.
        m_inner->startWithTarget(target);
        return 0;
    }
    m_innerElapsed += dt;
    // A long frame can finish several rounds. With a length of 0.5 and 0.4 already elapsed, a dt
    // of 0.7 makes 1.1: two rounds end, 0.1 remains and the new round is updated to 0.2.
    while (m_innerElapsed + kTimeEpsilon >= length && m_target) {
        m_inner->update(1);
        m_inner->stop();
        // Carries the surplus into the next round so that timing does not drift. The tolerance can
        // end a round slightly early, and max keeps that from leaving a negative time.
        m_innerElapsed = std::max(0.0, m_innerElapsed - length);
        m_inner->startWithTarget(target);
    }
    if (m_target) {
        m_inner->update(static_cast<float>(m_innerElapsed / length));
    }
    return 0;
}

} // namespace engine

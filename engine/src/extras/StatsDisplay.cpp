/*
 * Shows frame rate, work time per frame and draw calls as a text label on a dark backing.
 * recordFrame adds up frames until a time window is full, then works out the figures and passes
 * them to showText, which resizes the node to the text plus padding. The label is built for one
 * content scale, and visit rebuilds it when that scale changes.
 */
#include "engine/StatsDisplay.h"

#include "engine/Director.h"
#include "engine/RenderQueue.h"

#include <cstdio>

namespace engine {

namespace {

// Digits of equal width keep the readout from shuffling sideways as the numbers change.
constexpr const char* kFontFamily = "monospace";
constexpr const char* kNoValues = "fps --\nspf --\ndraws --";
constexpr Color4B kBacking{0, 0, 0, 160}; // premultiplied: black at 160/255

std::string format(double fps, double spf, size_t drawCalls) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "fps %.1f\nspf %.4f\ndraws %zu", fps, spf, drawCalls);
    return buf;
}

} // namespace

RefPtr<StatsDisplay> StatsDisplay::create() { return createAndInit<StatsDisplay>(); }

StatsDisplay::StatsDisplay() { setAnchorPoint({0, 0}); }

bool StatsDisplay::init() {
    if (!Node::init()) {
        return false;
    }
    buildLabel();
    return m_label != nullptr;
}

void StatsDisplay::buildLabel() {
    // A rebuild carries over the text of the old label, so the figures stay on show until the next
    // window ends.
    const std::string text = m_label ? m_label->getString() : kNoValues;
    if (m_label) {
        removeChild(m_label.get());
    }
    m_label = Label::create(text, kFontFamily, kFontSize);
    // Stored even when no label was made, so visit does not try again on each frame at the same
    // scale.
    m_labelScale = Director::getInstance()->getContentScaleFactor();
    if (!m_label) {
        return;
    }
    m_label->setAnchorPoint({0, 0});
    m_label->setPosition(kPadding, kPadding);
    m_label->setColor(Color3B::white());
    addChild(m_label.get());
    const Size textSize = m_label->getContentSize();
    setContentSize({textSize.width + 2 * kPadding, textSize.height + 2 * kPadding});
}

const std::string& StatsDisplay::getText() const {
    static const std::string none;
    return m_label ? m_label->getString() : none;
}

// Frames with a dt of zero or less still count but do not fill the window. 30 frames over 0.5 s
// with 0.15 s of work show fps 60.0 and spf 0.0050. The draw count is that of the last frame, not
// an average.
void StatsDisplay::recordFrame(float dt, double workSeconds, size_t drawCalls) {
    ++m_windowFrames;
    if (dt > 0) {
        m_windowTime += dt;
    }
    if (workSeconds > 0) {
        m_windowWork += workSeconds;
    }
    // A tolerance of a microsecond: thirty steps of a float 1/60 s may sum a hair under 0.5.
    if (m_windowTime < kWindowSeconds - 1e-6) {
        return;
    }
    m_fps = double(m_windowFrames) / m_windowTime;
    m_spf = m_windowWork / double(m_windowFrames);
    m_drawCalls = drawCalls;
    m_measured = true;
    m_windowTime = 0;
    m_windowWork = 0;
    m_windowFrames = 0;
    showText(format(m_fps, m_spf, m_drawCalls));
}

void StatsDisplay::restart() {
    m_windowTime = 0;
    m_windowWork = 0;
    m_windowFrames = 0;
    m_measured = false;
    m_fps = 0;
    m_spf = 0;
    m_drawCalls = 0;
    showText(kNoValues);
}

void StatsDisplay::showText(const std::string& text) {
    // Unchanged text skips the new layout and the resize.
    if (!m_label || text == m_label->getString()) {
        return;
    }
    m_label->setString(text);
    const Size textSize = m_label->getContentSize();
    setContentSize({textSize.width + 2 * kPadding, textSize.height + 2 * kPadding});
}

void StatsDisplay::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    // Glyphs laid out for another content scale would be blurred or blocky.
    if (Director::getInstance()->getContentScaleFactor() != m_labelScale) {
        // Done before Node::visit, so the children are not exchanged while they are being visited.
        buildLabel();
    }
    Node::visit(queue, parentToWorld);
}

void StatsDisplay::draw(RenderQueue& queue, const AffineTransform& world) {
    const Size s = getContentSize();
    Quad q;
    q.bl = {world.apply({0, 0}), kBacking};
    q.br = {world.apply({s.width, 0}), kBacking};
    q.tl = {world.apply({0, s.height}), kBacking};
    q.tr = {world.apply({s.width, s.height}), kBacking};
    queue.addQuad(nullptr, BlendFunc::alphaPremultiplied(), q);
}

} // namespace engine

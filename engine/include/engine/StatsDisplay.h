#pragma once

#include "engine/Label.h"
#include "engine/Node.h"

#include <cstddef>
#include <string>

namespace engine {

// The frame-rate readout: frames per second and seconds of work per frame, both averaged
// over windows of half a second of the frame clock, and the draw calls of the last frame of
// each window. Three lines of small white text on a dark backing, anchored at its
// bottom-left corner.
//
// The text is set once per window at most, and only when a shown value changes, so the
// glyphs are laid out again at most twice a second and come from the shared glyph atlas,
// never rasterised again once seen. Until the first window is complete the values show
// as "--".
class StatsDisplay : public Node {
public:
    static constexpr double kWindowSeconds = 0.5;
    static constexpr float kFontSize = 10; // points
    static constexpr float kPadding = 2;   // points of backing around the text

    static RefPtr<StatsDisplay> create();

    StatsDisplay();
    bool init() override;

    // Counts one frame that advanced the clock by `dt` seconds, took `workSeconds` of
    // processing and issued `drawCalls` draw calls.
    void recordFrame(float dt, double workSeconds, size_t drawCalls);
    // Forgets every frame counted so far; the readout shows "--" again.
    void restart();

    // The values of the last complete window (0 before the first).
    [[nodiscard]] double getFramesPerSecond() const { return m_fps; }
    [[nodiscard]] double getSecondsPerFrame() const { return m_spf; }
    [[nodiscard]] size_t getDrawCalls() const { return m_drawCalls; }
    [[nodiscard]] bool hasMeasurement() const { return m_measured; }
    [[nodiscard]] const std::string& getText() const;

    void visit(RenderQueue& queue, const AffineTransform& parentToWorld) override;
    void draw(RenderQueue& queue, const AffineTransform& world) override;

private:
    void showText(const std::string& text);
    void buildLabel();

    RefPtr<Label> m_label;
    float m_labelScale = 0; // content scale the label's glyphs were laid out for

    double m_windowTime = 0;
    double m_windowWork = 0;
    size_t m_windowFrames = 0;

    bool m_measured = false;
    double m_fps = 0;
    double m_spf = 0;
    size_t m_drawCalls = 0;
};

} // namespace engine

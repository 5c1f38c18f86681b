#pragma once

#include "CameraSource.h"

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

#include <memory>
#include <vector>

namespace engine {
class RenderBackend;
}

// The desktop's live camera: the picture sources there are, the one showing, and the
// picture drawn behind the game's see-through surface. The photo studio's interface is
// turned a quarter anticlockwise (the phone is held upright for it), so the live picture is
// turned the same way and cut to fill the game's area; a picture taken is exactly the part
// shown, stored the way the game turns it back.
class CameraFeed {
public:
    explicit CameraFeed(std::vector<std::unique_ptr<CameraSource>> sources);
    ~CameraFeed();

    // Opens the first source that opens; false when none does.
    bool start();
    void stop();
    [[nodiscard]] bool isOn() const { return m_on; }
    // Moves on to the next source that opens; false (staying where it is) when there is no other.
    bool switchToNext();
    [[nodiscard]] size_t sourceCount() const { return m_sources.size(); }
    [[nodiscard]] std::string currentName() const;

    // The newest picture of the source now showing, as the game's clock stands.
    [[nodiscard]] const engine::Image& currentFrame();
    // The part of the current picture that fills a game area of `design` points, mirrored as asked.
    [[nodiscard]] engine::Image takePicture(engine::Size design, bool mirrorLeftRight, bool mirrorTopBottom);
    // Draws the live picture into the backend's current target, under what the game draws
    // next: over the viewport the game's `design` area takes. Nothing while the camera is off.
    void drawUnder(engine::RenderBackend& backend, engine::Size design, const engine::Rect& viewportPixels);

private:
    bool openAt(size_t index);
    // The visible part of a w x h picture turned anticlockwise into `design`: u and v ranges.
    static engine::Rect visiblePart(int w, int h, engine::Size design);

    std::vector<std::unique_ptr<CameraSource>> m_sources;
    size_t m_current = 0;
    bool m_on = false;
    double m_openedAt = 0;
    engine::Image m_frame;
    engine::RefPtr<engine::Texture> m_texture;
    bool m_textureStale = true;
};

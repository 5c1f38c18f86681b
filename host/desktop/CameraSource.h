#pragma once

#include "engine/Image.h"

#include <memory>
#include <string>
#include <vector>

// One picture source the desktop's camera can show: a webcam, a picture file or the
// built-in moving scene. Opened while the game's camera is on.
class CameraSource {
public:
    virtual ~CameraSource() = default;
    [[nodiscard]] virtual std::string name() const = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    // The picture at `seconds` since the camera opened, upright, straight alpha: true when
    // `out` was replaced, false when the source has nothing newer than what it gave last.
    virtual bool frame(double seconds, engine::Image& out) = 0;
};

// The video capture devices among `paths` (such as "/dev/video0") that open and capture.
std::vector<std::unique_ptr<CameraSource>> findWebcams(const std::vector<std::string>& paths);
// A still picture file (PNG or JPEG) as a camera.
std::unique_ptr<CameraSource> pictureCamera(const std::string& path);
// A studio that moves, for a desktop without a webcam: lights sweep over a backdrop.
std::unique_ptr<CameraSource> testSceneCamera();

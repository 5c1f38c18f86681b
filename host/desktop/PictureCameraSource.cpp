/*
 * Serves one picture file as a camera: open() loads it, the first frame() hands it out, and later
 * calls return false until the source is opened again.
 */
#include "CameraSource.h"
#include "PictureFile.h"

#include "engine/Log.h"

namespace {

class PictureCameraSource : public CameraSource {
public:
    explicit PictureCameraSource(std::string path) : m_path(std::move(path)) {}
    [[nodiscard]] std::string name() const override { return m_path; }
    bool open() override {
        std::string error;
        if (!loadPictureFile(m_path, m_picture, error)) {
            engine::log("host: camera picture %s: %s", m_path.c_str(), error.c_str());
            return false;
        }
        // Reopening makes the picture due once more.
        m_given = false;
        return true;
    }
    void close() override { m_picture = engine::Image(); }
    bool frame(double, engine::Image& out) override {
        // close() leaves an empty picture, so no frame comes before the next open().
        if (m_given || m_picture.empty()) return false;
        out = m_picture;
        m_given = true;
        return true;
    }

private:
    std::string m_path;
    engine::Image m_picture;
    bool m_given = false;
};

} // namespace

std::unique_ptr<CameraSource> pictureCamera(const std::string& path) {
    return std::make_unique<PictureCameraSource>(path);
}

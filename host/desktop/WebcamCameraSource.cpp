/*
 * Finds video capture devices among given paths and delivers their pictures as opaque RGBA. The
 * search only asks each device what it can do and closes it again; a camera found this way starts
 * working when its source is opened. Opening settles the size and row length that every later
 * frame relies on. Frames are then polled without waiting, so a call with no new picture just
 * gives false.
 */
#include "CameraSource.h"

#include "engine/Log.h"

#include <libv4l2.h>
#include <linux/videodev2.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A V4L2 capture device through libv4l2, which converts whatever the camera sends (YUYV,
// MJPEG...) to RGB24 and gives devices without read() one all the same.
class WebcamCameraSource : public CameraSource {
public:
    WebcamCameraSource(std::string path, std::string card) : m_path(std::move(path)), m_card(std::move(card)) {}
    ~WebcamCameraSource() override { close(); }
    [[nodiscard]] std::string name() const override { return m_card + " (" + m_path + ")"; }

    bool open() override {
        // Lets an open source be opened again without losing the earlier descriptor.
        close();
        // Non-blocking, so that reading a frame returns at once instead of holding up the caller.
        m_fd = v4l2_open(m_path.c_str(), O_RDWR | O_NONBLOCK);
        if (m_fd < 0) {
            engine::log("host: webcam %s does not open: %s", m_path.c_str(), std::strerror(errno));
            return false;
        }
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        format.fmt.pix.width = 640;
        format.fmt.pix.height = 480;
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        format.fmt.pix.field = V4L2_FIELD_ANY;
        // The driver may change the request and still report success, so the pixel format is
        // checked and the size below is taken from its answer.
        if (v4l2_ioctl(m_fd, VIDIOC_S_FMT, &format) < 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
            engine::log("host: webcam %s gives no RGB picture", m_path.c_str());
            close();
            return false;
        }
        m_width = int(format.fmt.pix.width);
        m_height = int(format.fmt.pix.height);
        // Rows may carry padding. Without a stated length they are taken as packed: 640 pixels
        // make 1920 bytes.
        m_stride = format.fmt.pix.bytesperline ? int(format.fmt.pix.bytesperline) : m_width * 3;
        m_buffer.resize(std::max<size_t>(format.fmt.pix.sizeimage, size_t(m_stride) * m_height));
        return true;
    }
    void close() override {
        // Resetting to -1 makes a second close harmless and makes frame() refuse to read.
        if (m_fd >= 0) v4l2_close(m_fd);
        m_fd = -1;
    }
    bool frame(double, engine::Image& out) override {
        if (m_fd < 0) return false;
        const ssize_t got = v4l2_read(m_fd, m_buffer.data(), m_buffer.size());
        // A failed read gives -1, hence the signed comparison. `out` is left as it was.
        if (got < ssize_t(size_t(m_stride) * m_height)) return false; // no new frame yet
        std::vector<uint8_t> px(size_t(m_width) * m_height * 4);
        for (int y = 0; y < m_height; ++y) {
            // The source row starts by stride and the target row by width, which drops any
            // padding.
            const uint8_t* in = &m_buffer[size_t(y) * m_stride];
            uint8_t* o = &px[size_t(y) * m_width * 4];
            for (int x = 0; x < m_width; ++x) {
                o[x * 4 + 0] = in[x * 3 + 0];
                o[x * 4 + 1] = in[x * 3 + 1];
                o[x * 4 + 2] = in[x * 3 + 2];
                o[x * 4 + 3] = 255;
            }
        }
        out.initWithPixels(std::move(px), m_width, m_height, false);
        return true;
    }

private:
    std::string m_path;
    std::string m_card;
    int m_fd = -1;
    int m_width = 0, m_height = 0, m_stride = 0;
    std::vector<uint8_t> m_buffer;
};

} // namespace

std::vector<std::unique_ptr<CameraSource>> findWebcams(const std::vector<std::string>& paths) {
    std::vector<std::unique_ptr<CameraSource>> found;
    for (const std::string& path : paths) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (fd < 0) continue;
        v4l2_capability caps{};
        // One camera can have several device nodes. device_caps describes this node alone, but is
        // filled in only when the flag says so; otherwise the capabilities of the whole device
        // have to do.
        const bool capture = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 &&
                             ((caps.capabilities & V4L2_CAP_DEVICE_CAPS ? caps.device_caps : caps.capabilities) &
                              V4L2_CAP_VIDEO_CAPTURE);
        ::close(fd);
        if (capture) found.push_back(std::make_unique<WebcamCameraSource>(path, reinterpret_cast<char*>(caps.card)));
    }
    return found;
}

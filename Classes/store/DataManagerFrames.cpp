// The two photo-frame pictures the store keeps across runs: raw RGBA files in the writable
// directory, one per frame layout.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "store/DataManager.h"

namespace {

const char* frameFileName(int cameraType) { return cameraType == 2 ? "save_frame_23" : "save_frame_32"; }

// The frame file's byte count, computed in floating point as the writer does.
size_t frameByteLength(engine::Size size, float scale) {
    const float bytes = size.width * scale * size.height * scale * 4.f;
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

} // namespace

void DataManager::saveFrame(engine::Size size, int cameraType, engine::RenderTexture* renderTexture) {
    if (renderTexture == nullptr) return;
    std::unique_ptr<engine::Image> picture = renderTexture->newImage();
    if (!picture || picture->empty()) return;
    // The file holds plain RGBA, as the loader reads it back.
    if (picture->isPremultiplied()) picture->unpremultiply();

    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    const size_t length = frameByteLength(size, scale);
    // A picture smaller than the file's length is written out with transparent black, never
    // with bytes from past its end.
    std::vector<uint8_t> bytes(picture->getData());
    bytes.resize(length, 0);
    if (writeFrameFile(cameraType, bytes)) retryPendingSaves(0);

    engine::Texture** slot = cameraType == 2 ? &savedFrameTexture23 : &savedFrameTexture32;
    if (*slot != nullptr) {
        (*slot)->release();
        *slot = nullptr;
    }
    // Built from the file's own bytes, so the wall shows now exactly what it shows after a restart.
    const int width = static_cast<int>(size.width * scale);
    const int height = static_cast<int>(size.height * scale);
    const size_t pixelBytes = width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 0;
    bytes.resize(pixelBytes, 0);
    engine::Image image;
    if (!image.initWithPixels(std::move(bytes), width, height, false)) return;
    engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(image);
    if (!texture) return;
    texture->retain();
    *slot = texture.get();
}

bool DataManager::writeFrameFile(int cameraType, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t>& pending = cameraType == 2 ? pendingFrame23 : pendingFrame32;
    if (writeFileAtomically(frameFileName(cameraType), bytes.data(), bytes.size())) {
        pending.clear();
        return true;
    }
    // The wall shows the new picture all the same; the file follows at the next save.
    if (&pending != &bytes) pending = bytes;
    reportSaveFailure(frameFileName(cameraType));
    return false;
}

std::optional<engine::Image> DataManager::loadFrameImage(engine::Size size, int cameraType) {
    const std::string path = getFilePath(frameFileName(cameraType));
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    const int width = static_cast<int>(size.width * scale);
    const int height = static_cast<int>(size.height * scale);
    const size_t length = frameByteLength(size, scale);
    // The buffer always covers the whole picture, so a short file or a length that rounds
    // below width x height x 4 leaves transparent black instead of reading past the end.
    const size_t pixelBytes = width > 0 && height > 0 ? static_cast<size_t>(width) * height * 4 : 0;
    std::vector<uint8_t> data;
    const auto read = engine::FileUtils::getInstance()->readFile(path, data, length);
    if (read != engine::FileUtils::ReadResult::Read) return std::nullopt;
    data.resize(pixelBytes, 0);
    engine::Image image;
    if (!image.initWithPixels(std::move(data), width, height, false)) return std::nullopt;
    return image;
}

void DataManager::loadFrame() {
    struct Frame {
        engine::Size size;
        int cameraType;
        engine::Texture** texture;
    };
    for (const Frame& frame :
         {Frame{frame2x3Size, 2, &savedFrameTexture23}, Frame{frame3x2Size, 3, &savedFrameTexture32}}) {
        std::optional<engine::Image> image = loadFrameImage(frame.size, frame.cameraType);
        if (!image) continue;
        engine::RefPtr<engine::Texture> texture = engine::Texture::createWithImage(*image);
        if (!texture) continue;
        if (*frame.texture != nullptr) (*frame.texture)->release();
        texture->retain();
        *frame.texture = texture.get();
    }
}

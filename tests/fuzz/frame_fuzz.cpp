// The two saved frame pictures ("save_frame_23", "save_frame_32", raw RGBA) as the store
// loads them at start: any length and content gives the frame's own size or no picture.
#include "FuzzSupport.h"
#include "engine/Texture.h"
#include "store/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static const std::vector<uint8_t> first = fuzz::soundFirstFile();
    static const std::vector<uint8_t> second = fuzz::soundSecondFile();
    fuzz::clearDataDir();
    fuzz::writeFile(kSaveFileName, first);
    fuzz::writeFile(kSecondSaveFileName, second);
    // The first byte picks which frames get the file, so each is also tried alone.
    const int which = size > 0 ? data[0] % 3 : 0;
    if (which != 2) fuzz::writeFile("save_frame_23", data, size);
    if (which != 1) fuzz::writeFile("save_frame_32", data, size);
    fuzz::restartStore();
    fuzz::requireSoundStore();
    DataManager* dm = DataManager::getInstance();
    struct Frame {
        engine::Texture* texture;
        engine::Size size;
        bool written;
    };
    for (const Frame& f : {Frame{dm->savedFrameTexture23, dm->frame2x3Size, which != 2},
                           Frame{dm->savedFrameTexture32, dm->frame3x2Size, which != 1}}) {
        fuzz::require((f.texture != nullptr) == f.written, "a frame file gives exactly its picture");
        if (f.texture == nullptr) continue;
        fuzz::require(f.texture->getPixelsWide() == static_cast<int>(f.size.width * 2) &&
                          f.texture->getPixelsHigh() == static_cast<int>(f.size.height * 2),
                      "a frame picture has the frame's size whatever the file's length");
    }
    return 0;
}

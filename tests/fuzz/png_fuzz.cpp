// PNG pictures through the engine's image loading (assets, and every picture the host
// writes: the camera's, the album's).
#include "FuzzSupport.h"
#include "engine/Image.h"

// Decodes the input as a PNG and checks that the image is either left empty or consistent in its
// sides, byte count and alpha form. The bottom right pixel is read last, as it has the highest
// coordinates the picture allows.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Image image;
    if (!image.initWithPngData(data, size)) {
        fuzz::require(image.empty(), "a refused picture leaves the image empty");
        return 0;
    }
    fuzz::require(image.getWidth() > 0 && image.getWidth() <= engine::Image::kMaxSide && image.getHeight() > 0 &&
                      image.getHeight() <= engine::Image::kMaxSide,
                  "a loaded picture is inside the side limit");
    // Four bytes per pixel, so a 3 by 2 picture must hold 24. The cast comes first so that the
    // product is computed in size_t and not in int.
    fuzz::require(image.getData().size() == static_cast<size_t>(image.getWidth()) * image.getHeight() * 4 &&
                      image.getData().size() <= engine::Image::kMaxDecodedBytes,
                  "a loaded picture holds exactly its pixels, inside the size limit");
    fuzz::require(image.isPremultiplied(), "pictures from files are premultiplied");
    (void)image.pixelAt(image.getWidth() - 1, image.getHeight() - 1);
    return 0;
}

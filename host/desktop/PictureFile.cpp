/*
 * Turns the bytes of a picture file into an upright, straight-alpha RGBA image. The loader looks
 * at the first bytes, not the file name: data that starts as a JPEG is decoded row by row and then
 * turned by its Exif orientation, and everything else is tried as a PNG. The orientation step
 * builds each of its cases from just two operations, a quarter turn clockwise and a mirror. Both
 * return new images and leave their source alone. The caller's image is assigned only once a whole
 * load has succeeded.
 */
#include "PictureFile.h"

#include "engine/FileUtils.h"

#include <jpeglib.h>
#include <libexif/exif-data.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Asks for at least four bytes, though only the first three are compared, so an empty or tiny file
// is simply not a JPEG.
bool hasJpegSignature(const std::vector<uint8_t>& data) {
    return data.size() > 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

struct JpegError {
    // Must stay the first member: libjpeg knows only this part, and onJpegError casts its address
    // back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its default one ends the process. This one
// saves the message first, then jumps back into decodeJpeg.
void onJpegError(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->jump, 1);
}

// RGBA pixels of a JPEG, or false with libjpeg's own words for what is wrong.
bool decodeJpeg(const std::vector<uint8_t>& data, std::vector<uint8_t>& rgba, int& width, int& height,
                std::string& error) {
    // Zeroed so that jpeg_destroy_decompress has a valid struct to work on even when creating the
    // decompressor is what failed.
    jpeg_decompress_struct info{};
    JpegError jerr{};
    info.err = jpeg_std_error(&jerr.manager);
    jerr.manager.error_exit = onJpegError;
    // Nothing with a destructor lives between setjmp and a longjmp back to it.
    std::vector<uint8_t> row;
    // setjmp gives 0 on the first pass and 1 when onJpegError jumps here, so this branch is the
    // failure exit for every libjpeg call below.
    if (setjmp(jerr.jump)) {
        error = jerr.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Has to come after the header is read, which sets a default, and before decompression starts.
    // It makes rows three bytes per pixel, for grey pictures too.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    width = int(info.output_width);
    height = int(info.output_height);
    // Filling with 255 makes the picture opaque, as the loop below writes only the first three
    // bytes of each pixel.
    rgba.assign(size_t(width) * height * 4, 255);
    row.resize(size_t(width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        // Taken before the read, because jpeg_read_scanlines moves output_scanline on to the next
        // row.
        const size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        uint8_t* out = &rgba[y * size_t(width) * 4];
        for (int x = 0; x < width; ++x) {
            out[x * 4 + 0] = row[size_t(x) * 3 + 0];
            out[x * 4 + 1] = row[size_t(x) * 3 + 1];
            out[x * 4 + 2] = row[size_t(x) * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The Exif orientation (1..8), 1 when the file has none.
int exifOrientation(const std::vector<uint8_t>& data) {
    ExifData* exif = exif_data_new_from_data(data.data(), static_cast<unsigned int>(data.size()));
    if (!exif) {
        return 1;
    }
    int orientation = 1;
    if (ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION)) {
        orientation = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    }
    // The entry belongs to this data, so its value has to be read before the release.
    exif_data_unref(exif);
    // A value outside the range, such as 0 or 9, counts as upright.
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

engine::Image fromPixels(std::vector<uint8_t> pixels, int w, int h) {
    engine::Image image;
    image.initWithPixels(std::move(pixels), w, h, false);
    return image;
}

// Exif orientations: 2 mirrored, 3 half turn, 4 upside-down mirror, 5 transposed, 6 to be
// turned clockwise, 7 transversed, 8 to be turned anticlockwise.
engine::Image upright(const engine::Image& image, int orientation) {
    // A clockwise turn takes (x, y) to (h - 1 - y, x). Mirroring that left-right gives (y, x), the
    // transpose of case 5; mirroring it both ways gives (y, w - 1 - x), the anticlockwise turn of
    // case 8. Cases 5 to 8 swap width and height.
    switch (orientation) {
    case 2: return mirrored(image, true, false);
    case 3: return mirrored(image, true, true);
    case 4: return mirrored(image, false, true);
    case 5: return mirrored(turnedClockwise(image), true, false);
    case 6: return turnedClockwise(image);
    case 7: return mirrored(turnedClockwise(image), false, true);
    case 8: return mirrored(turnedClockwise(image), true, true);
    default: return image;
    }
}

} // namespace

bool isPictureName(const std::string& path) {
    // A name without a dot gives an empty extension, which matches nothing; "photo.old.JPG" gives
    // ".JPG", lowered below.
    std::string ext = path.substr(path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.'));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

bool loadPictureFile(const std::string& path, engine::Image& out, std::string& error) {
    std::vector<uint8_t> data;
    switch (engine::FileUtils::getInstance()->readFile(path, data)) {
    case engine::FileUtils::ReadResult::Read: break;
    case engine::FileUtils::ReadResult::Missing: error = "there is no such file"; return false;
    case engine::FileUtils::ReadResult::Unreadable: error = "the file cannot be read"; return false;
    }
    if (hasJpegSignature(data)) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!decodeJpeg(data, rgba, w, h, error)) {
            return false;
        }
        // The compressed bytes are still needed here, since the orientation is read from them and
        // not from the pixels.
        out = upright(fromPixels(std::move(rgba), w, h), exifOrientation(data));
        return true;
    }
    engine::Image png;
    if (!png.initWithPngData(data.data(), data.size())) {
        error = "it is neither a PNG nor a JPEG picture";
        return false;
    }
    // Callers are promised straight alpha, so premultiplied colours are divided back out before
    // the image is handed over.
    if (png.isPremultiplied()) {
        png.unpremultiply();
    }
    out = std::move(png);
    return true;
}

engine::Image turnedClockwise(const engine::Image& image) {
    const int w = image.getWidth(), h = image.getHeight();
    const std::vector<uint8_t>& in = image.getData();
    std::vector<uint8_t> px(in.size());
    // Source (x, y) lands at (h - 1 - y, x) in the h-wide result.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // In a picture 3 wide and 2 high, the top left pixel (0, 0) goes to index 1 of the
            // 2-wide result, its top right corner.
            std::copy_n(&in[(size_t(y) * w + x) * 4], 4, &px[(size_t(x) * h + (h - 1 - y)) * 4]);
        }
    }
    engine::Image out;
    out.initWithPixels(std::move(px), h, w, image.isPremultiplied());
    return out;
}

engine::Image mirrored(const engine::Image& image, bool leftRight, bool topBottom) {
    const int w = image.getWidth(), h = image.getHeight();
    const std::vector<uint8_t>& in = image.getData();
    std::vector<uint8_t> px(in.size());
    for (int y = 0; y < h; ++y) {
        // Each target pixel looks up its source, so with w = 4 and leftRight set, column 0 reads
        // column 3. Both flags together make a half turn.
        const int sy = topBottom ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const int sx = leftRight ? w - 1 - x : x;
            std::copy_n(&in[(size_t(sy) * w + sx) * 4], 4, &px[(size_t(y) * w + x) * 4]);
        }
    }
    engine::Image out;
    out.initWithPixels(std::move(px), w, h, image.isPremultiplied());
    return out;
}

#pragma once

#include "engine/Image.h"

#include <string>

// Pictures the desktop's album and camera take from the user's files: PNG, and JPEG the way
// phones and cameras write it, turned upright by its Exif orientation. The result is plain
// (straight-alpha) RGBA, top row first. False, with the reason in `error`, when the file
// cannot be read as either.
bool loadPictureFile(const std::string& path, engine::Image& out, std::string& error);

// Whether a file name looks like a picture the desktop can read (by its extension).
bool isPictureName(const std::string& path);

// The same picture turned a quarter clockwise, or mirrored left-right / top-bottom.
engine::Image turnedClockwise(const engine::Image& image);
engine::Image mirrored(const engine::Image& image, bool leftRight, bool topBottom);

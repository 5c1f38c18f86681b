#pragma once

// The pictures the host writes into the writable directory for the photo scenes.

#include <string>

// Makes the store's `capturedTexture` the picture now in the writable directory's `name`.
// The host reuses one file name for every picture, so any texture cached under that path
// is dropped first; a picture that is not there (or cannot be read) leaves no texture.
void loadCapturedPicture(const std::string& name);

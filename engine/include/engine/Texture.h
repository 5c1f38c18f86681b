#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Image;

// A GL texture holding premultiplied RGBA. The GL object is made and the pixels uploaded the
// first time the backend draws with it (a render target's storage at once when a context is
// current), so code without a GL context can still build textures, sprites and render queues,
// and a texture never drawn is never uploaded.
class Texture : public Ref {
public:
    // Copies the image's pixels, premultiplying them if the image is straight alpha.
    static RefPtr<Texture> createWithImage(const Image& image);
    // The same, taking the pixels over; `image` is left empty.
    static RefPtr<Texture> createWithImage(Image&& image);
    // Storage for a render target: no pixels of its own, row 0 is the bottom row.
    static RefPtr<Texture> createForRenderTarget(int widthPixels, int heightPixels);
    ~Texture() override;

    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }
    [[nodiscard]] Size getContentSizeInPixels() const { return {float(m_width), float(m_height)}; }
    // In points: pixels divided by the director's content scale factor.
    [[nodiscard]] Size getContentSize() const;

    // Images are uploaded top row first, so texture v = 0 is their top; a render target's
    // v = 0 is its bottom. Sprites use this to show both the right way up.
    [[nodiscard]] bool isOriginBottomLeft() const { return m_originBottomLeft; }

    // Linear filtering (the default) or nearest, for pixel-exact art.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    [[nodiscard]] bool isAntiAliased() const { return m_antiAlias; }

    // Every pixel fully opaque (alpha 255), as found when the pixels were handed over. Such a
    // texture drawn at full opacity hides what is under it, so it needs no blending. A render
    // target's texture is never taken for opaque: its pixels are whatever was drawn into it.
    [[nodiscard]] bool isOpaque() const { return m_opaque; }
    // The smallest rectangle (pixels, from the top-left corner) outside which every pixel is
    // zero in all four channels: a premultiplied nothing, which an "over" blend leaves no trace
    // of, so sprites need not draw there. The whole texture for a render target; empty for a
    // texture with nothing in it.
    [[nodiscard]] const Rect& getContentRectInPixels() const { return m_content; }
    // Large rectangles (pixels, from the top-left corner) in which every pixel is opaque, in a
    // texture that is not opaque as a whole: the body of a panel with rounded corners; the
    // head, the body and the legs of a figure (one rectangle per band of rows, top to bottom,
    // those of neighbouring bands that line up joined; none sharing a pixel). A draw can put
    // those parts down unblended and take them for hiding what is under them. Empty when there
    // are none worth it, and for an opaque texture (all of it is).
    [[nodiscard]] const std::vector<Rect>& getOpaquePartsInPixels() const { return m_opaqueParts; }
    // The rows of a see-through texture in bands, top to bottom, each with the columns
    // [left, right) outside which its pixels, and those of the row either side, are all zero:
    // a figure's head, shoulders and legs are narrower than the texture. A draw need not put
    // down the rest of a band, which an "over" blend would leave as it is. Empty for small
    // and for opaque textures.
    struct Band {
        int top = 0, bottom = 0; // rows [top, bottom)
        int left = 0, right = 0; // columns; left == right when the band holds nothing
    };
    [[nodiscard]] const std::vector<Band>& getBandsInPixels() const { return m_bands; }

    // Replaces the pixels; the size may change. The upload happens at the next draw.
    bool updateWithImage(const Image& image);

    // Different for every texture and every change of its pixels or filtering, never 0: a
    // host that keeps the last frame can tell what it shows is still what it showed (the
    // pointer alone cannot: a texture freed and another made may share an address).
    [[nodiscard]] uint64_t contentSerial() const { return m_serial; }

    // The GL texture name, creating and uploading it when needed, and bound. GL thread only.
    unsigned getName() const;
    // Binds it for a draw. `texelForPixel` says every quad of the draw maps its texels one to
    // one onto whole pixels, where nearest sampling reads exactly what linear would (each
    // pixel centre falls on a texel centre), so the cheaper nearest is used there.
    void bindForDrawing(bool texelForPixel) const;
    [[nodiscard]] bool hasGLName() const { return m_name != 0; }

private:
    Texture() = default;
    void uploadIfCurrent();
    void changed();
    void takePixels(std::vector<uint8_t> pixels, int width, int height, bool premultiplied);
    void applyFilter(bool nearest) const;

    int m_width = 0;
    int m_height = 0;
    bool m_originBottomLeft = false;
    bool m_antiAlias = true;
    bool m_opaque = false;
    Rect m_content;
    std::vector<Rect> m_opaqueParts;
    std::vector<Band> m_bands;
    // The filter the GL object has now: draws switch it between nearest and linear.
    mutable bool m_glNearest = false;
    mutable bool m_filterDirty = false;
    mutable bool m_pixelsDirty = false;
    // Kept until uploaded, then released: the GL copy is the one that counts.
    mutable std::vector<uint8_t> m_pixels;
    mutable unsigned m_name = 0;
    mutable uint64_t m_contextGeneration = 0;
    uint64_t m_serial = 0;
};

} // namespace engine

/*
 * Draws nodes into an offscreen target and shows the result through a child sprite. Between begin
 * and end, visited nodes only fill a queue; end hands it to drawInto, which sends it to the
 * backend with the target bound. Before that, noteDrawn works out which pixels may hold something,
 * and fitSpriteToDrawn trims the sprite to them within the limit set by limitShownArea. The drawn
 * box is kept from one drawInto to the next, because a queue without a clear adds to the existing
 * picture.
 */
#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

using PixelBox = RenderTexture::PixelBox;

// Boxes that do not overlap come out with an end before their start. Meeting such a result with
// further boxes keeps it that way, so a nested clip cannot become non-empty again.
PixelBox meet(const PixelBox& a, const PixelBox& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// Empty boxes are left out of the union, since their corners would still stretch it: an empty box
// at the origin joined with 10 to 20 would otherwise give 0 to 20.
PixelBox join(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Where the target holds zeros, a source weighed by nothing, by the zero colour or by the zero
// alpha there adds nothing, whatever the destination factor keeps of the zero: such quads
// (erasers, masks) cannot put anything where nothing was.
bool cannotAddToNothing(BlendFunc blend) {
    return blend.src == BlendFactor::Zero || blend.src == BlendFactor::DstColor || blend.src == BlendFactor::DstAlpha;
}

bool isNothing(const Color4F& c) { return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0; }

} // namespace

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = RefPtr<RenderTexture>::adopt(new RenderTexture());
    if (!rt->initWithSize(width, height)) {
        return nullptr;
    }
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init() || width <= 0 || height <= 0) {
        return false;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Rounding may shift the ratio a little: 101 points at scale 1.5 give 152 pixels, not 151.5.
    // Later conversions therefore divide the real pixel size by the size in points instead of
    // using the scale.
    m_target = RenderTarget::create(int(std::lround(float(width) * scale)), int(std::lround(float(height) * scale)));
    if (!m_target) {
        return false;
    }
    m_sprite = Sprite::createWithTexture(m_target->getTexture());
    if (!m_sprite) {
        return false;
    }
    // Anchored at its lower left corner, so fitSpriteToDrawn can place the trimmed piece by that
    // corner alone.
    m_sprite->setAnchorPoint({0, 0});
    m_sprite->setPosition(0, 0);
    addChild(m_sprite);
    setContentSize({float(width), float(height)});
    setAnchorPoint({0.5f, 0.5f});
    // Must be set before the clear below, which already fits the sprite to this limit.
    m_shownLimit = {0, 0, m_target->getPixelsWide(), m_target->getPixelsHigh()};
    // A new framebuffer holds whatever the driver left there.
    clear(0, 0, 0, 0);
    return true;
}

void RenderTexture::begin() {
    m_queue.reset();
    m_drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Queued ahead of the visited nodes, so it wipes the old picture at end and not at once.
    m_queue.clear({r, g, b, a});
}

void RenderTexture::visitNode(Node* node) {
    if (!node) {
        return;
    }
    if (!m_drawing) {
        log("render texture: visitNode outside begin/end is ignored");
        return;
    }
    // The identity transform makes the node's parent space the texture's own space, wherever this
    // render texture stands in its scene.
    node->visit(m_queue, AffineTransform::identity());
}

void RenderTexture::end() {
    if (!m_drawing) {
        return;
    }
    m_drawing = false;
    drawInto(m_queue);
    m_queue.reset();
}

PixelBox RenderTexture::pixelsOf(float minX, float minY, float maxX, float maxY) const {
    const Size points = getContentSize();
    const float sx = points.width > 0 ? float(m_target->getPixelsWide()) / points.width : 1;
    const float sy = points.height > 0 ? float(m_target->getPixelsHigh()) / points.height : 1;
    // Rounded outwards: a pixel is drawn when its centre is inside, so no drawn pixel is left out.
    return {int(std::floor(minX * sx)), int(std::floor(minY * sy)), int(std::ceil(maxX * sx)),
            int(std::ceil(maxY * sy))};
}

// Follows the queue in order and grows m_drawn by a bounding box per quad command, cut to the
// scissor in force. The box may be larger than what is really covered, which costs only some empty
// area in the sprite.
void RenderTexture::noteDrawn(const RenderQueue& queue) {
    const PixelBox whole{0, 0, m_target->getPixelsWide(), m_target->getPixelsHigh()};
    std::vector<PixelBox> clips{whole};
    for (const RenderCommand& cmd : queue.commands()) {
        switch (cmd.type) {
        // A clear to zeros forgets everything drawn before it. Any other colour makes the whole
        // target count as drawn.
        case CommandType::Clear: m_drawn = isNothing(cmd.clearColor) ? PixelBox{} : whole; break;
        case CommandType::PushScissor:
            clips.push_back(
                meet(clips.back(), pixelsOf(cmd.rect.minX(), cmd.rect.minY(), cmd.rect.maxX(), cmd.rect.maxY())));
            break;
        case CommandType::PopScissor:
            // The first entry, the whole target, stays on the stack, so clips.back() is valid even
            // after an unmatched pop.
            if (clips.size() > 1) {
                clips.pop_back();
            }
            break;
        case CommandType::Quads: {
            // Leaving on a zero count also keeps the infinities below from reaching the conversion
            // to int in pixelsOf.
            if (cmd.quadCount == 0 || cannotAddToNothing(cmd.blend)) {
                break;
            }
            float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
            for (uint32_t i = cmd.firstQuad; i < cmd.firstQuad + cmd.quadCount; ++i) {
                const Quad& q = queue.quads()[i];
                for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                    minX = std::min(minX, v->pos.x);
                    minY = std::min(minY, v->pos.y);
                    maxX = std::max(maxX, v->pos.x);
                    maxY = std::max(maxY, v->pos.y);
                }
            }
            const PixelBox box = meet(clips.back(), pixelsOf(minX, minY, maxX, maxY));
            if (!box.empty()) {
                m_drawn = join(m_drawn, box);
            }
            break;
        }
        }
    }
}

// Cuts the texture rect to the shown box and moves the sprite by the same amount, so the picture
// does not shift when trimmed. The rows are flipped for the rect: of 100 rows, 10 to 30 from the
// bottom start at 70 from the top and are 20 high, before the division into texture points.
void RenderTexture::fitSpriteToDrawn() {
    Texture* texture = m_target->getTexture();
    const int wide = m_target->getPixelsWide();
    const int high = m_target->getPixelsHigh();
    // A texel of margin: a sprite sampled linearly reads its neighbours within one.
    PixelBox shown = m_drawn.empty()
                         ? PixelBox{}
                         : meet(m_shownLimit, {m_drawn.x0 - 1, m_drawn.y0 - 1, m_drawn.x1 + 1, m_drawn.y1 + 1});
    // An inverted box would give the texture rect a negative size, so it is replaced by an empty
    // one.
    if (shown.empty()) {
        shown = {};
    }
    const Size texturePoints = texture->getContentSize();
    const float perTexturePoint = texturePoints.width > 0 ? float(wide) / texturePoints.width : 1;
    const Size points = getContentSize();
    const float perPoint = points.width > 0 ? float(wide) / points.width : 1;
    // Texture rects count from the top row; the target's row 0 is its bottom.
    m_sprite->setTextureRect(Rect(float(shown.x0) / perTexturePoint, float(high - shown.y1) / perTexturePoint,
                                  float(shown.x1 - shown.x0) / perTexturePoint,
                                  float(shown.y1 - shown.y0) / perTexturePoint));
    m_sprite->setPosition(float(shown.x0) / perPoint, float(shown.y0) / perPoint);
}

// Narrows only what the sprite shows; the pixels stay in the target, and showWholePicture lifts
// the limit again. Later draws keep to the limit too.
void RenderTexture::limitShownArea(const Rect& nodeRect) {
    if (!m_target || !m_sprite) {
        return;
    }
    m_shownLimit = meet({0, 0, m_target->getPixelsWide(), m_target->getPixelsHigh()},
                        pixelsOf(nodeRect.minX(), nodeRect.minY(), nodeRect.maxX(), nodeRect.maxY()));
    fitSpriteToDrawn();
}

void RenderTexture::showWholePicture() {
    if (!m_target || !m_sprite) {
        return;
    }
    m_shownLimit = {0, 0, m_target->getPixelsWide(), m_target->getPixelsHigh()};
    fitSpriteToDrawn();
}

// The sprite is fitted even when there is no backend; the false result says only that no pixels
// were drawn.
bool RenderTexture::drawInto(const RenderQueue& queue) {
    if (m_target && m_sprite) {
        noteDrawn(queue);
        fitSpriteToDrawn();
    }
    RenderBackend* backend = RenderBackend::current();
    if (!backend || !m_target) {
        return false;
    }
    // Held until it is bound again below, so drawing into this texture while another target is
    // bound leaves that target in place.
    RefPtr<RenderTarget> previous(backend->boundTarget());
    backend->bindTarget(m_target);
    const Size points = getContentSize();
    backend->drawQueue(queue, Rect(0, 0, points.width, points.height),
                       Rect(0, 0, float(m_target->getPixelsWide()), float(m_target->getPixelsHigh())));
    backend->bindTarget(previous);
    return true;
}

// Uses a queue of its own and draws at once, so a clear between begin and end does not touch the
// commands collected so far.
void RenderTexture::clear(float r, float g, float b, float a) {
    RenderQueue q;
    q.clear({r, g, b, a});
    drawInto(q);
}

std::unique_ptr<Image> RenderTexture::newImage() {
    RenderBackend* backend = RenderBackend::current();
    if (!backend || !m_target) {
        return nullptr;
    }
    RefPtr<RenderTarget> previous(backend->boundTarget());
    backend->bindTarget(m_target);
    auto image = std::make_unique<Image>();
    const bool ok = backend->readPixels(*image);
    // The earlier target is bound again before the result is checked, so a failed read does not
    // leave this one bound.
    backend->bindTarget(previous);
    if (!ok) {
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& path) {
    std::unique_ptr<Image> image = newImage();
    return image && image->saveToFile(path);
}

} // namespace engine

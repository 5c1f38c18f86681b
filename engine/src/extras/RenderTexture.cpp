#include "engine/RenderTexture.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/RenderBackend.h"

#include <cmath>

namespace engine {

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
    m_target = RenderTarget::create(int(std::lround(float(width) * scale)), int(std::lround(float(height) * scale)));
    if (!m_target) {
        return false;
    }
    m_sprite = Sprite::createWithTexture(m_target->getTexture());
    if (!m_sprite) {
        return false;
    }
    m_sprite->setAnchorPoint({0, 0});
    m_sprite->setPosition(0, 0);
    addChild(m_sprite);
    setContentSize({float(width), float(height)});
    setAnchorPoint({0.5f, 0.5f});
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

bool RenderTexture::drawInto(const RenderQueue& queue) {
    RenderBackend* backend = RenderBackend::current();
    if (!backend || !m_target) {
        return false;
    }
    RefPtr<RenderTarget> previous(backend->boundTarget());
    backend->bindTarget(m_target);
    const Size points = getContentSize();
    backend->drawQueue(queue, Rect(0, 0, points.width, points.height),
                       Rect(0, 0, float(m_target->getPixelsWide()), float(m_target->getPixelsHigh())));
    backend->bindTarget(previous);
    return true;
}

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

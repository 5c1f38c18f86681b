/*
 * Sets up the design space, runs one scene and fills its layer with sprites whose textures are
 * drawn in code and cached by key. The sprites move by endless actions, while touches steer the
 * cursor sprite. The touch handlers keep the fingers that are down in m_fingers, and
 * fingersChanged() takes a new two-finger baseline whenever that set changes, which
 * onTouchesMoved() then measures against. init() sets m_cursor before it turns touches on, since
 * the handlers use it directly.
 */
#include "EngineDemo.h"

#include "DemoExtras.h"

#include "engine/Actions.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// A soft-edged disc with a lighter centre, `size` pixels across.
Image discImage(int size, Color3B colour) {
    // Four bytes a pixel, rows packed without padding; the size_t cast keeps the product out of
    // int arithmetic.
    std::vector<uint8_t> px(size_t(size) * size * 4);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            // (1 - d) * r is the distance inside the rim in pixels, so the edge fades over 1.5
            // pixels: at r = 48, a point 0.75 pixels inside gets alpha 0.5.
            float alpha = std::clamp((1.0f - d) * r / 1.5f, 0.0f, 1.0f);
            float light = 1.0f - 0.5f * d;
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            // From centre to rim a channel falls from itself plus 90 to half itself: 90 runs from
            // 180 down to 45. The cap stops a bright channel from wrapping, as 255 + 90 = 345
            // would.
            p[0] = uint8_t(std::min(255.0f, colour.r * light + 90 * (1 - d)));
            p[1] = uint8_t(std::min(255.0f, colour.g * light + 90 * (1 - d)));
            p[2] = uint8_t(std::min(255.0f, colour.b * light + 90 * (1 - d)));
            p[3] = uint8_t(alpha * 255);
        }
    }
    Image img;
    img.initWithPixels(std::move(px), size, size, false);
    return img;
}

// A rounded card with diagonal stripes.
Image cardImage(int w, int h, Color3B a, Color3B b) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    float radius = std::min(w, h) * 0.18f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // (cx, cy) is the nearest point of the card inset by the radius, so only corner pixels
            // are measured diagonally. On a 120 x 160 card the radius is 21.6: a mid-edge pixel is
            // 21.1 away and stays opaque, while the corner pixel is about 29.8 away and gets alpha
            // 0.
            float cx = std::clamp(float(x) + 0.5f, radius, w - radius);
            float cy = std::clamp(float(y) + 0.5f, radius, h - radius);
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float alpha = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            // x + y is constant along a diagonal, so sums 0 to 15 take b, 16 to 31 take a, and so
            // on.
            const Color3B& c = ((x + y) / 16) % 2 ? a : b;
            uint8_t* p = &px[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = uint8_t(alpha * 255);
        }
    }
    Image img;
    img.initWithPixels(std::move(px), w, h, false);
    return img;
}

// A picture drawn here, kept in the texture cache under a key of our own.
Texture* drawnPicture(const std::string& key, const std::function<Image()>& draw) {
    TextureCache* cache = TextureCache::getInstance();
    // draw runs only when the key is missing, so one key must stand for one picture; a different
    // draw under a used key would get the earlier texture.
    if (Texture* t = cache->textureForKey(key)) {
        return t;
    }
    return cache->addImage(draw(), key);
}

} // namespace

bool EngineDemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The game's own set-up: 480 x 320 points with the long axis following the screen, and
    // double-resolution art.
    Size frame = director->getFrameSize();
    // A frame with no height counts as 3:2, which also avoids dividing by zero.
    float aspect = frame.height > 0 ? frame.width / frame.height : 1.5f;
    // The design area never falls below 480 x 320; the longer direction gets the extra. 1920 x
    // 1080 gives about 569 x 320, and 4:3 gives 480 x 360.
    if (aspect >= 1.5f) {
        director->setDesignResolutionSize(320 * aspect, 320);
    } else {
        director->setDesignResolutionSize(480, 480 / aspect);
    }
    director->setContentScaleFactor(2);
    // Needed before the scene is made, because the layer's init() already looks up its background
    // and reads the visible size.
    FileUtils::getInstance()->setSearchPaths({"hd"});
    director->runWithScene(EngineDemoLayer::scene());
    return true;
}

void EngineDemoApplication::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void EngineDemoApplication::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

RefPtr<Scene> EngineDemoLayer::scene() {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(create().get(), 0, kTagLayer);
    return scene;
}

RefPtr<EngineDemoLayer> EngineDemoLayer::create() { return createAndInit<EngineDemoLayer>(); }

bool EngineDemoLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    // With the layer at the visible origin, children are placed from 0 to the visible size without
    // adding the origin again.
    setPosition(origin);

    if (RefPtr<Sprite> back = FileUtils::getInstance()->fullPathForFilename("makeup_bg.png").empty()
                                  ? nullptr
                                  : Sprite::create("makeup_bg.png")) {
        Size s = back->getContentSize();
        // The larger ratio covers the whole area and lets the rest overhang: a 400 x 400
        // background on 480 x 320 is scaled by 1.2, not 0.8.
        back->setScale(std::max(visible.width / s.width, visible.height / s.height));
        back->setPosition(visible.width / 2, visible.height / 2);
        addChild(back.get(), -10);
    } else {
        addChild(ColorLayer::create({46, 24, 60, 255}, visible.width, visible.height).get(), -10);
        RefPtr<ColorLayer> floor = ColorLayer::create({120, 40, 90, 255}, visible.width, visible.height * 0.3f);
        addChild(floor.get(), -9);
    }

    // The moving pictures are the demo's own: generated art under any name may be any shape
    // and colour, and scripts and tests find the cursor by its colour. The background above
    // is the one picture read from a PNG file.
    Texture* card = drawnPicture("demo:card", [] { return cardImage(120, 160, {250, 120, 170}, {255, 200, 220}); });
    Texture* disc = drawnPicture("demo:disc", [] { return discImage(96, {90, 170, 255}); });
    Texture* gem = drawnPicture("demo:gem", [] { return discImage(72, {255, 210, 60}); });

    // Spinner: turns for ever and breathes in and out.
    RefPtr<Sprite> spinner = Sprite::createWithTexture(card);
    spinner->setPosition(visible.width * 0.2f, visible.height * 0.6f);
    spinner->runAction(RepeatForever::create(RotateBy::create(4, 360)));
    // Runs beside the rotation as an action of its own. Each round ends at scale 1, where the next
    // one begins, so the loop shows no jump.
    spinner->runAction(RepeatForever::create(Sequence::create(
        {EaseOut::create(ScaleTo::create(0.8f, 1.15f), 2), EaseIn::create(ScaleTo::create(0.8f, 1), 2)})));
    addChild(spinner.get(), 1, kTagSpinner);

    // Jumper: hops across and back, flipping to face where it goes.
    RefPtr<Sprite> jumper = Sprite::createWithTexture(gem);
    jumper->setPosition(visible.width * 0.35f, visible.height * 0.25f);
    // The callbacks take a raw pointer because a RefPtr inside the sprite's own endless action
    // could keep the sprite alive for good.
    Sprite* jumperRaw = jumper.get();
    RefPtr<FiniteTimeAction> hop = JumpBy::create(1.6f, {visible.width * 0.3f, 0}, 40, 3);
    // The reversed hop returns to the start and the two flips cancel out, so rounds neither drift
    // nor change the facing.
    jumper->runAction(RepeatForever::create(Sequence::create(
        {hop, CallFunc::create([jumperRaw] { jumperRaw->setFlipX(!jumperRaw->isFlipX()); }), hop->reverse(),
         CallFunc::create([jumperRaw] { jumperRaw->setFlipX(!jumperRaw->isFlipX()); })})));
    addChild(jumper.get(), 2, kTagJumper);

    // Fader: fades out and in while its colour cycles.
    RefPtr<Sprite> fader = Sprite::createWithTexture(card);
    fader->setPosition(visible.width * 0.8f, visible.height * 0.6f);
    fader->setRotation(-8);
    fader->runAction(RepeatForever::create(Sequence::create({FadeTo::create(1, 60), FadeIn::create(1)})));
    // A tint round lasts 3.6 seconds and a fade round 2, so the pairing shifts and repeats only
    // every 18 seconds. The last tint is white, which restores the card's own colours.
    fader->runAction(RepeatForever::create(
        Sequence::create({TintTo::create(1.2f, 120, 255, 160), TintTo::create(1.2f, 160, 160, 255),
                          TintTo::create(1.2f, 255, 255, 255)})));
    addChild(fader.get(), 1, kTagFader);

    // Cursor: follows one finger; two fingers pinch and turn it.
    RefPtr<Sprite> cursor = Sprite::createWithTexture(disc);
    cursor->setPosition(visible.width / 2, visible.height / 2);
    m_cursor = cursor.get();
    addChild(cursor.get(), 5, kTagCursor);

    addExtrasToDemo(this);

    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void EngineDemoLayer::onTouchesBegan(const std::vector<Touch*>& touches) {
    for (Touch* t : touches) {
        // Stored in the layer's space, the same one the cursor's position is in.
        m_fingers[t->getID()] = convertTouchToNodeSpace(t);
    }
    if (m_fingers.size() == 1) {
        // An earlier glide would otherwise go on pulling the cursor towards its old target.
        m_cursor->stopAllActions();
        m_cursor->runAction(EaseOut::create(MoveTo::create(0.15f, m_fingers.begin()->second), 2));
    }
    fingersChanged();
}

void EngineDemoLayer::onTouchesMoved(const std::vector<Touch*>& touches) {
    for (Touch* t : touches) {
        // Ids that did not begin here are skipped; indexing the map with one would add a finger.
        if (m_fingers.count(t->getID())) {
            m_fingers[t->getID()] = convertTouchToNodeSpace(t);
        }
    }
    if (m_fingers.size() == 1) {
        // The glide started by the touch finishes first; after that each move puts the cursor
        // right under the finger.
        if (m_cursor->numberOfRunningActions() == 0) {
            m_cursor->setPosition(m_fingers.begin()->second);
        }
        return;
    }
    // A zero start distance means there is no baseline to divide by, as when both fingers landed
    // on one point.
    if (m_fingers.size() >= 2 && m_startDistance > 0) {
        // The map is ordered by id, so the two lowest ids make the gesture, here and in
        // fingersChanged(); further fingers have no effect.
        auto it = m_fingers.begin();
        Vec2 a = it->second;
        Vec2 b = (++it)->second;
        float distance = a.distance(b);
        float angle = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
        // Measured from the gesture's start, not from the last move, so errors do not add up:
        // fingers going from 100 to 150 apart turn a start scale of 1 into 1.5.
        m_cursor->setScale(std::clamp(m_startScale * distance / m_startDistance, 0.3f, 4.0f));
        // Screen rotation is clockwise, the angle counter-clockwise.
        m_cursor->setRotation(m_startRotation - (angle - m_startAngle));
        m_cursor->setPosition((a + b) * 0.5f);
    }
}

void EngineDemoLayer::onTouchesEnded(const std::vector<Touch*>& touches) {
    for (Touch* t : touches) {
        m_fingers.erase(t->getID());
    }
    // Going from three fingers to two starts a new baseline, so the cursor does not jump to the
    // new pair's spread.
    fingersChanged();
}

void EngineDemoLayer::onTouchesCancelled(const std::vector<Touch*>& touches) { onTouchesEnded(touches); }

void EngineDemoLayer::fingersChanged() {
    m_startDistance = 0;
    if (m_fingers.size() >= 2) {
        auto it = m_fingers.begin();
        Vec2 a = it->second;
        Vec2 b = (++it)->second;
        // A glide still running would fight the positions the pinch sets.
        m_cursor->stopAllActions();
        m_startDistance = a.distance(b);
        m_startAngle = std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi;
        m_startScale = m_cursor->getScaleX();
        m_startRotation = m_cursor->getRotation();
    }
}

void EngineDemoLayer::keyBackClicked() {
    m_flipped = !m_flipped;
    for (int tag : {kTagSpinner, kTagFader}) {
        // A tag that is absent or not on a sprite gives null and is passed over.
        if (auto* s = dynamic_cast<Sprite*>(getChildByTag(tag))) {
            s->setFlipY(m_flipped);
        }
    }
    log("demo: back key");
}

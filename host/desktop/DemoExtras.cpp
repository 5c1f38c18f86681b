/*
 * Builds the demo's extra nodes under a given root: labels, a looping bar, two particle systems, a
 * clipped scrolling list, and a menu that acts on the bar and the sparkles. Pictures come through
 * textureOr, which takes the art file when it is there and otherwise draws one and caches it under
 * a "demo:" key. Positions are worked out once from root's content size, so that must be set
 * before the call. The local references end with the function; after that the nodes live through
 * their parents, and the menu callbacks reach them by bare pointers.
 */
#include "DemoExtras.h"

#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// Asks for the path without loading, because TextureCache::addImage would report a missing file.
// An empty name counts as not there, which is how callers ask for a drawn picture outright.
bool haveAsset(const std::string& name) {
    return !name.empty() && !FileUtils::getInstance()->fullPathForFilename(name).empty();
}

// Plain pictures for when the generated art is not there, so the demo never reports a
// missing asset.
Image filledImage(int w, int h, const std::function<Color4B(int, int)>& at) {
    Image img;
    img.initWithPixelFunction(w, h, false, at);
    return img;
}

Image softDot(int size) {
    return filledImage(size, size, [size](int x, int y) {
        const float r = size / 2.0f;
        // Distance from the dot's middle as a share of its radius, measured at pixel centres
        // (hence the 0.5). Alpha falls from nearly full in the middle to 0 at the rim; the corners
        // lie beyond 1 and are clamped to 0.
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
        return Color4B{255, 255, 255, uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255)};
    });
}

Image pill(int w, int h, Color4B colour) {
    return filledImage(w, h, [=](int x, int y) {
        const float r = h / 2.0f;
        // The nearest point on the pill's centre line, which gives straight sides and round ends
        // from one distance test. The clamp needs w to be at least h.
        const float cx = std::clamp(x + 0.5f, r, w - r);
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - r);
        Color4B c = colour;
        // Fades the edge over one pixel: for a height of 36, a pixel in the top row midway along
        // has d = 17.5 and r - d = 0.5, so it gets half the colour's alpha.
        c.a = uint8_t(std::clamp(r - d, 0.0f, 1.0f) * colour.a);
        return c;
    });
}

// A file that exists but does not load also falls through to the drawn picture. A key is drawn
// once and then reused, so two different drawings must not share a key.
Texture* textureOr(const std::string& asset, const std::string& key, const std::function<Image()>& draw) {
    TextureCache* cache = TextureCache::getInstance();
    if (haveAsset(asset)) {
        if (Texture* t = cache->addImage(asset)) {
            return t;
        }
    }
    if (Texture* t = cache->textureForKey(key)) {
        return t;
    }
    return cache->addImage(draw(), key);
}

RefPtr<Label> label(Node* parent, const std::string& text, float size, Vec2 at, Color3B colour, int tag) {
    RefPtr<Label> l = Label::create(text, "Verdana", size);
    if (!l) {
        return nullptr;
    }
    l->setColor(colour);
    l->setPosition(at);
    parent->addChild(l.get(), 3, tag);
    return l;
}

// A column of name tags that keeps scrolling up through a window, cut at its edges.
void addClippedList(Node* root, const Rect& window) {
    RefPtr<ClippingNode> clip = ClippingNode::create();
    // The clip rectangle is worked out in world space once, here, so root must already be in its
    // place; moving it later would leave the window behind.
    clip->setClipRectInWorld({root->convertToWorldSpace(window.origin), window.size});
    root->addChild(clip.get(), 2, kTagDemoClippedList);

    RefPtr<ColorLayer> back = ColorLayer::create({255, 245, 250, 230}, window.size.width, window.size.height);
    back->setPosition(window.origin);
    clip->addChild(back.get());

    RefPtr<Node> column = Node::create();
    column->setPosition(window.origin);
    clip->addChild(column.get(), 1);
    const char* names[] = {"Aria", "Bella", "Chloe", "다인", "Elena", "Fumika", "Grace", "하나", "Iris", "Jun"};
    const float row = 22;
    const int count = int(std::size(names));
    // Two copies, so the column can jump back by one copy's height without a visible seam.
    for (int copy = 0; copy < 2; ++copy) {
        for (int i = 0; i < count; ++i) {
            // Rows run downwards from the window's top edge: with a height of 96, row 0 is centred
            // at 85, and row 0 of the second copy at -135, exactly 220 lower.
            const float y = -(float(copy * count + i) + 0.5f) * row + window.size.height;
            RefPtr<Sprite> tag = Sprite::createWithTexture(textureOr("", i % 2 ? "demo:tag-a" : "demo:tag-b", [i] {
                return pill(200, 36, i % 2 ? Color4B{250, 170, 200, 255} : Color4B{255, 210, 120, 255});
            }));
            tag->setPosition(window.size.width / 2, y);
            column->addChild(tag.get());
            RefPtr<Label> name = Label::create(names[i], "Verdana", 11);
            name->setColor({90, 30, 80});
            name->setPosition(window.size.width / 2, y);
            column->addChild(name.get(), 1);
        }
    }
    // Ten rows of 22 make 220 points, climbed at 14 points a second in about 15.7 seconds; the
    // move of zero duration then jumps back. Two copies span 440 points, enough for the 220 of
    // travel plus a window 96 high. A taller window than one copy would show a gap before the
    // jump.
    const float copyHeight = row * float(count);
    column->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(copyHeight / 14, {0, copyHeight}), MoveBy::create(0, {0, -copyHeight})})));
}

} // namespace

void addExtrasToDemo(Node* root) {
    const Size visible = root->getContentSize();
    const float w = visible.width, h = visible.height;

    // Labels in the three scripts the game's texts use, and digits from the atlas image.
    label(root, "Glamdrift engine: labels, menus, bars, particles, clipping", 12, {w / 2, h - 16}, {70, 20, 90},
          kTagDemoLabels);
    // The three labels take consecutive tags from kTagDemoLabels, so the next two values must stay
    // free for them.
    label(root, "모델 에이전시에 오신 것을 환영합니다", 13, {w / 2, h - 36}, {150, 20, 90}, kTagDemoLabels + 1);
    label(root, "モデル事務所へようこそ", 13, {w / 2, h - 56}, {140, 60, 10}, kTagDemoLabels + 2);
    if (haveAsset("number20x22.png")) {
        if (RefPtr<LabelAtlas> digits = LabelAtlas::create("2026", "number20x22.png", 10, 11, '0')) {
            digits->setPosition(w / 2 - 20, h - 82);
            root->addChild(digits.get(), 3, kTagDemoDigits);
        }
    }

    // A level bar that fills from the left, again and again.
    Texture* barTexture = textureOr("button_level_bar.png", "demo:bar", [] {
        return pill(200, 24, {255, 90, 160, 255});
    });
    // The same texture serves twice at one position: tinted dark as the track, and above it as the
    // bar that fills.
    RefPtr<Sprite> barBack = Sprite::createWithTexture(barTexture);
    barBack->setColor({90, 60, 90});
    barBack->setPosition(w / 2, h - 100);
    root->addChild(barBack.get(), 2);
    RefPtr<ProgressTimer> bar = ProgressTimer::create(Sprite::createWithTexture(barTexture));
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(w / 2, h - 100);
    // One round takes 3 seconds: 2.5 to fill and 0.5 standing full.
    bar->runAction(
        RepeatForever::create(Sequence::create({ProgressFromTo::create(2.5f, 0, 100), DelayTime::create(0.5f)})));
    root->addChild(bar.get(), 3, kTagDemoProgress);

    // Sparkles from a definition file when the art is there, and steam built in code.
    RefPtr<ParticleSystem> sparkles = haveAsset("runway.plist") ? ParticleSystem::create("runway.plist") : nullptr;
    if (!sparkles) {
        // Also used when the definition file is there but gives no system. Emission and lifetime
        // match the particle limit: 20 a second living 2 seconds make 40, so change them together.
        ParticleConfig c;
        c.totalParticles = 40;
        c.angle = 270;
        c.angleVar = 25;
        c.speed = 120;
        c.gravity = {0, -60};
        c.life = 2;
        c.posVar = {60, 0};
        c.startSize = 32;
        c.endSize = 8;
        c.startColor = {1, 0.85f, 0.95f, 1};
        c.emissionRate = 20;
        c.blend = BlendFunc::additive();
        sparkles = ParticleSystem::createWithConfig(c, textureOr("", "demo:dot", [] { return softDot(32); }));
    }
    sparkles->setScale(0.3f);
    sparkles->setPosition(w - 50, h - 10);
    root->addChild(sparkles.get(), 2, kTagDemoParticles);

    RefPtr<ParticleSystem> steam = ParticleSystem::createSmoke(12);
    // Shares "demo:dot" with the sparkles; both draw the same dot, so it does not matter which
    // comes first.
    steam->setTexture(textureOr("main_bg_coffeesteam.png", "demo:dot", [] { return softDot(32); }));
    steam->setEndColor(Color4F::from({255, 255, 255, 80}));
    steam->setScale(0.5f);
    steam->setPosition(w / 2 - 110, h - 110);
    root->addChild(steam.get(), 2, kTagDemoSteam);

    addClippedList(root, {12, 24, 100, 96});

    // A menu of two image buttons: one refills the bar, the other bursts sparkles; a label
    // counts the presses.
    RefPtr<Label> status = label(root, "Buttons pressed: 0", 11, {w - 120, 72}, {70, 20, 90}, kTagDemoStatus);
    // Each button's callback gets its own copy of count, so the number is held by a shared
    // pointer: both copies then add to one total, which outlives this function.
    auto presses = std::make_shared<int>(0);
    Label* statusRaw = status.get();
    ProgressTimer* barRaw = bar.get();
    ParticleSystem* sparklesRaw = sparkles.get();
    auto count = [presses, statusRaw] {
        ++*presses;
        statusRaw->setString("Buttons pressed: " + std::to_string(*presses));
    };
    auto button = [&](const std::string& up, const std::string& down, const std::string& key, Color4B colour,
                      MenuItem::Callback callback) {
        RefPtr<Sprite> normal =
            Sprite::createWithTexture(textureOr(up, key + "-up", [colour] { return pill(120, 56, colour); }));
        // The pressed look is the same colour at 70 percent, cut to a whole number: 255 becomes
        // 178.
        Color4B dark{uint8_t(colour.r * 0.7f), uint8_t(colour.g * 0.7f), uint8_t(colour.b * 0.7f), 255};
        RefPtr<Sprite> pressed =
            Sprite::createWithTexture(textureOr(down, key + "-down", [dark] { return pill(120, 56, dark); }));
        return MenuItemImage::createWithSprites(normal, pressed, nullptr, std::move(callback));
    };
    RefPtr<MenuItemImage> refill =
        button("button_ok2_up.png", "button_ok2_down.png", "demo:refill", {250, 120, 170, 255}, [count, barRaw](Ref*) {
            count();
            // The endless fill must stop first, or both actions would set the bar's percentage. It
            // is not started again, so after a press the bar fills once and stays full.
            barRaw->stopAllActions();
            barRaw->runAction(ProgressFromTo::create(0.6f, 0, 100));
        });
    RefPtr<MenuItemImage> burst = button("", "", "demo:burst", {255, 190, 90, 255}, [count, sparklesRaw](Ref*) {
        count();
        for (int i = 0; i < 10; ++i) {
            sparklesRaw->addParticle();
        }
    });
    if (RefPtr<Label> caption = Label::create("Sparkle", "Verdana", 12)) {
        caption->setColor({110, 50, 0});
        // The caption is a child of the button, so its position is in the button's own space and
        // it moves along with it.
        caption->setPosition(burst->getContentSize().width / 2, burst->getContentSize().height / 2);
        burst->addChild(caption.get(), 1);
    }
    refill->setPosition(w - 160, 40);
    burst->setPosition(w - 80, 40);
    RefPtr<Menu> menu = Menu::create({refill.get(), burst.get()});
    // The highest order used here, so the buttons are drawn over the other extras.
    root->addChild(menu.get(), 4, kTagDemoMenu);
}

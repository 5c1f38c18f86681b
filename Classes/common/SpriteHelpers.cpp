/*
 * Draws whole numbers as rows of single-digit atlas labels on a sprite the caller supplies, and
 * builds small sprites, particles and actions. A number passes through drawable, integerLength,
 * digitAt and digitLabel, ones digit first, with each further digit one advance to the left. The
 * counter and level builders find their old digits again by tag, so other children of those
 * sprites must keep out of these tag ranges. Masking and recolouring borrow the caller's sprites,
 * draw them into an off-screen target and restore what they changed.
 */
#include "common/SpriteHelpers.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/GameTags.h"
#include "engine/Actions.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/LabelAtlas.h"
#include "engine/ProgressTimer.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

// int32 holds at most ten digits; the tag range covers them all so a long number drawn
// once is still taken away by the next call.
constexpr int kMaxDigits = 10;

// The atlas has no minus glyph; counters never go below zero, so a negative value shows 0.
int drawable(int value) { return value < 0 ? 0 : value; }

// Places count from the right, starting at 1: for 507, place 1 gives 7, place 2 divides once to 50
// and gives 0. The value must not be negative, because % would then give a negative digit and
// digitLabel a character below '0'.
int digitAt(int value, int place) {
    for (int i = 1; i < place; ++i) {
        value /= 10;
    }
    return value % 10;
}

RefPtr<LabelAtlas> digitLabel(int digit) {
    char text[2] = {char('0' + digit), 0};
    return LabelAtlas::create(text, kDigitAtlas, kDigitCellWidth, kDigitCellHeight, '0');
}

// The margin moves the excluded border outward: a box from x 10 to 30 with margin 5 accepts x
// between 5 and 35, but neither 5 nor 35.
bool insideStrict(const Rect& box, Vec2 p, float margin) {
    return box.minX() - margin < p.x && p.x < box.maxX() + margin && box.minY() - margin < p.y &&
           p.y < box.maxY() + margin;
}

} // namespace

std::string getFilePath(const std::string& name) { return FileUtils::getInstance()->getWritablePath() + name; }

int integerLength(int value) {
    // Work in 64 bits so the magnitude of INT_MIN is representable.
    long long v = std::llabs(static_cast<long long>(value));
    // Starting at 1 gives zero its one digit; 507 is divided to 50 and then 5, so n ends at 3.
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// The ones digit sits at half the width plus the shift, the others to its left. For 507 on a
// sprite 60 wide the shift is 5, so 7, 0 and 5 go to x 35, 26.5 and 18 with tags 147, 148 and 149.
void NumberSetting(int value, Node* sprite) {
    if (!sprite) {
        return;
    }
    value = drawable(value);
    const int n = integerLength(value);
    // Each digit beyond two moves the whole number 5 points right so it stays centred.
    const float shift = n <= 2 ? 0.0f : 5.0f * float(n - 2);
    for (int tag = kNumberTagBase + 1; tag <= kNumberTagBase + kMaxDigits; ++tag) {
        // Repeats until the tag finds nothing, so several labels sharing one tag all go.
        while (Node* old = sprite->getChildByTag(tag)) {
            sprite->removeChild(old, true);
        }
    }
    const float w = sprite->boundingBox().size.width;
    for (int i = 1; i <= n; ++i) {
        RefPtr<LabelAtlas> label = digitLabel(digitAt(value, i));
        if (!label) {
            continue;
        }
        label->setPosition(w / 2 - float(i - 1) * kDigitAdvance + shift, 10);
        sprite->addChild(label, 0, kNumberTagBase + i);
    }
}

void LevelNumberSetting(int level, Node* sprite) {
    if (!sprite) {
        return;
    }
    level = drawable(level);
    // The loop below clears only the ten tags above the chosen base. A badge must therefore be
    // redrawn while currentRoom still selects the base it was drawn with, or its old digits stay
    // under the new ones.
    const int base = DataManager::getInstance()->currentRoom == kRoomOffice ? kLevelTagBaseOffice : kLevelTagBaseRoom;
    for (int tag = base + 1; tag <= base + kMaxDigits; ++tag) {
        while (Node* old = sprite->getChildByTag(tag)) {
            sprite->removeChild(old, true);
        }
    }
    const int n = integerLength(level);
    for (int i = 1; i <= n; ++i) {
        RefPtr<LabelAtlas> label = digitLabel(digitAt(level, i));
        if (!label) {
            continue;
        }
        // The ones digit is fixed at 32.5 and longer numbers grow to the left: level 25 puts 5 at
        // 32.5 and 2 at 24.
        label->setPosition(32.5f - float(i - 1) * kDigitAdvance, 10.5f);
        sprite->addChild(label, 200, base + i);
    }
}

// These labels get no tags and earlier ones are not removed, so a panel sprite should be given its
// numbers once.
void RewardNumberSetting(int first, int second, Node* sprite) {
    if (!sprite) {
        return;
    }
    first = drawable(first);
    second = drawable(second);
    const Size box = sprite->boundingBox().size;
    const float w = box.width;
    const float h = box.height;
    const bool threeDigits = integerLength(first) >= 3;
    // A third digit in the first number needs room on its left, so both numbers move 9 points
    // right; their ones digits stay 52 apart (49 + 3 or 40 + 12).
    const float a = threeDigits ? 49.0f : 40.0f;
    const float b = threeDigits ? 3.0f : 12.0f;
    auto place = [&](int value, float x0) {
        const int n = integerLength(value);
        for (int i = 1; i <= n; ++i) {
            if (RefPtr<LabelAtlas> label = digitLabel(digitAt(value, i))) {
                label->setPosition(x0 - float(i - 1) * kDigitAdvance, h / 2 + 11.5f);
                sprite->addChild(label);
            }
        }
    };
    place(first, w / 2 + a);
    place(second, w / 2 - b);
}

void ItemPriceID(int id, Node* sprite) {
    if (!sprite) {
        return;
    }
    // Clears every child, including an icon or owned mark from an earlier item, before the id is
    // checked; an id outside the catalog thus leaves the sprite blank.
    sprite->removeAllChildren(true);
    if (id < 0 || id >= kItemCount) {
        return;
    }
    const auto& item = DataManager::getInstance()->items[id];
    const float w = sprite->boundingBox().size.width;
    if (item.state == kItemForCoins || item.state == kItemForDiamonds) {
        const bool coins = item.state == kItemForCoins;
        NumberSetting(coins ? item.coinPrice : item.diamondPrice, sprite);
        if (RefPtr<Sprite> icon = Sprite::create(coins ? "pop_sub_coin.png" : "pop_sub_dia.png")) {
            icon->setPosition(19, 15);
            sprite->addChild(icon, 1);
        }
    } else if (item.state == kItemOwned) {
        if (RefPtr<Sprite> owned = Sprite::create(stringType(649))) {
            owned->setPosition(w / 2, 15);
            sprite->addChild(owned, 1);
        }
    }
}

// Equal arguments hold the bar at that percentage, which TopBar uses for its first reading.
RefPtr<FiniteTimeAction> setLevelBar(float from, float to) { return ProgressFromTo::create(1.5f, from, to); }

RefPtr<Sprite> selectLine(Vec2 point, int type) {
    const char* name = type == 1 ? "bg_3_selectline.png" : type == 2 ? "bg_3_selectline_s.png" : nullptr;
    if (!name) {
        return nullptr;
    }
    RefPtr<Sprite> frame = Sprite::create(name);
    if (frame) {
        frame->setPosition(point);
    }
    return frame;
}

bool isTouchSprite(const Node* sprite, Vec2 point) { return sprite && insideStrict(sprite->boundingBox(), point, 0); }

bool isTouchSpriteScale(const Node* sprite, Vec2 point) {
    return sprite && insideStrict(sprite->boundingBox(), point, 5);
}

bool isTouchSpriteMakeUpScale(const Node* sprite, Vec2 point) {
    return sprite && insideStrict(sprite->boundingBox(), point, 15);
}

RefPtr<Sprite> maskedSpriteWithSprite(Sprite* content, Sprite* mask) {
    if (!content || !mask) {
        return nullptr;
    }
    const Size size = mask->getContentSize();
    RefPtr<RenderTexture> target = RenderTexture::create(int(size.width), int(size.height));
    if (!target) {
        return nullptr;
    }
    // Both are drawn in the target's own space; put them back afterwards so the caller's
    // sprites are left as they were handed in.
    const Vec2 maskPos = mask->getPosition();
    const Vec2 contentPos = content->getPosition();
    const BlendFunc maskBlend = mask->getBlendFunc();
    const BlendFunc contentBlend = content->getBlendFunc();

    mask->setPosition(size.width / 2, size.height / 2);
    const Size contentSize = content->getContentSize();
    // With a centre anchor this puts the content's lower left corner on the target's origin, where
    // the mask's corner lies too. When the sizes differ, the two are aligned by corner and not by
    // centre.
    content->setPosition(contentSize.width / 2, contentSize.height / 2);
    // The mask writes its alpha alone; the content then keeps only what falls under it.
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    // The content is multiplied by the alpha already in the target: 128 of 255 leaves about half
    // of it, 0 leaves nothing.
    content->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});

    // The mask must be visited first, since the content's blend reads the alpha it left behind.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(mask);
    target->visitNode(content);
    target->end();

    mask->setPosition(maskPos);
    content->setPosition(contentPos);
    mask->setBlendFunc(maskBlend);
    content->setBlendFunc(contentBlend);

    // The target's rows run bottom-up and its texture says so, so a sprite on it already
    // shows the picture upright; flipping it as well would turn the masked image over.
    return Sprite::createWithTexture(target->getTexture());
}

RefPtr<Sprite> changeSpriteColor(Sprite* sprite, Color3B colour) {
    if (!sprite || !sprite->getTexture()) {
        return nullptr;
    }
    const Size size = sprite->getTexture()->getContentSize();
    RefPtr<RenderTexture> target = RenderTexture::create(int(size.width), int(size.height));
    if (!target) {
        return nullptr;
    }
    const Vec2 pos = sprite->getPosition();
    sprite->setPosition(size.width / 2, size.height / 2);
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(sprite);
    target->end();
    sprite->setPosition(pos);

    std::unique_ptr<Image> image = target->newImage();
    if (!image || image->empty()) {
        return nullptr;
    }
    // The read-back is premultiplied; a pixel of alpha a therefore takes colour * a / 255.
    std::vector<uint8_t>& px = image->getData();
    const bool premultiplied = image->isPremultiplied();
    // Four bytes a pixel, alpha last; testing i + 3 keeps the loop off an empty buffer or an
    // incomplete last pixel.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const uint8_t a = px[i + 3];
        if (a == 0) {
            continue;
        }
        if (premultiplied) {
            // Adding 127 rounds to nearest: colour 200 at alpha 127 is 25400 / 255 = 99.6 and is
            // stored as 100, where plain division would give 99.
            px[i] = uint8_t((colour.r * a + 127) / 255);
            px[i + 1] = uint8_t((colour.g * a + 127) / 255);
            px[i + 2] = uint8_t((colour.b * a + 127) / 255);
        } else {
            px[i] = colour.r;
            px[i + 1] = colour.g;
            px[i + 2] = colour.b;
        }
    }
    RefPtr<Texture> texture = Texture::createWithImage(*image);
    if (!texture) {
        return nullptr;
    }
    return Sprite::createWithTexture(texture);
}

RefPtr<ParticleSystem> ParticleMakeup(Vec2 point) {
    RefPtr<ParticleSystem> p = ParticleSystem::create("makeup_particle.plist");
    if (p) {
        p->setScale(0.2f);
        p->setPosition(point);
    }
    return p;
}

RefPtr<ParticleSystem> ParticleMakeupEye(Vec2 point) {
    RefPtr<ParticleSystem> p = ParticleSystem::create("makeup_particle_eye.plist");
    if (p) {
        p->addParticle();
        p->setScale(0.2f);
        p->setDuration(1.5f);
        p->setPosition(point);
    }
    return p;
}

// Sets no position, unlike the two makeup effects; placing it is left to the caller.
RefPtr<ParticleSystem> ParticleTitle() {
    RefPtr<ParticleSystem> p = ParticleSystem::create("title_star.plist");
    if (p) {
        p->addParticle();
        p->setScale(0.5f);
        p->setLife(1.3f);
        p->setTotalParticles(6);
        p->setPosVar({500, 150});
    }
    return p;
}

RefPtr<FiniteTimeAction> popupAction() { return MoveBy::create(0.5f, {0, 100}); }

#pragma once

// Small builders every scene shares: digit-image numbers, the price tag under a thumbnail,
// the picker's selection frame, touch hit tests on sprites, masking and recolouring through
// an off-screen target, the standard particle effects and the popups' slide-in. They keep no
// state: each call builds nodes and hands them to the caller, whose tree then owns them.

#include <string>

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

// Writable directory followed immediately by `name` (the directory already ends in "/").
[[nodiscard]] std::string getFilePath(const std::string& name);

// Decimal digits of `value`; 0 has one digit and the sign is not counted.
[[nodiscard]] int integerLength(int value);

// Tags the number builders give their digit labels so the next call can take them away.
constexpr int kNumberTagBase = 146;      // NumberSetting: ones digit 147, tens 148, ...
constexpr int kLevelTagBaseOffice = 732; // LevelNumberSetting in the office
constexpr int kLevelTagBaseRoom = 667;   // LevelNumberSetting in the styling rooms and the show

// Image and cell of the digit atlas every number is drawn with.
constexpr const char* kDigitAtlas = "number20x22.png";
constexpr float kDigitCellWidth = 10.0f;
constexpr float kDigitCellHeight = 11.0f;
constexpr float kDigitAdvance = 8.5f;

// Coin and diamond counters and price tags: the number centred on the sprite, ones digit
// rightmost. Replaces the digits an earlier call drew into the same sprite.
void NumberSetting(int value, engine::Node* sprite);
// The fame level inside a level badge.
void LevelNumberSetting(int level, engine::Node* sprite);
// The reward panel: coins (two or three digits) and experience side by side.
void RewardNumberSetting(int first, int second, engine::Node* sprite);
// Price tag of catalog item `id` drawn into `sprite`: coins or diamonds with their icon, or
// the "owned" mark.
void ItemPriceID(int id, engine::Node* sprite);

// The 1.5 s fill of a level bar from one percentage to another; the caller runs it on its bar.
[[nodiscard]] engine::RefPtr<engine::FiniteTimeAction> setLevelBar(float from, float to);

// A picker's selection frame: type 1 the large frame, type 2 the small one; any other type
// gives no sprite.
[[nodiscard]] engine::RefPtr<engine::Sprite> selectLine(engine::Vec2 point, int type);

// Hit tests against the sprite's bounding box, `point` in the sprite's parent's coordinates.
// The edge itself never hits; the Scale forms widen the box by 5 and 15 points per side.
[[nodiscard]] bool isTouchSprite(const engine::Node* sprite, engine::Vec2 point);
[[nodiscard]] bool isTouchSpriteScale(const engine::Node* sprite, engine::Vec2 point);
[[nodiscard]] bool isTouchSpriteMakeUpScale(const engine::Node* sprite, engine::Vec2 point);

// `content` cut to the shape of `mask`'s alpha, as a new sprite the size of the mask.
[[nodiscard]] engine::RefPtr<engine::Sprite> maskedSpriteWithSprite(engine::Sprite* content, engine::Sprite* mask);
// A single-colour silhouette of `sprite`: every visible pixel takes `colour`, alpha is kept.
[[nodiscard]] engine::RefPtr<engine::Sprite> changeSpriteColor(engine::Sprite* sprite, engine::Color3B colour);

// Sparkles of a makeup stroke, of a finished eye, and the stars of the title.
[[nodiscard]] engine::RefPtr<engine::ParticleSystem> ParticleMakeup(engine::Vec2 point);
[[nodiscard]] engine::RefPtr<engine::ParticleSystem> ParticleMakeupEye(engine::Vec2 point);
[[nodiscard]] engine::RefPtr<engine::ParticleSystem> ParticleTitle();

// How an office popup rises into view: up by 100 points in 0.5 s.
[[nodiscard]] engine::RefPtr<engine::FiniteTimeAction> popupAction();

#pragma once

// The current model drawn from stacked sprites, dressed as the store's outfit record says.
// Every scene that shows the model makes its own layer; pickers wear and take off items
// through setMakeup, which also records the choice in the store.

#include <array>
#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include "common/GameTags.h"
#include "model/MakeupStrokeHost.h"
#include "store/ModelSprite.h"

class ModelLayer : public engine::Layer {
public:
    static engine::RefPtr<ModelLayer> create();
    ~ModelLayer() override;

    bool init() override;

    // Throws every child away and rebuilds the model from the store.
    void GuestInit();

    // The one entry point for pickers, the tutorial and the purchase popup. Face slots
    // (Eye, EyeBrow, Lips) start a makeup stroke; Hair..Socks wear the item `value`, or take
    // it off when it is the one last worn. Root, Body and out-of-range slots are ignored.
    void setMakeup(ModelSprite slot, int value);

    // Builders per item slot: write `index` into the slot's outfit field, then build the
    // sprite at its place with its depth (z-order), not yet attached. None when the theme has
    // no such item, the index is outside the item list, or the item is not owned (then the
    // purchase is offered).
    engine::RefPtr<engine::Sprite> setMasqueradeHair(int index);
    engine::RefPtr<engine::Sprite> setDress(int index);
    engine::RefPtr<engine::Sprite> setMask(int index);
    engine::RefPtr<engine::Sprite> setEarring(int index);
    engine::RefPtr<engine::Sprite> setNecklace(int index);
    engine::RefPtr<engine::Sprite> setBracelet(int index);
    engine::RefPtr<engine::Sprite> setShoes(int index);
    engine::RefPtr<engine::Sprite> setCrown(int index);
    engine::RefPtr<engine::Sprite> setBag(int index);
    engine::RefPtr<engine::Sprite> setBouquet(int index);
    engine::RefPtr<engine::Sprite> setGlove(int index);
    engine::RefPtr<engine::Sprite> setVeil(int index);
    engine::RefPtr<engine::Sprite> setUpperclo(int index);
    engine::RefPtr<engine::Sprite> setDownclo(int index);
    engine::RefPtr<engine::Sprite> setGlasses(int index);
    engine::RefPtr<engine::Sprite> setSocks(int index);
    // The builder of any item slot (Hair..Socks); none for other slots.
    engine::RefPtr<engine::Sprite> buildItem(ModelSprite slot, int index);

    // Rebuild a face slot with colour `value` of the current model and attach it.
    void createEye(ModelSprite slot, int value);
    void createEyeBrow(ModelSprite slot, int value);
    void createLips(ModelSprite slot, int value);

    // The dress room layer of the running scene (tag 100000), which hosts purchase offers.
    [[nodiscard]] static engine::Node* getDressRoom();

    // Index into the store's `slotTheme` for a slot, or -1 for slots that have no theme of
    // their own (the face, bouquet, gloves and veil).
    [[nodiscard]] static int slotThemeIndex(ModelSprite slot);
    // The theme a slot is drawn with: its `slotTheme` entry during a mixed-theme fitting,
    // else `currentTheme`.
    [[nodiscard]] static int themeFor(ModelSprite slot);
    // The store's outfit field for a slot; null for Root and Body.
    [[nodiscard]] static int32_t* outfitField(ModelSprite slot);

    [[nodiscard]] engine::Sprite* getSlot(ModelSprite slot) const { return sprites[int(slot)]; }
    [[nodiscard]] engine::Sprite* getRoot() const { return sprites[int(ModelSprite::Root)]; }

    // One per slot; these nodes live in this layer's own subtree (the children own them).
    // In the standard look Root and Body both name the body, Hair the hair and Dress the
    // clothes image.
    std::array<engine::Sprite*, kModelSpriteCount> sprites{};
    // Index last put on through setMakeup (-1 none); for the face slots the colour last built.
    std::array<int32_t, kModelSpriteCount> lastWorn{};
    // The theme each lastWorn item was worn in: after a theme change the same index names
    // another item, which a tap puts on instead of taking the old one off.
    std::array<int32_t, kModelSpriteCount> lastWornTheme{};
    // The makeup stroke in progress: slot and colour the stick carries.
    int32_t pendingMakeupSlot = kNoModelSprite;
    int32_t pendingMakeupValue = -1;
    // Screen rectangles of the stroke's targets: eyebrow end 1, eyebrow end 2, lips, eye.
    std::array<engine::Rect, 4> makeupTouchRects{};
    // Index of the dress room's selected tab; each dress-room picker only listens on its own.
    int32_t dressRoomTab = 0;

private:
    ModelLayer() = default;
    void buildStandardLook(int model);
    void rebuildFace(ModelSprite slot, int value, const char* pattern, engine::Vec2 position);
    void startMakeupStroke(ModelSprite slot, int value);
    void wearItem(ModelSprite slot, int value);
    void offerPurchase(int catalogId);
    bool attachToRoot(engine::Sprite* sprite, int z);
};

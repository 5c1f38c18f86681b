/*
 * Draws the dressed model as a tree of sprites and keeps the store's outfit fields in step with
 * what pickers choose. GuestInit rebuilds the tree from the store, either as the standard look or
 * as an empty root sprite carrying body, face and items. Later changes come through setMakeup,
 * which sends face slots to a makeup stroke and item slots to wearItem. Both the rebuild and
 * wearItem get their item sprites from buildItem, so ownership and theme rules apply to both. The
 * sprites array holds bare pointers into the tree, so an entry has to be cleared or replaced
 * whenever its node is removed.
 */
#include "model/ModelLayer.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/GameTags.h"
#include "common/SceneHolding.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"
#include "store/ItemLooks.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

// Face images by model and colour index: eyes, eyebrows, lips.
const char* const spriteNameList[3] = {"guest%d_eyes%d.png", "guest%d_eyebrows%d.png", "guest%d_lips%d.png"};

// The pattern must hold exactly one %d, since snprintf cannot check its arguments at run time. A
// result longer than 95 characters is cut off to fit the buffer, terminator included.
std::string formatName(const char* pattern, int index) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, index);
    return buf;
}

// For patterns with two %d, model first: "guest%d_eyes%d.png" with model 3 and index 2 gives
// "guest3_eyes2.png".
std::string formatName(const char* pattern, int model, int index) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, model, index);
    return buf;
}

// Which slots forget the item on a second tap. Hair and the garments keep their index so
// the rooms can still tell what the player had picked.
bool clearsOutfitOnToggle(ModelSprite slot) {
    switch (slot) {
    case ModelSprite::Hair:
    case ModelSprite::Dress:
    case ModelSprite::Upperclo:
    case ModelSprite::Downclo: return false;
    default: return true;
    }
}

bool validModel(int model) { return model >= 0 && model < kModelCount; }

} // namespace

RefPtr<ModelLayer> ModelLayer::create() {
    RefPtr<ModelLayer> layer = RefPtr<ModelLayer>::adopt(new ModelLayer());
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

ModelLayer::~ModelLayer() { releaseArt(*this); }

bool ModelLayer::init() {
    // Deliberately not the screen-sized layer set-up: with no content size the layer's scale
    // pivots on its origin, which is how scenes place the model.
    setTag(kModelLayerTag);
    lastWorn.fill(-1);
    GuestInit();
    return true;
}

// Returns a pointer straight into the shared DataManager, so a write through it changes the outfit
// for each layer that reads the store. Callers that dereference the result unchecked must pass a
// slot listed here.
int32_t* ModelLayer::outfitField(ModelSprite slot) {
    DataManager* dm = DataManager::getInstance();
    switch (slot) {
    case ModelSprite::Eye: return &dm->eyeIndex;
    case ModelSprite::EyeBrow: return &dm->eyebrowIndex;
    case ModelSprite::Lips: return &dm->lipsIndex;
    case ModelSprite::Hair: return &dm->hairIndex;
    case ModelSprite::Dress: return &dm->dressIndex;
    case ModelSprite::Mask: return &dm->maskIndex;
    case ModelSprite::Earring: return &dm->earringIndex;
    case ModelSprite::Necklace: return &dm->necklaceIndex;
    case ModelSprite::Bracelet: return &dm->braceletIndex;
    case ModelSprite::Shoes: return &dm->shoesIndex;
    case ModelSprite::Crown: return &dm->crownIndex;
    case ModelSprite::Bag: return &dm->bagIndex;
    case ModelSprite::Bouquet: return &dm->bouquetIndex;
    case ModelSprite::Glove: return &dm->gloveIndex;
    case ModelSprite::Veil: return &dm->veilIndex;
    case ModelSprite::Upperclo: return &dm->uppercloIndex;
    case ModelSprite::Downclo: return &dm->downcloIndex;
    case ModelSprite::Glasses: return &dm->glassesIndex;
    case ModelSprite::Socks: return &dm->socksIndex;
    default: return nullptr;
    }
}

// These numbers are positions in the store's slotTheme, not ModelSprite values: Hair, for
// instance, is 5 because its theme is kept there. Renumbering one side alone would make themeFor
// read another garment's theme.
int ModelLayer::slotThemeIndex(ModelSprite slot) {
    switch (slot) {
    case ModelSprite::Dress: return 0;
    case ModelSprite::Upperclo: return 1;
    case ModelSprite::Downclo: return 2;
    case ModelSprite::Earring: return 3;
    case ModelSprite::Necklace: return 4;
    case ModelSprite::Hair: return 5;
    case ModelSprite::Bracelet: return 6;
    case ModelSprite::Shoes: return 7;
    case ModelSprite::Crown: return 8;
    case ModelSprite::Bag: return 9;
    case ModelSprite::Glasses: return 10;
    case ModelSprite::Socks: return 11;
    case ModelSprite::Mask: return 12;
    default: return -1;
    }
}

// A slot without its own entry gets -1 from slotThemeIndex and falls through to currentTheme even
// during a mixed fitting, which also keeps -1 from being used as an array index.
int ModelLayer::themeFor(ModelSprite slot) {
    DataManager* dm = DataManager::getInstance();
    const int i = slotThemeIndex(slot);
    if (dm->mixedThemeOutfit && i >= 0) {
        return static_cast<int>(dm->slotTheme[i]);
    }
    return static_cast<int>(dm->currentTheme);
}

Node* ModelLayer::getDressRoom() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(kDressRoomTag) : nullptr;
}

// Resolves slot and theme to a run of items with itemRun, then reads the look at index with
// itemLook. Face slots have an outfit field too, but are turned away before it is written. For
// item slots the index is recorded before the later checks, so it stays in the store even when no
// sprite comes back.
RefPtr<Sprite> ModelLayer::buildItem(ModelSprite slot, int index) {
    int32_t* field = outfitField(slot);
    if (!field || int(slot) < int(ModelSprite::Hair)) {
        return nullptr;
    }
    *field = index;

    const int theme = themeFor(slot);
    ThemeType runTheme;
    ItemSlot runSlot;
    if (index < 0 || !itemRun(slot, theme, runTheme, runSlot)) {
        return nullptr;
    }
    ItemLook p;
    // An index past the end of the run names no item.
    if (!itemLook(slot, theme, index, p)) {
        engine::log("ModelLayer: no item %d in slot %d of theme %d", index, int(slot), theme);
        return nullptr;
    }
    if (p.checkOwned) {
        // Items of a run have consecutive catalogue ids, so the id is the run's first plus the
        // index: a run starting at 40 puts index 3 at id 43. The ownership state is looked up
        // under that id.
        const int id = firstItemId(runTheme, runSlot) + index;
        if (DataManager::getInstance()->items[id].state != kItemOwned) {
            offerPurchase(id);
            return nullptr;
        }
    }
    RefPtr<Sprite> sprite = Sprite::create(p.image);
    if (!sprite) {
        return nullptr;
    }
    // Position and depth travel on the sprite itself; callers read the depth back with getZOrder
    // when they attach it.
    sprite->setPosition(p.position);
    sprite->setZOrder(p.z);
    return sprite;
}

RefPtr<Sprite> ModelLayer::setMasqueradeHair(int index) { return buildItem(ModelSprite::Hair, index); }
RefPtr<Sprite> ModelLayer::setDress(int index) { return buildItem(ModelSprite::Dress, index); }
RefPtr<Sprite> ModelLayer::setMask(int index) { return buildItem(ModelSprite::Mask, index); }
RefPtr<Sprite> ModelLayer::setEarring(int index) { return buildItem(ModelSprite::Earring, index); }
RefPtr<Sprite> ModelLayer::setNecklace(int index) { return buildItem(ModelSprite::Necklace, index); }
RefPtr<Sprite> ModelLayer::setBracelet(int index) { return buildItem(ModelSprite::Bracelet, index); }
RefPtr<Sprite> ModelLayer::setShoes(int index) { return buildItem(ModelSprite::Shoes, index); }
RefPtr<Sprite> ModelLayer::setCrown(int index) { return buildItem(ModelSprite::Crown, index); }
RefPtr<Sprite> ModelLayer::setBag(int index) { return buildItem(ModelSprite::Bag, index); }
RefPtr<Sprite> ModelLayer::setBouquet(int index) { return buildItem(ModelSprite::Bouquet, index); }
RefPtr<Sprite> ModelLayer::setGlove(int index) { return buildItem(ModelSprite::Glove, index); }
RefPtr<Sprite> ModelLayer::setVeil(int index) { return buildItem(ModelSprite::Veil, index); }
RefPtr<Sprite> ModelLayer::setUpperclo(int index) { return buildItem(ModelSprite::Upperclo, index); }
RefPtr<Sprite> ModelLayer::setDownclo(int index) { return buildItem(ModelSprite::Downclo, index); }
RefPtr<Sprite> ModelLayer::setGlasses(int index) { return buildItem(ModelSprite::Glasses, index); }
RefPtr<Sprite> ModelLayer::setSocks(int index) { return buildItem(ModelSprite::Socks, index); }

// The id is stored before the room is looked up, so pendingPurchaseItem changes even when no offer
// can be shown.
void ModelLayer::offerPurchase(int catalogId) {
    DataManager::getInstance()->pendingPurchaseItem = catalogId;
    // Offers are made in the dress room only; elsewhere the slot just stays empty.
    Node* room = getDressRoom();
    if (!room) {
        return;
    }
    if (RefPtr<PopupLayer> offer = PopupLayer::create(6)) room->addChild(offer, 10);
}

// The result tells the caller whether the tree now holds the sprite. On false nothing owns it
// beyond the caller's RefPtr, so its bare pointer must not be kept in sprites.
bool ModelLayer::attachToRoot(Sprite* sprite, int z) {
    Sprite* root = getRoot();
    if (!sprite || !root) {
        return false;
    }
    root->addChild(sprite, z);
    return true;
}

// Only for slots that outfitField knows, as the field is written unchecked. The colour is recorded
// in the store and in lastWorn even if no model is chosen or the image fails to load; in those
// cases the old sprite is gone and the slot stays null.
void ModelLayer::rebuildFace(ModelSprite slot, int value, const char* pattern, Vec2 position) {
    DataManager* dm = DataManager::getInstance();
    *outfitField(slot) = value;
    // A reference to the array entry, so the assignments below update sprites itself and not a
    // local copy.
    Sprite*& current = sprites[int(slot)];
    if (current) {
        current->removeFromParent(true);
        current = nullptr;
    }
    lastWorn[int(slot)] = value;
    if (!validModel(dm->currentModel)) {
        return;
    }
    RefPtr<Sprite> face = Sprite::create(formatName(pattern, dm->currentModel, value));
    if (!face) {
        return;
    }
    face->setPosition(position);
    // The slot only names sprites the tree keeps alive.
    if (attachToRoot(face, 2)) {
        current = face.get();
    }
}

void ModelLayer::createEye(ModelSprite slot, int value) {
    rebuildFace(slot, value, spriteNameList[0], _PreDefine::ModelPosition(0));
}

void ModelLayer::createEyeBrow(ModelSprite slot, int value) {
    rebuildFace(slot, value, spriteNameList[1], _PreDefine::ModelPosition(1));
}

void ModelLayer::createLips(ModelSprite slot, int value) {
    rebuildFace(slot, value, spriteNameList[2], _PreDefine::ModelPosition(2));
}

// The range tests rely on the enum order: Eye to Lips in one block, then the item slots from Hair
// up to kModelSpriteCount. A new slot placed inside either block is routed with it.
void ModelLayer::setMakeup(ModelSprite slot, int value) {
    const int s = int(slot);
    if (s >= int(ModelSprite::Eye) && s <= int(ModelSprite::Lips)) {
        startMakeupStroke(slot, value);
    } else if (s >= int(ModelSprite::Hair) && s < kModelSpriteCount) {
        wearItem(slot, value);
    }
}

// Colour 0 is applied right away through the create functions and leaves the pending fields alone.
// Another colour is not drawn here: it is remembered as pending and the target rectangles are
// worked out for the stroke. With no parent, or a parent that is not a host, the cast gives null
// and the host calls are skipped.
void ModelLayer::startMakeupStroke(ModelSprite slot, int value) {
    // The stroke itself belongs to the makeup room; out of it only the layer's own part runs.
    auto* room = dynamic_cast<MakeupStrokeHost*>(getParent());
    if (room) {
        room->removeMakeup();
    }
    if (value == 0) {
        // A clean face needs no stroke: it is put on at once.
        if (room) {
            room->removeMakeup();
        }
        if (slot == ModelSprite::EyeBrow) {
            createEyeBrow(slot, 0);
        } else if (slot == ModelSprite::Lips) {
            createLips(slot, 0);
        } else {
            createEye(slot, 0);
        }
        return;
    }
    if (room) {
        room->touchMakeup(slot);
        room->createMakeUpStick(slot, value);
    }
    pendingMakeupSlot = int(slot);
    pendingMakeupValue = value;

    Sprite* root = getRoot();
    if (!root) {
        return;
    }
    // Sprite coordinates are relative to the root, so they are scaled by the root's scale and
    // shifted by its position. With the root at (100, 200), scale 0.5, and a brow box at (60, 80)
    // sized 100 by 30, the first rectangle starts at (130, 240). The second ends at the box's far
    // corner (180, 255), so it starts at (140, 235). The values are a snapshot: moving or scaling
    // the root afterwards does not update them.
    const Vec2 P = root->getPosition();
    const float sx = root->getScaleX();
    const float sy = root->getScaleY();
    if (Sprite* brow = sprites[int(ModelSprite::EyeBrow)]) {
        const Rect b = brow->boundingBox();
        makeupTouchRects[0] = Rect(P.x + b.origin.x * sx, P.y + b.origin.y * sy, 40, 20);
        makeupTouchRects[1] = Rect(P.x + b.origin.x * sx + b.size.width * sx - 40,
                                   P.y + b.origin.y * sy + b.size.height * sy - 20, 40, 20);
    }
    if (Sprite* lips = sprites[int(ModelSprite::Lips)]) {
        // The rectangle is centred on the sprite's position, hence the offsets of half of 50 by
        // 20. A lips position of (80, 40) under the same root gives a centre of (140, 220) and an
        // origin of (115, 210). The eye below works alike with 30 by 34.
        const Vec2 l = lips->getPosition();
        makeupTouchRects[2] = Rect(P.x + l.x * sx - 25, P.y + l.y * sy - 10, 50, 20);
    }
    if (Sprite* eye = sprites[int(ModelSprite::Eye)]) {
        const Vec2 e = eye->getPosition();
        makeupTouchRects[3] = Rect(P.x + e.x * sx - 15, P.y + e.y * sy - 17, 30, 34);
    }
}

// Takes the old sprite down, builds the new one and then decides whether this tap puts the item on
// or takes it off. As the old sprite goes first, an item that cannot be built leaves the slot
// empty.
void ModelLayer::wearItem(ModelSprite slot, int value) {
    const int s = int(slot);
    if (!getRoot()) {
        // No model is drawn (none chosen yet), so there is nothing to dress.
        return;
    }
    if (sprites[s]) {
        sprites[s]->removeFromParent(true);
        sprites[s] = nullptr;
    }
    RefPtr<Sprite> sprite = buildItem(slot, value);
    if (!sprite) {
        return;
    }

    RefPtr<FiniteTimeAction> entrance;
    if (slot == ModelSprite::Hair || slot == ModelSprite::Dress || slot == ModelSprite::Upperclo ||
        slot == ModelSprite::Downclo) {
        // Hair and garments come out of a dark silhouette; accessories fade in.
        sprite->setColor(Color3B::black());
        // A sprite's colour multiplies its texture, so black hides the detail and tinting to 255,
        // 255, 255 brings back the image's own colours.
        entrance = TintTo::create(slot == ModelSprite::Hair ? 0.2f : 0.5f, 255, 255, 255);
    } else {
        sprite->setOpacity(0);
        entrance = FadeIn::create(0.2f);
    }

    const int theme = themeFor(slot);
    // Both index and theme must match. Tapping item 3 three times in one theme puts it on, takes
    // it off and puts it on again, because taking off resets lastWorn to -1. After a theme change,
    // index 3 counts as a new item.
    if (value == lastWorn[s] && theme == lastWornTheme[s]) {
        // The same item tapped again takes it off.
        sprite->setVisible(false);
        lastWorn[s] = -1;
        // buildItem has just written the index back into the field, so the slots that forget their
        // item need it cleared again here.
        if (clearsOutfitOnToggle(slot)) {
            *outfitField(slot) = -1;
        }
    } else {
        lastWorn[s] = value;
        lastWornTheme[s] = theme;
    }

    // The bare pointer outlives the local RefPtr because the root, checked at the top, takes the
    // sprite as a child below. This holds for a hidden sprite too, which the next tap on the slot
    // removes.
    sprites[s] = sprite.get();
    sprite->runAction(entrance);
    attachToRoot(sprite, sprite->getZOrder());
}

// Puts the parts directly on the body sprite, so without a body image nothing is drawn and getRoot
// stays null. A missing part is skipped and its slot remains null.
void ModelLayer::buildStandardLook(int model) {
    RefPtr<Sprite> body = Sprite::create(formatName(spriteStandard[0], model));
    if (!body) {
        return;
    }
    // The body stands in for the root container, centred on the layer's origin.
    addChild(body, 0);
    sprites[int(ModelSprite::Root)] = body.get();
    sprites[int(ModelSprite::Body)] = body.get();

    struct Part {
        ModelSprite slot;
        int table;
        int z;
    };
    const Part parts[] = {{ModelSprite::Eye, 1, 1},
                          {ModelSprite::EyeBrow, 2, 1},
                          {ModelSprite::Lips, 3, 1},
                          {ModelSprite::Hair, 4, 3},
                          {ModelSprite::Dress, 5, 2}};
    for (const Part& part : parts) {
        RefPtr<Sprite> sprite = Sprite::create(formatName(spriteStandard[part.table], model));
        if (!sprite) {
            continue;
        }
        // Table entry 0 is the body, so a part's position index is one less than its table index:
        // hair is entry 4 and uses ModelPosition(3), the same index GuestInit uses for it.
        sprite->setPosition(_PreDefine::ModelPosition(part.table - 1));
        body->addChild(sprite, part.z);
        sprites[int(part.slot)] = sprite.get();
    }
}

// Can be called again at any time to redraw from the store. It forgets what was last worn, so the
// first tap on an item afterwards puts it on, even if the rebuild already shows it.
void ModelLayer::GuestInit() {
    DataManager* dm = DataManager::getInstance();
    // The value has to be -1 and not 0, because 0 is a real item index and would make the first
    // tap on item 0 take it off.
    lastWorn.fill(-1);
    TextureCache::getInstance()->removeUnusedTextures();
    removeAllChildren(true);
    // removeAllChildren has just dropped the nodes these pointers named, so they must be cleared
    // before an early return can leave them in use.
    sprites.fill(nullptr);

    const int model = dm->currentModel;
    if (!validModel(model)) {
        // No model chosen yet: there is nobody to draw.
        pendingMakeupSlot = kNoModelSprite;
        pendingMakeupValue = -1;
        return;
    }

    if (dm->standardLook) {
        buildStandardLook(model);
        return;
    }

    // An exclusive upper bound on the slots dressed below: a count of 5 admits slot values 0 to 4.
    // The body and face are drawn whatever the count is.
    int slotCount = kModelSpriteCount;
    switch (dm->currentRoom) {
    case kRoomOffice: slotCount = 8; break;
    case kRoomMakeup: slotCount = 5; break;
    case kRoomHair: slotCount = 6; break;
    default: break;
    }

    RefPtr<Sprite> root = Sprite::create("null.png");
    if (!root) {
        return;
    }
    addChild(root, 0);
    sprites[int(ModelSprite::Root)] = root.get();

    if (RefPtr<Sprite> body = Sprite::create(formatName("guest%d_body.png", model))) {
        body->setAnchorPoint({0, 0});
        body->setPosition(_PreDefine::ModelPosition(5));
        root->addChild(body, 0);
        sprites[int(ModelSprite::Body)] = body.get();
    }

    const int face[3] = {dm->eyeIndex, dm->eyebrowIndex, dm->lipsIndex};
    // Eye, EyeBrow and Lips must stay consecutive in the enum, as the offset i picks the stored
    // colour, the name pattern, the position and the slot alike.
    for (int i = 0; i < 3; ++i) {
        RefPtr<Sprite> sprite = Sprite::create(formatName(spriteNameList[i], model, face[i]));
        if (!sprite) {
            continue;
        }
        sprite->setPosition(_PreDefine::ModelPosition(i));
        root->addChild(sprite, 1);
        sprites[int(ModelSprite::Eye) + i] = sprite.get();
    }

    if (slotCount > int(ModelSprite::Hair) && dm->hairIndex != -1) {
        if (RefPtr<Sprite> hair = setMasqueradeHair(dm->hairIndex)) {
            hair->setPosition(_PreDefine::ModelPosition(3));
            root->addChild(hair, 5);
            sprites[int(ModelSprite::Hair)] = hair.get();
        }
    }

    // Dereferences outfitField directly, so a slot added to the enum from Dress on needs a field
    // there. buildItem writes back the index just read, which leaves the outfit record unchanged.
    for (int s = int(ModelSprite::Dress); s < slotCount; ++s) {
        const ModelSprite slot = ModelSprite(s);
        const int32_t index = *outfitField(slot);
        if (index == -1) {
            continue;
        }
        if (RefPtr<Sprite> sprite = buildItem(slot, index)) {
            root->addChild(sprite, sprite->getZOrder());
            sprites[s] = sprite.get();
        }
    }

    pendingMakeupSlot = kNoModelSprite;
    pendingMakeupValue = -1;
}

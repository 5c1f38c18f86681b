/*
 * Describes three rows of makeup colours for PickerLayer and also builds face sprites for a model.
 * initWithMakeup turns a small table into row specs and passes them to build(); the paging
 * operations then address the rows by constant. The setMasquerade functions are static and need no
 * picker: they write the colour to DataManager and return a new sprite.
 */
#include "pickers/MakeupLayer.h"

#include <cstdio>
#include <string>

#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

// Depth the stick drops to while the purchase popup is open (it is 10 otherwise).
constexpr int kStickUnderPopupZ = 8;

// Writes `item` through savedIndex before loading, so the saved colour changes even when the image
// is missing and null comes back. The pattern must take two ints, model first: model 2 and item 4
// turn the eyes pattern into guest2_eyes4.png.
RefPtr<Sprite> faceSprite(const char* pattern, int model, int item, int32_t& savedIndex, Vec2 at) {
    savedIndex = item;
    char name[64];
    std::snprintf(name, sizeof name, pattern, model, item);
    RefPtr<Sprite> sprite = Sprite::create(name);
    if (sprite) {
        sprite->setPosition(at);
        sprite->setZOrder(2);
    }
    return sprite;
}

} // namespace

RefPtr<MakeupLayer> MakeupLayer::create() { return createAndInit<MakeupLayer>(); }

bool MakeupLayer::initWithMakeup() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;

    PickerSpec spec;
    spec.name = "MakeupLayer";
    spec.tag = kMakeupPickerTag;
    spec.roomTag = kMakeupRoomTag;
    spec.purchaseKind = 1;
    spec.touchBlockers = kBlockedByModal;
    spec.pageBlockers = kBlockedByModal | kBlockedByTutorial;
    spec.tapRule = TapRule::HandStick;

    struct RowData {
        ModelSprite slot;
        ItemSlot runSlot;
        Vec2 (*positions)(int);
        float previousY, nextY;
        int frameTag, highlight;
    };
    // The order of the entries gives the row numbers, so it must match kEyesRow, kEyebrowsRow and
    // kLipsRow.
    const RowData rows[] = {
        {ModelSprite::Eye, ItemSlot::Eyes, _PreDefine::Sumnail_3_type_1, 71.5f, 71.5f, kFrameTagFirstRow, 3},
        {ModelSprite::EyeBrow, ItemSlot::Eyebrows, _PreDefine::Sumnail_3_type_2, -2.5f, -4.f, kFrameTagSecondRow, 4},
        {ModelSprite::Lips, ItemSlot::Lips, _PreDefine::Sumnail_3_type_3, -79.f, -79.f, kFrameTagThirdRow, 5},
    };
    for (const RowData& d : rows) {
        PickerRowSpec r;
        r.slot = d.slot;
        // The run is tied to the makeup theme, so the colours offered do not change with
        // currentTheme.
        r.runTheme = ThemeType::Makeup;
        r.runSlot = d.runSlot;
        r.itemCount = itemRunLength(ThemeType::Makeup, d.runSlot);
        r.perPage = 3;
        r.thumbnailPosition = d.positions;
        r.previousArrow = {W / 2 - 38.5f, H / 2 + d.previousY};
        r.nextArrow = {W / 2 + 225.5f, H / 2 + d.nextY};
        r.arrowZ = 4;
        r.frameTag = d.frameTag;
        r.frameType = 2;
        r.purchaseHighlight = d.highlight;
        spec.rows.push_back(r);
    }
    return build(std::move(spec));
}

// Redraws the page each row is on. Under the stick rule buildPage removes a row's frame and draws
// none, so no colour is framed afterwards.
void MakeupLayer::setSumnail() {
    for (int row = 0; row < rowCount(); ++row) buildPage(row);
}

void MakeupLayer::leftButtonSelect(Ref*) { previousPage(kEyesRow); }
void MakeupLayer::rightButtonSelect(Ref*) { nextPage(kEyesRow); }
void MakeupLayer::leftButtonSelect2(Ref*) { previousPage(kEyebrowsRow); }
void MakeupLayer::rightButtonSelect2(Ref*) { nextPage(kEyebrowsRow); }
void MakeupLayer::leftButtonSelect3(Ref*) { previousPage(kLipsRow); }
void MakeupLayer::rightButtonSelect3(Ref*) { nextPage(kLipsRow); }
void MakeupLayer::leftButtonDisable(Ref*) { pageEndReached(); }
void MakeupLayer::rightButtonDisable(Ref*) { pageEndReached(); }
void MakeupLayer::leftButtonDisable2(Ref*) { pageEndReached(); }
void MakeupLayer::rightButtonDisable2(Ref*) { pageEndReached(); }
void MakeupLayer::leftButtonDisable3(Ref*) { pageEndReached(); }
void MakeupLayer::rightButtonDisable3(Ref*) { pageEndReached(); }

Node* MakeupLayer::getMakeupRoom() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(kMakeupRoomTag) : nullptr;
}

RefPtr<Sprite> MakeupLayer::setMasqueradeEyes(int model, int item) {
    return faceSprite("guest%d_eyes%d.png", model, item, DataManager::getInstance()->eyeIndex,
                      _PreDefine::ModelPosition(0));
}

RefPtr<Sprite> MakeupLayer::setMasqueradeEyebrows(int model, int item) {
    return faceSprite("guest%d_eyebrows%d.png", model, item, DataManager::getInstance()->eyebrowIndex,
                      _PreDefine::ModelPosition(1));
}

RefPtr<Sprite> MakeupLayer::setMasqueradeLips(int model, int item) {
    return faceSprite("guest%d_lips%d.png", model, item, DataManager::getInstance()->lipsIndex,
                      _PreDefine::ModelPosition(2));
}

// The popup is a child of the picker and the stick a child of the room, so the popup's own depth
// cannot lift it over the stick; the stick has to drop among the room's children. Without a room
// or a stick nothing happens.
void MakeupLayer::willOfferPurchase() {
    Node* room = getParent() ? getParent() : getMakeupRoom();
    if (Node* stick = room ? room->getChildByTag(kMakeupStickTag) : nullptr) stick->setZOrder(kStickUnderPopupZ);
}

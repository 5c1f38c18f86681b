/*
 * Describes the hair picker as one row of six per page and leaves the rest to PickerLayer.
 * initWithHair fills the spec from the current theme and the window size and passes it to build();
 * after that the named operations forward to row 0, the only row pushed.
 */
#include "pickers/HairLayer.h"

#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "store/DataManager.h"

using namespace engine;

RefPtr<HairLayer> HairLayer::create() { return createAndInit<HairLayer>(); }

bool HairLayer::initWithHair() {
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width;
    const float H = win.height;
    int theme = DataManager::getInstance()->currentTheme;
    // The run's length and its thumbnails both depend on this theme, so a value outside 0 ..
    // kWearableThemeCount - 1 falls back to 0 before the cast.
    if (theme < 0 || theme >= kWearableThemeCount) theme = 0;

    PickerSpec spec;
    spec.name = "HairLayer";
    spec.tag = kHairPickerTag;
    spec.roomTag = kHairRoomTag;
    spec.purchaseKind = 2;
    spec.touchBlockers = kBlockedByModal;
    spec.pageBlockers = kBlockedByModal | kBlockedByTutorial;
    spec.tapRule = TapRule::Wear;

    PickerRowSpec r;
    r.slot = ModelSprite::Hair;
    r.runTheme = ThemeType(theme);
    r.runSlot = ItemSlot::Hair;
    r.itemCount = itemRunLength(r.runTheme, ItemSlot::Hair);
    r.perPage = 6;
    r.thumbnailPosition = _PreDefine::hairSumnailType1Position;
    // Arrows are offsets from the window's centre: in a 480 by 320 window the previous arrow
    // stands at 200, 142.5.
    r.previousArrow = {W / 2 - 40, H / 2 - 17.5f};
    r.nextArrow = {W / 2 + 225.5f, H / 2 - 17.5f};
    r.frameTag = kFrameTagFirstRow;
    r.frameType = 1;
    r.purchaseHighlight = 0;
    spec.rows.push_back(r);
    return build(std::move(spec));
}

void HairLayer::setHairSumnail() { buildPage(0); }

void HairLayer::leftButtonSelect(Ref*) { previousPage(0); }
void HairLayer::rightButtonSelect(Ref*) { nextPage(0); }
void HairLayer::leftButtonDisable(Ref*) { pageEndReached(); }
void HairLayer::rightButtonDisable(Ref*) { pageEndReached(); }

Node* HairLayer::getHairRoom() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(kHairRoomTag) : nullptr;
}

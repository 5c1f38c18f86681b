/*
 * Sets up three paged rows on top of the shared dress-room picker and gives each its own named
 * operations. initWithJewel fills the spec and passes it to build(); afterwards the setters redraw
 * a row's current page, and the paging operations forward to the base class.
 */
#include "pickers/JewelLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<JewelLayer> JewelLayer::create() { return createAndInit<JewelLayer>(); }

bool JewelLayer::initWithJewel() {
    PickerSpec spec = roomSpec("JewelLayer", kJewelPickerTag, 1, 4, false);
    // These calls run in the order of kEarringRow, kNecklaceRow and kBraceletRow. The constants
    // serve as row numbers below, so the two must stay in step.
    addRow(spec, ModelSprite::Earring, DressRowLayout::ThreeRows, 0, 3);
    addRow(spec, ModelSprite::Necklace, DressRowLayout::ThreeRows, 1, 4);
    addRow(spec, ModelSprite::Bracelet, DressRowLayout::ThreeRows, 2, 5);
    return build(std::move(spec));
}

void JewelLayer::setEarringSumnail() { buildPage(kEarringRow); }
void JewelLayer::setNecklaceSumnail() { buildPage(kNecklaceRow); }
void JewelLayer::setBraceletSumnail() { buildPage(kBraceletRow); }

// The rows' own names for what the first and second row's paging do, and the third's.
void JewelLayer::EarringLeftButtonSelect(Ref* sender) { leftButtonSelect(sender); }
void JewelLayer::EarringRightButtonSelect(Ref* sender) { rightButtonSelect(sender); }
void JewelLayer::NecklaceLeftButtonSelect(Ref* sender) { leftButtonSelect2(sender); }
void JewelLayer::NecklaceRightButtonSelect(Ref* sender) { rightButtonSelect2(sender); }
// Going past the first or last page is refused inside previousPage and nextPage, so no check is
// needed here.
void JewelLayer::BraceletLeftButtonSelect(Ref*) { previousPage(kBraceletRow); }
void JewelLayer::BraceletRightButtonSelect(Ref*) { nextPage(kBraceletRow); }
void JewelLayer::EarringLeftButtonDisable(Ref*) { pageEndReached(); }
void JewelLayer::EarringRightButtonDisable(Ref*) { pageEndReached(); }
void JewelLayer::NecklaceLeftButtonDisable(Ref*) { pageEndReached(); }
void JewelLayer::NecklaceRightButtonDisable(Ref*) { pageEndReached(); }
void JewelLayer::BraceletLeftButtonDisable(Ref*) { pageEndReached(); }
void JewelLayer::BraceletRightButtonDisable(Ref*) { pageEndReached(); }

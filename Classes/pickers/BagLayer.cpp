/*
 * Describes a single grid row of bags and hands it to the shared picker to build.
 */
#include "pickers/BagLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<BagLayer> BagLayer::create() { return createAndInit<BagLayer>(); }

bool BagLayer::initWithBag() {
    PickerSpec spec = roomSpec("BagLayer", kNodeTagInvalid, 4, 9, true);
    // A limit of 0 means no cap in addRow(), so theme 2 shows its whole run.
    addRow(spec, ModelSprite::Bag, DressRowLayout::Grid, 0, 0, pickerTheme() == 2 ? 0 : kBagsOffered);
    return build(std::move(spec));
}

void BagLayer::setBagSumnail() { buildPage(0); }

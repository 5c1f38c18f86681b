/*
 * Describes two rows, each paged on its own, and hands them to the shared picker. Rows are
 * numbered in the order they are added, which the page numbers below rely on.
 */
#include "pickers/BouquetLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<BouquetLayer> BouquetLayer::create() { return createAndInit<BouquetLayer>(); }

bool BouquetLayer::initWithBouquet() {
    PickerSpec spec = roomSpec("BouquetLayer", kNodeTagInvalid, 4, 10, true);
    addRow(spec, ModelSprite::Bouquet, DressRowLayout::TwoRows, 0, 1);
    addRow(spec, ModelSprite::Glove, DressRowLayout::TwoRows, 1, 2);
    return build(std::move(spec));
}

void BouquetLayer::setBouquetSumnail() { buildPage(0); }
void BouquetLayer::setGlovesSumnail() { buildPage(1); }

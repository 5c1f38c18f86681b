/*
 * Describes the shoes picker as a set of rows chosen by theme and hands it to the base picker to
 * build.
 */
#include "pickers/ShoesLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<ShoesLayer> ShoesLayer::create() { return createAndInit<ShoesLayer>(); }

bool ShoesLayer::initWithShoes() {
    const int theme = pickerTheme();
    PickerSpec spec = roomSpec("ShoesLayer", kShoesPickerTag, theme == 0 ? 3 : 2, 6, false);
    if (theme == 2 || theme == 3) {
        addRow(spec, ModelSprite::Shoes, DressRowLayout::TwoRows, 0, 1);
        addRow(spec, ModelSprite::Socks, DressRowLayout::TwoRows, 1, 2);
    } else {
        addRow(spec, ModelSprite::Shoes, DressRowLayout::Grid, 0, 1);
    }
    return build(std::move(spec));
}

// Row 0 is shoes in either branch; row 1, socks, is added only for themes 2 and 3.
void ShoesLayer::setShoesSumnail() { buildPage(0); }
void ShoesLayer::setSocksSumnail() { buildPage(1); }

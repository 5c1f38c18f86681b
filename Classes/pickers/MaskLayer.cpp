/*
 * Describes a single grid row for the mask slot and hands it to build(); one roomSpec argument is
 * 2 for theme 0, otherwise 5.
 */
#include "pickers/MaskLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<MaskLayer> MaskLayer::create() { return createAndInit<MaskLayer>(); }

bool MaskLayer::initWithMask() {
    const int theme = pickerTheme();
    PickerSpec spec = roomSpec("MaskLayer", kMaskPickerTag, theme == 0 ? 2 : 5, 5, false);
    addRow(spec, ModelSprite::Mask, DressRowLayout::Grid, 0, 0);
    return build(std::move(spec));
}

void MaskLayer::setMaskSumnail() { buildPage(0); }

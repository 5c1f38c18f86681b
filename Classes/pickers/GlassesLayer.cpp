/*
 * Describes one grid row for the glasses slot and hands it to build(), leaving paging, taps and
 * purchases to the base class.
 */
#include "pickers/GlassesLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<GlassesLayer> GlassesLayer::create() { return createAndInit<GlassesLayer>(); }

bool GlassesLayer::initWithGlasses() {
    PickerSpec spec = roomSpec("GlassesLayer", kNodeTagInvalid, 3, 7, false);
    addRow(spec, ModelSprite::Glasses, DressRowLayout::Grid, 0, 0);
    return build(std::move(spec));
}

void GlassesLayer::setGlassesSumnail() { buildPage(0); }

/*
 * Turns the picker kind a dress-room tab names into a newly created layer that the caller holds
 * through the returned RefPtr; Mask and Hat both give a MaskLayer.
 */
#include "dress/DressRoomPickers.h"

#include "pickers/BagLayer.h"
#include "pickers/BouquetLayer.h"
#include "pickers/CrownLayer.h"
#include "pickers/DressLayer.h"
#include "pickers/GlassesLayer.h"
#include "pickers/JewelLayer.h"
#include "pickers/MaskLayer.h"
#include "pickers/ShoesLayer.h"

engine::RefPtr<engine::Layer> createDressTabPicker(DressTabPicker kind) {
    switch (kind) {
    case DressTabPicker::Dress: return DressLayer::create();
    case DressTabPicker::Jewel: return JewelLayer::create();
    case DressTabPicker::Mask:
    case DressTabPicker::Hat: return MaskLayer::create();
    case DressTabPicker::Shoes: return ShoesLayer::create();
    case DressTabPicker::Glasses: return GlassesLayer::create();
    case DressTabPicker::Bag: return BagLayer::create();
    case DressTabPicker::Crown: return CrownLayer::create();
    case DressTabPicker::Bouquet: return BouquetLayer::create();
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets null here.
    return nullptr;
}

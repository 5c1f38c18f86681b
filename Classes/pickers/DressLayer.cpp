/*
 * Describes one grid for themes 0 and 4 and three rows for the others, then lets the shared picker
 * build them. The rows are added in touch order, not from top to bottom, so paging looks a row up
 * by its slot instead of using a fixed number.
 */
#include "pickers/DressLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<DressLayer> DressLayer::create() { return createAndInit<DressLayer>(); }

bool DressLayer::initWithDress() {
    PickerSpec spec = roomSpec("DressLayer", kDressPickerTag, 0, 3, false);
    // The room's reserved gate holds the dress picker's touches too.
    spec.touchBlockers |= kBlockedByNumberGate;
    const int theme = pickerTheme();
    if (theme == 0 || theme == 4) {
        addRow(spec, ModelSprite::Dress, DressRowLayout::Grid, 0, 0);
    } else {
        // Touches try the tops first, then the lower and the upper wear.
        addRow(spec, ModelSprite::Dress, DressRowLayout::ThreeRows, 1, 3);
        addRow(spec, ModelSprite::Downclo, DressRowLayout::ThreeRows, 2, 5);
        addRow(spec, ModelSprite::Upperclo, DressRowLayout::ThreeRows, 0, 4);
    }
    return build(std::move(spec));
}

// With three rows, the order of adding makes tops 0, lower wear 1 and upper wear 2. Paging name 1
// means the upper wear and so must give row 2; the base class's plain `n` would page the lower
// wear.
int DressLayer::pagedRow(int n) const {
    switch (n) {
    case 1: return rowOfSlot(ModelSprite::Upperclo);
    case 2: return rowOfSlot(ModelSprite::Downclo);
    default: return rowOfSlot(ModelSprite::Dress);
    }
}

void DressLayer::setDressSumnail() { buildPage(pagedRow(0)); }
void DressLayer::setUppercloSumnail() { buildPage(pagedRow(1)); }
void DressLayer::setDowncloSumnail() { buildPage(pagedRow(2)); }

void DressLayer::leftButtonSelect3(Ref*) { previousPage(pagedRow(2)); }
void DressLayer::rightButtonSelect3(Ref*) { nextPage(pagedRow(2)); }
void DressLayer::leftButtonDisable3(Ref*) { pageEndReached(); }
void DressLayer::rightButtonDisable3(Ref*) { pageEndReached(); }

/*
 * Describes either one grid or, in theme 4, two separately paged rows, and lets the shared picker
 * build them.
 */
#include "pickers/CrownLayer.h"

#include "common/GameTags.h"

using namespace engine;

RefPtr<CrownLayer> CrownLayer::create() { return createAndInit<CrownLayer>(); }

bool CrownLayer::initWithCrown() {
    const int theme = pickerTheme();
    // The tab this picker listens on depends on the theme: 4 in theme 0, 3 in the others.
    PickerSpec spec = roomSpec("CrownLayer", kCrownPickerTag, theme == 0 ? 4 : 3, 8, false);
    if (theme == 4) {
        addRow(spec, ModelSprite::Crown, DressRowLayout::TwoRows, 0, 1);
        addRow(spec, ModelSprite::Veil, DressRowLayout::TwoRows, 1, 2);
    } else {
        addRow(spec, ModelSprite::Crown, DressRowLayout::Grid, 0, 1);
    }
    return build(std::move(spec));
}

void CrownLayer::setCrownSumnail() { buildPage(0); }
// Row 1 is added only in theme 4.
void CrownLayer::setVeilSumnail() { buildPage(1); }

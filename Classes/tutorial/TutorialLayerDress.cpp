// Stage 4: the dress room in the couture theme. One item of each tab goes on (dress,
// earrings, mask, shoes, crown), the tutorial switching tabs itself; then the complete
// button and the finalize popup's OK lead to the fashion show.

#include "common/GameTags.h"
#include "common/SpriteHelpers.h"
#include "dress/DressRoom.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "pickers/PickerSpec.h"
#include "store/ModelSprite.h"
#include "store/_PreDefine.h"
#include "tutorial/TutorialLayer.h"

using namespace engine;

namespace {

constexpr int kFinalizeKind = 14;
constexpr int kSelectedTabZ = 3;

struct DressPick {
    int pickerTag;
    int frameType;
    bool jewelLayout;
};

// The thumbnail each even step picks, by the step's half: dress, earring, mask, shoes, crown.
constexpr DressPick kPicks[] = {
    {kDressPickerTag, 1, false}, {kJewelPickerTag, 2, true},  {kMaskPickerTag, 1, false},
    {kShoesPickerTag, 1, false}, {kCrownPickerTag, 1, false},
};

// What the odd steps put on: the first item of the tab just picked.
constexpr ModelSprite kWorn[] = {ModelSprite::Dress, ModelSprite::Earring, ModelSprite::Mask, ModelSprite::Shoes,
                                 ModelSprite::Crown};

// The x of the finger over each next tab, from the panel's middle.
constexpr float kNextTabX[] = {-65, -25, 15, 60};

} // namespace

DressRoom* TutorialLayer::getDressRoomScene() const { return dynamic_cast<DressRoom*>(getParent()); }

void TutorialLayer::setDressRoomSubMenu(int tab, int index) {
    DressRoom* room = getDressRoomScene();
    if (!room || index < 0 || index >= room->tabCount()) return;
    Sprite* next = room->tabs[index].get();
    room->reorderChild(next, kSelectedTabZ);
    next->runAction(Sequence::create(
        {CallFunc::create([room] { room->touchedStateTrue(); }), EaseIn::create(MoveBy::create(0.2f, {0, 20}), 3),
         EaseIn::create(MoveBy::create(0.1f, {0, -10}), 1), CallFunc::create([room] { room->touchedStateFalse(); })}));
    if (index >= 1) room->goCall_Tutorial(room->tabs[index - 1].get());
    room->selectedTab = index;
    room->setMaskqueradeSubMenu(tab);
}

bool TutorialLayer::enterDressStep() {
    DressRoom* room = getDressRoomScene();
    const Size win = Director::getInstance()->getWinSize();
    const Rect m = boxInLayer(room ? room->clothesPanel : nullptr);
    const float midX = m.origin.x + m.size.width / 2;
    const float top = m.origin.y + m.size.height;
    if (step >= 0 && step <= 9) {
        const int pick = step / 2;
        if (step % 2 == 0) {
            if (pick >= 1) setDressRoomSubMenu(pick, pick);
            createFinger({midX - 75, top - (pick == 0 ? 200.f : pick == 1 ? 165.f : 195.f)});
        } else {
            if (room && room->modelLayer) room->modelLayer->setMakeup(kWorn[pick], 0);
            if (pick < 4) {
                createFinger({midX + kNextTabX[pick], top - 95});
            } else {
                // The last item is on: the finger goes down onto the complete button.
                createFinger({m.origin.x + m.size.width - 50, m.origin.y + 50});
            }
        }
        return true;
    }
    switch (step) {
    case 10: {
        RefPtr<PopupLayer> finalize = PopupLayer::create(kFinalizeKind);
        if (finalize) {
            popup = finalize.get();
            addChild(finalize, 10);
        }
        createFinger({win.width / 2 + 45, win.height / 2 - 90});
        return true;
    }
    case 11: {
        RefPtr<TutorialLayer> keep(this);
        RefPtr<PopupLayer> finalize(ownPopup());
        if (finalize) pressButton(finalize, kPopupOkTag);
        removeFromParent(true);
        return false;
    }
    default: return true;
    }
}

void TutorialLayer::dressAdvanceAction() {
    if (step < 0 || step > 8 || step % 2 != 0) return;
    DressRoom* room = getDressRoomScene();
    const DressPick& p = kPicks[step / 2];
    Node* picker = room ? room->getChildByTag(p.pickerTag) : nullptr;
    if (!picker) return;
    const Vec2 at = p.jewelLayout ? _PreDefine::DressRoom_Sumnail_3_type_1(0) : _PreDefine::SumnailType1Position(0);
    picker->removeChildByTag(kFrameTagFirstRow, true);
    if (RefPtr<Sprite> frame = selectLine(at, p.frameType)) picker->addChild(frame, 10, kFrameTagFirstRow);
}

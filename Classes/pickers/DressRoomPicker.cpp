/*
 * Turns a dress-room picker's short description into the full spec that the picker mechanism
 * builds from. A subclass starts with roomSpec(), adds its rows with addRow() and passes the
 * result to build(). Fixed tables supply thumbnail places, arrow heights and selection frames, and
 * the paging handlers go through pagedRow(), so a subclass can map them to its own row order.
 */
#include "pickers/DressRoomPicker.h"

#include "common/GameTags.h"
#include "engine/Director.h"
#include "store/DataManager.h"
#include "store/ItemLooks.h"

using namespace engine;

namespace {

using Place = Vec2 (*)(int);

// One line of a panel; `place` gives a thumbnail's position from its number.
struct LayoutLine {
    Place place;
    // The arrows' height above the window centre, and their depth.
    float arrowDy;
    int arrowZ;
};

constexpr LayoutLine kGrid[] = {{_PreDefine::SumnailType1Position, -32, 0}};
constexpr LayoutLine kTwoRows[] = {{_PreDefine::Sumnail_2_Type_1, 24.5f, 0}, {_PreDefine::Sumnail_2_Type_2, -70.5f, 0}};
constexpr LayoutLine kThreeRows[] = {{_PreDefine::DressRoom_Sumnail_3_type_1, 40, 4},
                                     {_PreDefine::DressRoom_Sumnail_3_type_2, -25.5f, 4},
                                     {_PreDefine::DressRoom_Sumnail_3_type_3, -86, 4}};

// The frame the purchase popup puts back after buying, by purchase code: the row's own.
struct Frame {
    int tag;
    int type;
};
constexpr Frame kFrameOfCode[] = {{kFrameTagFirstRow, 1}, {kFrameTagFirstRow, 1},  {kFrameTagSecondRow, 1},
                                  {kFrameTagFirstRow, 2}, {kFrameTagSecondRow, 2}, {kFrameTagThirdRow, 2}};

} // namespace

int DressRoomPicker::pickerTheme() {
    const int theme = DataManager::getInstance()->currentTheme;
    return theme >= 0 && theme < kWearableThemeCount ? theme : 0;
}

PickerSpec DressRoomPicker::roomSpec(const char* name, int tag, int tab, int purchaseKind, bool touchesDuringTutorial) {
    PickerSpec spec;
    spec.name = name;
    spec.tag = tag;
    spec.roomTag = kDressRoomTag;
    spec.tab = tab;
    spec.purchaseKind = purchaseKind;
    // Paging is held back in more cases than touches are. These are bit masks, so a picker can add
    // a blocker to the returned spec before building, as the dress picker does.
    spec.touchBlockers = kBlockedByModal;
    spec.pageBlockers = kBlockedByNumberGate | kBlockedByTutorial | kBlockedByModal;
    spec.touchesDuringTutorial = touchesDuringTutorial;
    spec.tapRule = TapRule::Wear;
    return spec;
}

void DressRoomPicker::addRow(PickerSpec& spec, ModelSprite slot, DressRowLayout layout, int line, int purchaseHighlight,
                             int itemLimit) {
    PickerRowSpec r;
    r.slot = slot;
    // The lookup also fills in the theme and slot whose run is shown, and the length below is
    // taken from those. When it fails no row is pushed, so rows added afterwards get a lower
    // index.
    if (!itemRun(slot, pickerTheme(), r.runTheme, r.runSlot)) return;
    r.itemCount = itemRunLength(r.runTheme, r.runSlot);
    if (itemLimit > 0 && r.itemCount > itemLimit) r.itemCount = itemLimit;

    // `line` is ignored for the grid. Otherwise it indexes the table unchecked and must be 0 or 1
    // for two rows, 0 to 2 for three.
    const LayoutLine& l = layout == DressRowLayout::Grid      ? kGrid[0]
                          : layout == DressRowLayout::TwoRows ? kTwoRows[line]
                                                              : kThreeRows[line];
    const Size win = Director::getInstance()->getWinSize();
    r.perPage = layout == DressRowLayout::Grid ? 6 : 3;
    r.thumbnailPosition = l.place;
    // Both arrows keep the same x in every layout, 264 apart (38.5 + 225.5); only the height
    // changes. With two rows they lie 24.5 above the window centre for the upper row and 70.5
    // below it for the lower.
    r.previousArrow = {win.width / 2 - 38.5f, win.height / 2 + l.arrowDy};
    r.nextArrow = {win.width / 2 + 225.5f, win.height / 2 + l.arrowDy};
    r.arrowZ = l.arrowZ;
    r.frameTag = kFrameOfCode[purchaseHighlight].tag;
    r.frameType = kFrameOfCode[purchaseHighlight].type;
    r.purchaseHighlight = purchaseHighlight;
    spec.rows.push_back(r);
}

// The names stand for row 0 and row 1, but pagedRow() is virtual and decides which row really
// turns.
void DressRoomPicker::leftButtonSelect(Ref*) { previousPage(pagedRow(0)); }
void DressRoomPicker::rightButtonSelect(Ref*) { nextPage(pagedRow(0)); }
void DressRoomPicker::leftButtonSelect2(Ref*) { previousPage(pagedRow(1)); }
void DressRoomPicker::rightButtonSelect2(Ref*) { nextPage(pagedRow(1)); }
void DressRoomPicker::leftButtonDisable(Ref*) { pageEndReached(); }
void DressRoomPicker::rightButtonDisable(Ref*) { pageEndReached(); }
void DressRoomPicker::leftButtonDisable2(Ref*) { pageEndReached(); }
void DressRoomPicker::rightButtonDisable2(Ref*) { pageEndReached(); }

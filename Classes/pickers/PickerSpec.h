#pragma once

// A picker described as data. All ten pickers (makeup, hair, dress and the seven accessory
// pickers of the dress room) are one mechanism, PickerLayer; each picker class only fills a
// PickerSpec for the current theme and hands it to PickerLayer::build.
//
// What a spec says, and what PickerLayer then does with it:
//   rows       Each row is one catalog run worn in one model slot: its thumbnails come from
//              the catalog (itemThumbnailName of the run), its ids are the run's first id +
//              index, a page shows `perPage` of them at thumbnailPosition(column), and the
//              row has its own previous / next arrows, each swapped with its greyed twin
//              (previous live when page > 1, next when page < pages). Rows are listed in the
//              order a touch tests them; the first hit ends the touch.
//   frames     The selection frame of a row is selectLine(position, frameType), a child of
//              the picker at z 10 with the row's frameTag, so the purchase popup and the
//              tutorial can find and replace it by tag.
//   tapRule    Wear: a tap wears the item through ModelLayer::setMakeup, or takes it off
//              when it is the one worn; the frame then marks what the model really shows,
//              and is never drawn during a free fitting, where the slot's `slotTheme` entry
//              records the theme after each tap. A page build frames the worn item.
//              HandStick (makeup): a tap hands the makeup room a stick (setMakeup on a face
//              slot); the frame follows the tap, is drawn at creation on the saved colour,
//              and paging takes it away.
//   purchases  A tap on an item that is not owned records purchaseHighlight, purchaseThumb,
//              purchaseItem (index in the row) and purchaseItemPart (the slot) in the store
//              and opens the purchase popup (catalog id, purchaseKind, window centre) on the
//              picker at z 1000. The popup wears the bought item itself and then calls
//              PickerLayer::rememberChoice.
//   touches    A picker listens only when none of touchBlockers is set and, when `tab` is
//              not -1, only while the model layer's dressRoomTab equals it. Paging obeys
//              pageBlockers. While the tutorial runs a picker takes no touches at all unless
//              touchesDuringTutorial (the bag and bouquet pickers).

#include <vector>

#include "common/ButtonGuard.h"
#include "engine/Geometry.h"
#include "store/ModelSprite.h"
#include "store/_PreDefine.h"

// Tags of the selection frames, by row: first (dress, top, earring, shoes, tiara, eyes,
// hair...), second (upper wear, necklace, socks, veil, eyebrows...), third (lower wear,
// bracelet, lips).
constexpr int kFrameTagFirstRow = 9830;
constexpr int kFrameTagSecondRow = 9873;
constexpr int kFrameTagThirdRow = 38427;

// Thumbnail depth on the picker; frames go above them.
constexpr int kThumbnailZ = 4;
constexpr int kFrameZ = 10;
constexpr int kPurchasePopupZ = 1000;

// What a tap on an owned item does (see above).
enum class TapRule { Wear, HandStick };

struct PickerRowSpec {
    // The model-layer slot the row's items are worn in.
    ModelSprite slot = ModelSprite::Dress;
    // The catalog run the row shows.
    ThemeType runTheme = ThemeType::Dress;
    ItemSlot runSlot = ItemSlot::Dress;
    // Items offered: the run's length, or fewer (the bag picker offers 10 of 11).
    int itemCount = 0;
    int perPage = 6;
    // Layout table of the row's thumbnails, by column on the page (0 .. perPage - 1).
    engine::Vec2 (*thumbnailPosition)(int column) = nullptr;
    // Where the previous and next arrows stand (their greyed twins stand on them).
    engine::Vec2 previousArrow;
    engine::Vec2 nextArrow;
    int arrowZ = 0;
    int frameTag = kFrameTagFirstRow;
    // selectLine type: 1 the large frame, 2 the small one.
    int frameType = 1;
    // Which frame the purchase popup moves after a purchase (0..5).
    int purchaseHighlight = 0;
};

struct PickerSpec {
    // The picker's class name, for the log.
    const char* name = "PickerLayer";
    // The picker layer's tag, or engine::kNodeTagInvalid for pickers without one.
    int tag = -1;
    // The room whose model layer the picker dresses (its root-layer tag).
    int roomTag = 0;
    // The dress-room tab the picker listens on; -1 for pickers outside the dress room.
    int tab = -1;
    // The purchase popup's requester kind.
    int purchaseKind = 0;
    unsigned touchBlockers = kBlockedByModal;
    unsigned pageBlockers = kBlockedByModal | kBlockedByTutorial;
    bool touchesDuringTutorial = false;
    TapRule tapRule = TapRule::Wear;
    std::vector<PickerRowSpec> rows;
};

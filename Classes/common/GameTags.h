#pragma once

// The fixed numbers scenes and modal layers find each other by: tags on the running scene
// and the store's `currentRoom`. Saved games never hold them, but the host-facing log and
// the tutorial's lookups do, so they cannot change.

#include <cstdint>

// Tags of the scenes' root layers and of the modal layers on the running scene.
constexpr int kOfficeTag = 2229511;
constexpr int kMakeupRoomTag = 2229513;
constexpr int kHairRoomTag = 10002341;
constexpr int kDressRoomTag = 100000;
constexpr int kFashionShowTag = 94824;
constexpr int kPopupLayerTag = 10002342;
constexpr int kRewardLayerTag = 12837142;
constexpr int kTutorialLayerTag = 100002;
constexpr int kPurchasePopupTag = 918241;
// A scene's model layer, under the scene's root layer.
constexpr int kModelLayerTag = 1000000;
// The pickers, under their rooms. The glasses, bag and bouquet pickers carry no tag.
constexpr int kDressPickerTag = 111110;
constexpr int kJewelPickerTag = 111111;
constexpr int kHairPickerTag = 111112;
constexpr int kMaskPickerTag = 111113;
constexpr int kShoesPickerTag = 111114;
constexpr int kCrownPickerTag = 111118;
constexpr int kMakeupPickerTag = 222951;
// The makeup stick the makeup room hands out, under the makeup room.
constexpr int kMakeupStickTag = 31231;

// Values of the store's `currentRoom`: which scene is showing.
enum RoomId : int32_t {
    kRoomOffice = 0,
    kRoomMakeup = 1,
    kRoomHair = 2,
    kRoomDress = 3,
    kRoomFashionShow = 4,
    kRoomCamera = 5,
    kRoomPhotoFrames = 6,
};

// The root-layer tag of a room that has one (office to fashion show), else 0.
[[nodiscard]] constexpr int roomTag(int32_t room) {
    switch (room) {
    case kRoomOffice: return kOfficeTag;
    case kRoomMakeup: return kMakeupRoomTag;
    case kRoomHair: return kHairRoomTag;
    case kRoomDress: return kDressRoomTag;
    case kRoomFashionShow: return kFashionShowTag;
    default: return 0;
    }
}

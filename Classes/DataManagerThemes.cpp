// Opening an item theme: every item of it becomes owned.

#include "DataManager.h"

// The pickers that show ownership live in the hair and dress rooms; a build without those
// rooms has no picker to refresh.
#if __has_include("HairRoom.h")
#include "HairRoom.h"
#define GLAMDRIFT_THEMES_REFRESH_HAIR_PICKER 1
#endif
#if __has_include("DressRoom.h")
#include "DressRoom.h"
#define GLAMDRIFT_THEMES_REFRESH_DRESS_PICKER 1
#endif

namespace {

// The hair room's picker layer.
constexpr int kHairPickerTag = 111112;

// A picker on screen drew its price tags when it was built, so it is built again to show
// the newly owned items.
void rebuildShownPicker([[maybe_unused]] DataManager& dm) {
#ifdef GLAMDRIFT_THEMES_REFRESH_HAIR_PICKER
    if (dm.currentRoom == 2) {
        if (HairRoom* room = dm.getHairRoom()) {
            room->removeChildByTag(kHairPickerTag, true);
            room->setHairLayer();
        }
    }
#endif
#ifdef GLAMDRIFT_THEMES_REFRESH_DRESS_PICKER
    if (dm.currentRoom == 3) {
        if (DressRoom* room = dm.getDressRoom()) room->setLayer();
    }
#endif
}

} // namespace

void DataManager::openTheme(ThemeType theme) {
    const auto t = static_cast<int32_t>(theme);
    if (t < 0 || t >= kWearableThemeCount) return;
    for (ItemRecord& it : items) {
        if (it.theme == t && it.state != kItemOwned) it.state = kItemOwned;
    }
    if (t == currentTheme) rebuildShownPicker(*this);
    themeOpen[t] = 1;
    saveAppData();
    saveAppData2();
}

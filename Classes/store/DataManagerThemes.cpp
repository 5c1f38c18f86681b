// Opening an item theme: every item of it becomes owned.

#include "store/DataManager.h"

#include "common/Room.h"

void DataManager::openTheme(ThemeType theme) {
    const auto t = static_cast<int32_t>(theme);
    if (t < 0 || t >= kWearableThemeCount) return;
    for (ItemRecord& it : items) {
        if (it.theme == t && it.state != kItemOwned) it.state = kItemOwned;
    }
    // A picker on screen drew its price tags when it was built, so it is built again to show
    // the newly owned items.
    if (t == currentTheme) {
        if (Room* room = runningRoom()) room->rebuildPicker();
    }
    themeOpen[t] = 1;
    saveAppData();
    saveAppData2();
}

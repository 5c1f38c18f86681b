// Opening an item theme: every item of it becomes owned.

#include "DataManager.h"

void DataManager::openTheme(ThemeType theme) {
    const auto t = static_cast<int32_t>(theme);
    if (t < 0 || t >= kWearableThemeCount) return;
    for (ItemRecord& it : items) {
        if (it.theme == t && it.state != kItemOwned) it.state = kItemOwned;
    }
    themeOpen[t] = 1;
    saveAppData();
    saveAppData2();
}

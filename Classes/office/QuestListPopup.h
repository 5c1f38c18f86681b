#pragma once

// The quest list (popup kind 1): one bar per quest with its picture, the model's portrait,
// the task, its reward and a go button (or the mark of a cleared quest). The go button leads
// on to the show popup, the model scout, the photo frames or a notice that the current model
// is not the quest's model.

#include "engine/Ref.h"
#include "engine/Sprite.h"

class PopupLayer;

// The guest mask the upper-body portraits are cut with.
constexpr const char* kGuestMask = "guestmask.png";

class QuestListPopup {
public:
    // Quests listed: those before the first empty record.
    [[nodiscard]] static int questCount();
    // Where bar `i` of `count` stands in the list's content, for bars `barHeight` high.
    [[nodiscard]] static float barY(int i, int count, float barHeight);

    static void build(PopupLayer& popup);
    static void goButton(PopupLayer& popup, int index);
    static void modelAccessError(PopupLayer& popup);
    [[nodiscard]] static engine::RefPtr<engine::Sprite> createModelUpperBody(int model, int variant);
    static void rewardNumberSetting(int coins, int experience, engine::Node* box);
};

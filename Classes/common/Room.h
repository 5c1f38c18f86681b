#pragma once

// What the layers opened over a scene (popups, the reward layer, the tutorial) and the
// store ask of the scene below them. The office, the three styling rooms and the fashion
// show implement it; they are found on the running scene by their tag, so a popup never
// needs to know which room it is over. The contract depends on nothing of the game, so the
// store can reach the running room through it.

#include "engine/Director.h"
#include "engine/Scene.h"

class TopBar;

class Room {
public:
    // The room's counters, level bar and sound button.
    [[nodiscard]] virtual TopBar& statusBar() = 0;

    // Coin count-up after a reward was booked.
    virtual void NumberSchedule() = 0;
    // Level bar after an experience gain; on a level-up it calls levelUpEffect.
    virtual void levelVarEvent() = 0;
    // The level-up popup over this room, and the new level in the badge.
    virtual void levelUpEffect() = 0;
    // A popup over the room closed (or opened): its sound button takes touches again (or not).
    virtual void soundMenuEnabled(bool enabled) = 0;
    // The room's picker shows a theme's ownership as drawn when it was built; after the
    // theme opened (or the theme changed) it is built again. Rooms without one ignore it.
    virtual void rebuildPicker() {}
    // The current model changed under the room (a model chosen in a popup): its model layer
    // is built again. Rooms that show no model ignore it.
    virtual void createModel() {}

protected:
    Room() = default;
    ~Room() = default;
};

// The room whose root layer carries `tag` on the running scene, or null.
[[nodiscard]] inline Room* roomWithTag(int tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || tag == 0) return nullptr;
    return dynamic_cast<Room*>(scene->getChildByTag(tag));
}

// The room the store's `currentRoom` names, when it is the one showing; else null. The
// store defines it, as the store keeps `currentRoom`.
[[nodiscard]] Room* runningRoom();

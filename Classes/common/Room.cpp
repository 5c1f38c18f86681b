/*
 * Passes a room's counter, level and sound requests to its status bar, and finds the running room
 * by tag.
 */
#include "common/Room.h"

#include "common/GameTags.h"
#include "common/TopBar.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "store/DataManager.h"

void Room::NumberSchedule() { statusBar().NumberSchedule(); }

void Room::levelVarEvent() {
    statusBar().levelVarEvent([this] { levelUpEffect(); });
}

void Room::soundMenuEnabled(bool enabled) { statusBar().setSoundMenuEnabled(enabled); }

Room* roomWithTag(int tag) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Rooms without a root-layer tag arrive as 0: currentRoom 5 (camera) gives null here.
    if (!scene || tag == 0) return nullptr;
    return dynamic_cast<Room*>(scene->getChildByTag(tag));
}

Room* runningRoom() { return roomWithTag(roomTag(DataManager::getInstance()->currentRoom)); }

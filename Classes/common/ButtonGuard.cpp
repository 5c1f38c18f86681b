/*
 * Checks a handler's flags against the store's modal states and puts sound effects behind the
 * store's effects switch.
 */
#include "common/ButtonGuard.h"

#include "engine/AudioEngine.h"
#include "store/DataManager.h"

bool modalBlocked(unsigned flags) {
    const DataManager* dm = DataManager::getInstance();
    // A state blocks only when the caller named its flag, so flags of 0 never block.
    return ((flags & kBlockedByPopup) && dm->popupOpen) || ((flags & kBlockedByPurchase) && dm->purchasePopupOpen) ||
           ((flags & kBlockedByReward) && dm->rewardOpen) || ((flags & kBlockedByNumberGate) && dm->numberGateOpen) ||
           ((flags & kBlockedByTutorial) && dm->tutorialActive) || ((flags & kBlockedByLevelUp) && dm->levelUpShown);
}

bool buttonPressed(unsigned flags) {
    // Returning before the click keeps a blocked press silent.
    if (modalBlocked(flags)) return false;
    playButtonSound();
    return true;
}

void playEffect(const char* name) {
    if (DataManager::getInstance()->effectsOn) engine::AudioEngine::getInstance()->playEffect(name);
}

void playButtonSound() { playEffect("button_2.ogg"); }

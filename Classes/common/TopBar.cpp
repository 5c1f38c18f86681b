/*
 * Places the status parts on a host layer and brings them in line with DataManager's balances and
 * level. build comes first, as it sets the host and the node pointers the other methods use; a
 * part whose image fails stays null and is passed over. A count-up runs as a keyed schedule on the
 * host, which calls countNumber until the balance is reached. The level bar instead runs actions
 * on its own node, started when the store has a pending change.
 */
#include "common/TopBar.h"

#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "store/DataManager.h"

#include <vector>

using namespace engine;

namespace {
constexpr const char* kCountKey = "countNumber";
}

void TopBar::build(Layer* host, const Layout& layout, std::function<void(Ref*)> onSound) {
    m_host = host;
    m_layout = layout;
    DataManager* dm = DataManager::getInstance();
    const float W = Director::getInstance()->getWinSize().width;

    if (RefPtr<Sprite> button = Sprite::create("button_level.png")) {
        button->setPosition(W / 10 + 10, layout.barY + layout.levelDy);
        levelButton = button.get();
        host->addChild(button, layout.levelZ);
        if (RefPtr<Sprite> fill = Sprite::create("button_level_bar.png")) {
            if (RefPtr<ProgressTimer> bar = ProgressTimer::create(fill)) {
                bar->setType(ProgressTimerType::Bar);
                // Midpoint x 0 with change along x alone makes the bar fill from left to right at
                // full height.
                bar->setMidpoint({0, 0});
                bar->setBarChangeRate({1, 0});
                bar->setPosition(73.5f, 15.5f);
                bar->setPercentage(100);
                levelBar = bar.get();
                button->addChild(bar, 2);
            }
        }
    }
    if (RefPtr<Sprite> dia = Sprite::create("button_dia.png")) {
        dia->setPosition(W / 2 + 17, layout.barY + layout.counterDy);
        diamondCounter = dia.get();
        host->addChild(dia, layout.diamondZ);
    }
    if (RefPtr<Sprite> coin = Sprite::create("button_bgcoin.png")) {
        coin->setPosition(W / 3, layout.barY + layout.counterDy);
        coinCounter = coin.get();
        host->addChild(coin, layout.coinZ);
    }
    if (onSound) {
        if (RefPtr<MenuItemImage> sound = MenuItemImage::create("sound_up.png", "sound_down.png", std::move(onSound))) {
            sound->setPosition(W - 20, layout.barY + layout.counterDy);
            if (RefPtr<Menu> menu = Menu::create({sound})) {
                menu->setPosition(0, 0);
                soundMenu = menu.get();
                host->addChild(menu, layout.soundZ);
            }
        }
    }

    NumberSetting(dm->diamonds, diamondCounter);
    NumberSetting(dm->coins, coinCounter);
    LevelNumberSetting(dm->fameLevel, levelButton);
    // From and to are equal, so the bar goes from its initial 100 to the stored percentage without
    // a visible fill.
    if (levelBar) levelBar->runAction(setLevelBar(dm->levelPercent, dm->levelPercent));
}

void TopBar::NumberSchedule(std::function<void()> onDone) {
    if (!m_host) return;
    countTicks = 0;
    m_onCounted = std::move(onDone);
    // The lambda holds this object's address, so the TopBar must outlive the schedule on its host.
    m_host->schedule([this](float) { countNumber(); }, kCountKey, 0.05f, 35, 0.1f);
}

bool TopBar::isCounting() const { return m_host && m_host->isScheduled(kCountKey); }

void TopBar::countNumber() {
    DataManager* dm = DataManager::getInstance();
    // The first tick derives the start. With 500 coins after a gain of 25 it is 475, and the ticks
    // show 485, 495 and 500.
    if (countTicks == 0) countValue = dm->coins - dm->lastCoinGain;
    countValue += 10;
    // A gain that is not a multiple of 10 would step past the balance; land on it instead.
    if (countValue > dm->coins) countValue = dm->coins;
    NumberSetting(countValue, coinCounter);
    if (countValue == dm->coins) {
        countTicks = 0;
        // Unscheduled before the callback runs, so the count is already over when onDone is
        // called.
        if (m_host) m_host->unschedule(kCountKey);
        if (std::function<void()> done = std::move(m_onCounted)) done();
    }
    ++countTicks;
}

void TopBar::levelVarEvent(const std::function<void()>& levelUpEffect) {
    DataManager* dm = DataManager::getInstance();
    if (dm->levelBarPending && levelBar) {
        if (dm->levelUpPending) {
            // From 80 to a new level's 15 the bar runs 80 to 100, then the effect, the pause, and
            // 0 to 15. The effect thus comes 1.5 s after this call, and what it captures must
            // still exist then.
            std::vector<RefPtr<FiniteTimeAction>> steps{setLevelBar(dm->previousLevelPercent, 100),
                                                        CallFunc::create(levelUpEffect)};
            if (m_layout.levelUpPause > 0) steps.push_back(DelayTime::create(m_layout.levelUpPause));
            steps.push_back(setLevelBar(0, dm->levelPercent));
            levelBar->runAction(Sequence::create(steps));
        } else {
            levelBar->runAction(setLevelBar(dm->previousLevelPercent, dm->levelPercent));
        }
    }
    // Cleared even when there is no bar, so one gain is not played again by a later call.
    dm->levelBarPending = 0;
}

void TopBar::redrawLevel() { LevelNumberSetting(DataManager::getInstance()->fameLevel, levelButton); }

void TopBar::setSoundMenuEnabled(bool enabled) {
    if (soundMenu) soundMenu->setEnabled(enabled);
}

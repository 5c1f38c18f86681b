/*
 * Shows what a quest has won and, once OK is pressed, books it during a short flight of coins and
 * hearts. init copies the amounts from DataManager, and buttonTouch starts three timers, each with
 * its own step counter. The coin timer books the coins and the heart timer the experience, both on
 * step 9, so the two chains need not know of each other. The heart chain normally ends by removing
 * the layer; in the makeup room the coin chain does so earlier and changes the scene. While the
 * layer lives, `rewardOpen` stays set in the store, and the destructor clears it.
 */
#include "office/RewardLayer.h"

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "common/SpriteHelpers.h"
#include "common/TopBar.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr float kFirstStep = 0.2f;
constexpr float kStepEvery = 0.1f;
constexpr unsigned kSoundRepeats = 23;
// Repeats come on top of the first run, making eleven steps. ParticleEvent relies on this, since
// it tests for step 11.
constexpr unsigned kFlightRepeats = 10;
// The step on which the coins and the experience are booked.
constexpr int kBookingStep = 9;
constexpr int kFlightZ = 9;

Size winSize() { return Director::getInstance()->getWinSize(); }

} // namespace

RefPtr<RewardLayer> RewardLayer::create(int value, int questType) {
    return createAndInit<RewardLayer>(value, questType);
}

// The save here also covers the experience, for which ParticleEventHeart makes no save call of its
// own. Clearing the flag here frees the quest list's go buttons by whichever way the layer is
// removed.
RewardLayer::~RewardLayer() {
    DataManager* dm = DataManager::getInstance();
    dm->saveAppData();
    dm->rewardOpen = 0;
}

int RewardLayer::titleEntry(int type) {
    switch (static_cast<QuestType>(type)) {
    case QuestType::ModelHire: return 509;
    case QuestType::ModelSelection: return 510;
    case QuestType::FashionShow:
    case QuestType::ThemeShow: return 511;
    case QuestType::Makeup: return 512;
    case QuestType::PhotoShoot:
    case QuestType::SpecialPhotoShoot: return 513;
    case QuestType::ItemShow: return 514;
    case QuestType::FrameChange: return 515;
    default: return -1;
    }
}

bool RewardLayer::init(int, int type) {
    if (!Layer::init()) return false;
    DataManager* dm = DataManager::getInstance();
    questType = type;
    // Counting starts at 1, so the step numbers tested below are the first, second and so on.
    heartCount = coinStep = soundStep = 1;
    okPresses = 0;
    // The pending reward is used up as soon as its layer opens, not when OK is pressed.
    dm->pendingReward = -1;
    dm->pendingRewardQuestType = 0;

    if (RefPtr<ColorLayer> dim = ColorLayer::create(Color4B{0, 0, 0, 128})) {
        // The layer's origin is meant to stand at the window centre, so an unscaled dimmer would
        // cover just the upper right quarter of the screen. Scaled by three about its middle, it
        // reaches past all edges.
        dim->setScale(3);
        dimmer = dim.get();
        addChild(dim, 0);
    }
    dm->rewardOpen = 1;
    setTag(kRewardLayerTag);
    setTouchEnabled(true);

    RefPtr<Sprite> window = Sprite::create("pop_window_0.png");
    if (!window) return true;
    addChild(window, 1);
    const Size size = window->getContentSize();
    if (RefPtr<Sprite> exp = Sprite::create("pop_sub_exp.png")) {
        exp->setPosition(101.5f, 85.5f);
        window->addChild(exp, 10);
    }
    if (RefPtr<Sprite> coin = Sprite::create("pop_sub_coin.png")) {
        coin->setPosition(161, 85.5f);
        window->addChild(coin, 10);
    }
    auto text = [&](int entry, Vec2 at) {
        // titleEntry gives -1 for a type without a title; the line is then left out.
        if (entry < 0) return;
        if (RefPtr<Label> label = Label::create(stringType(entry), "Verdana", 14)) {
            label->setColor(Color3B::black());
            label->setPosition(at);
            window->addChild(label, 10);
        }
    };
    text(titleEntry(type), {size.width / 2, size.height / 2 + 40});
    text(517, {size.width / 2, size.height / 2});

    // Kept as members so that the amounts booked later are the ones shown now, even if the store's
    // values change in between.
    rewardCoins = dm->rewardCoins;
    rewardExperience = dm->rewardExperience;
    RewardNumberSetting(rewardCoins, rewardExperience, window);

    RefPtr<MenuItemImage> ok =
        MenuItemImage::create(stringType(618), stringType(619), [this](Ref* sender) { buttonTouch(sender); });
    if (ok) {
        ok->setTag(kRewardOkTag);
        ok->setPosition(size.width / 2, 32.5f);
        if (RefPtr<Menu> menu = Menu::create({ok.get()})) {
            menu->setPosition(0, 0);
            window->addChild(menu, 10);
        }
    }
    return true;
}

bool RewardLayer::onTouchBegan(Touch*) {
    // Nothing below hears a finger until the reward is taken.
    return true;
}

void RewardLayer::buttonTouch(Ref*) {
    // The first press reads 0 and passes, later ones read 1 or more. Without this a double press
    // could start the timers again and disturb the step count on which booking depends.
    if (okPresses++ > 0) return;
    playButtonSound();
    schedule([this](float) { ParticleSound(); }, "ParticleSound", kStepEvery, kSoundRepeats, kFirstStep);
    schedule([this](float) { ParticleEvent(); }, "ParticleEvent", kStepEvery, kFlightRepeats, kFirstStep);
    schedule([this](float) { ParticleEventHeart(); }, "ParticleEventHeart", kStepEvery, kFlightRepeats, kFirstStep);
}

void RewardLayer::ParticleSound() {
    // Silent for nine steps, so the sound sets in right after the coins are booked.
    if (soundStep > 9) playEffect("coincharge.ogg");
    ++soundStep;
}

void RewardLayer::ParticleEvent() {
    // On step 11 ReplaceScene may take the layer out of its parent, which can drop the last
    // reference; `keep` holds it until `coinStep` has been increased.
    RefPtr<RewardLayer> keep(this);
    DataManager* dm = DataManager::getInstance();
    const Size w = winSize();
    const int n = coinStep;
    Room* room = runningRoom();
    if (RefPtr<Sprite> coin = Sprite::create("pop_sub_coin.png")) {
        coin->setPosition(21.5f, 18);
        addChild(coin, kFlightZ);
        Vec2 target = coin->getPosition();
        if (room && room->statusBar().coinCounter) {
            const Vec2 counter = room->statusBar().coinCounter->getPosition();
            // Turns the counter's place into the layer's coordinates, whose origin is the window
            // centre. In a 480 x 320 window, a counter at (400, 300) gives (126, 141). Without a
            // room or counter the coin ends where it began.
            target = {counter.x - w.width / 2 - 34, counter.y - w.height / 2 + 1};
        }
        coin->runAction(Sequence::create(
            {BezierTo::create(1, BezierConfig{{0, 0}, {-100, 60}, target}), RemoveSelf::create(true)}));
    }
    if (n == kBookingStep) {
        // The gain, the new total and the save come before NumberSchedule, so the counter starts
        // from finished values.
        dm->lastCoinGain = rewardCoins;
        dm->coins += rewardCoins;
        dm->saveAppData();
        if (room) room->NumberSchedule();
    }
    if (n == 11) ReplaceScene();
    ++coinStep;
}

void RewardLayer::ParticleEventHeart() {
    RefPtr<RewardLayer> keep(this);
    DataManager* dm = DataManager::getInstance();
    const Size w = winSize();
    const int n = heartCount;
    Room* room = runningRoom();
    if (RefPtr<Sprite> heart = Sprite::create("pop_sub_heart.png")) {
        // The heart's path is relative, unlike the coin's: `by` is added to this starting point.
        heart->setPosition(-44, 17);
        addChild(heart, kFlightZ);
        Vec2 by;
        if (room && room->statusBar().levelButton) {
            const Vec2 badge = room->statusBar().levelButton->getPosition();
            by = {badge.x - w.width / 2 + 1, badge.y - w.height / 2 - 18};
        }
        heart->runAction(
            Sequence::create({BezierBy::create(1, BezierConfig{{0, 0}, {-200, 30}, by}), RemoveSelf::create(true)}));
    }
    if (n == kBookingStep) {
        dm->setLevel(float(rewardExperience));
        // Tested after setLevel, so that a level gained through this very reward can be noticed.
        if (dm->levelUpPending) dm->levelUpShown = 1;
        if (room) room->levelVarEvent();
    }
    if (n == 10) {
        // Step 10 comes at about 1.1 s, so the layer goes at about 2.1 s, when most hearts have
        // landed. `self` is needed because heartActionEnd is still called after the layer has left
        // its parent.
        runAction(Sequence::create({DelayTime::create(1), CallFunc::create([this] {
                                        RefPtr<RewardLayer> self(this);
                                        removeFromParent(true);
                                        heartActionEnd();
                                    })}));
    }
    ++heartCount;
}

void RewardLayer::ReplaceScene() {
    DataManager* dm = DataManager::getInstance();
    // Elsewhere this does nothing, and the heart chain closes the layer.
    if (dm->currentRoom != kRoomMakeup) return;
    RefPtr<RewardLayer> keep(this);
    dm->pendingReward = -1;
    // Removal with cleanup also stops the delayed call of the heart chain, so heartActionEnd is
    // not reached on this way.
    removeFromParent(true);
    SceneFactory::crossFadeTo(SceneId::HairRoom, 0.5f);
}

void RewardLayer::heartActionEnd() { DataManager::getInstance()->rewardAnimationDone = 1; }

Room* RewardLayer::getOfficeRoom() const { return roomWithTag(kOfficeTag); }
Room* RewardLayer::getMakeupRoom() const { return roomWithTag(kMakeupRoomTag); }
Room* RewardLayer::getHairRoom() const { return roomWithTag(kHairRoomTag); }
Room* RewardLayer::getDressRoom() const { return roomWithTag(kDressRoomTag); }
Room* RewardLayer::getFashionRoom() const { return roomWithTag(kFashionShowTag); }

/*
 * Builds the title screen once in init and then lets it run by itself: an endless action pulses
 * the start button, and a timer calls logoAction to swap the overlay on the logo. The sprite
 * fields are plain pointers into the node tree, and a picture that fails to load leaves its field
 * null. The start button leads on to the office, while the back key asks about quitting.
 */
#include "shell/MainScene.h"

#include "common/SceneHolding.h"

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/SpriteHelpers.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr const char* kLogoTimer = "logoAction";

} // namespace

RefPtr<Scene> MainScene::scene() { return sceneHolding<MainScene>(); }

RefPtr<MainScene> MainScene::create() { return createAndInit<MainScene>(); }

bool MainScene::init() {
    if (!Layer::init()) {
        return false;
    }
    DataManager* store = DataManager::getInstance();
    if (store->musicOn) {
        AudioEngine::getInstance()->playBackgroundMusic("title.mp3", true);
    }

    setKeypadEnabled(true);
    logoIndex = 1;
    logoOverlay = nullptr;

    Size win = Director::getInstance()->getWinSize();
    float w = win.width;
    float h = win.height;

    if (RefPtr<Sprite> sprite = Sprite::create("title_1_bg.png")) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(w / 2, h / 2);
        background = sprite.get();
        addChild(sprite.get(), 0);
    }
    // Order 2 keeps the bar over the logo and stars at 1 and under the button at 4.
    if (RefPtr<Sprite> bar = Sprite::create("title_1_bg_bar.png")) {
        bar->setAnchorPoint({0.5f, 0});
        bar->setPosition(w / 2, 0);
        addChild(bar.get(), 2);
    }
    // In a window 320 high the logo's centre is at 160 - 29.5 = 130.5 and the start button, 80
    // lower, at 50.5.
    float logoY = h / 2 - 29.5f;
    if (RefPtr<Sprite> sprite = Sprite::create("title_1_logo_0.png")) {
        sprite->setAnchorPoint({0.5f, 0.5f});
        sprite->setPosition(w / 2, logoY);
        logo = sprite.get();
        addChild(sprite.get(), 1);
    }

    RefPtr<MenuItemImage> start =
        MenuItemImage::create("title_1_start_up.png", "title_1_start_down.png", [this](Ref*) { startClicked(); });
    if (start) {
        start->setPosition(w / 2, logoY - 80);
        // One pulse takes 1.4 s. ScaleTo aims at absolute sizes, so endless repeats do not drift
        // out of the 0.95 to 1.0 range.
        start->runAction(
            RepeatForever::create(Sequence::create({ScaleTo::create(0.7f, 0.95f), ScaleTo::create(0.7f, 1.0f)})));
        RefPtr<Menu> menu = Menu::create({start.get()});
        menu->setPosition(0, 0);
        addChild(menu.get(), 4);
    }

    if (RefPtr<ParticleSystem> stars = ParticleTitle()) {
        addChild(stars.get(), 1);
    }

    schedule([this](float) { logoAction(); }, kLogoTimer, 0.5f, 10000, 0.01f);

    setTouchEnabled(true);
    return true;
}

void MainScene::logoAction() {
    char name[32];
    std::snprintf(name, sizeof name, "title_1_logo_%d.png", logoIndex);
    // The old overlay goes first, so the logo carries one at most. Removal can destroy the sprite,
    // hence the pointer is cleared at once.
    if (logoOverlay) {
        logoOverlay->removeFromParent(true);
        logoOverlay = nullptr;
    }
    // The overlay lives only as the logo's child: without the logo it is not made at all, so
    // logoOverlay never names a sprite nothing holds.
    if (logo) {
        if (RefPtr<Sprite> overlay = Sprite::create(name)) {
            overlay->setAnchorPoint({0, 0});
            overlay->setPosition(0, 0);
            logo->addChild(overlay.get(), 10);
            logoOverlay = overlay.get();
        }
    }
    // The index runs 1, 2, 1 and moves on even when no overlay was made, so a missing picture
    // costs one turn.
    logoIndex = logoIndex == 1 ? 2 : 1;
}

void MainScene::startClicked() {
    playButtonSound();
    SceneFactory::replace(SceneId::Office);
}

void MainScene::keyBackClicked() { askToQuit(); }

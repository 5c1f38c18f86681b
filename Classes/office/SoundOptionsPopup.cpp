/*
 * Builds the window with two switches, an OK button and a version label, and turns music or
 * effects on and off. A tap goes to the popup's event method; the toggles here flip the store's
 * flag, save it, swap the switch for one with the other image and then tell the audio engine. Each
 * switch's menu has its own tag, by which the old one is found for removal.
 */
#include "office/SoundOptionsPopup.h"

#include <string>

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

constexpr Vec2 kMusicSwitch{145, 120};
constexpr Vec2 kEffectsSwitch{145, 88.5f};

// A switch showing `on`, in a menu of its own on the window.
void addSwitch(PopupLayer& popup, bool on, int tag, int z) {
    // A tag other than the music one makes an effects switch. The flag is captured by value, as
    // the callback runs after this function has returned.
    const bool music = tag == kMusicSwitchTag;
    PopupLayer* target = &popup;
    const char* image = on ? "sound_option_on.png" : "sound_option_off.png";
    RefPtr<MenuItemImage> item = MenuItemImage::create(image, image, [target, music](Ref*) {
        if (music) {
            target->bgSoundEvent();
        } else {
            target->effectSoundEvent();
        }
    });
    if (!item) return;
    item->setPosition(music ? kMusicSwitch : kEffectsSwitch);
    if (RefPtr<Menu> menu = Menu::create({item.get()})) {
        menu->setPosition(0, 0);
        popup.window->addChild(menu, z, tag);
    }
}

void replaceSwitch(PopupLayer& popup, bool on, int tag) {
    if (!popup.window) return;
    // The old menu goes first because its successor takes the same tag; the new one is added at z
    // 1000 instead of the 1 used by build().
    popup.window->removeChildByTag(tag, true);
    addSwitch(popup, on, tag, 1000);
}

} // namespace

void SoundOptionsPopup::build(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    Sprite* window = popup.makeWindow("sound_option_bg.png");
    if (!window) return;
    addSwitch(popup, dm->musicOn != 0, kMusicSwitchTag, 1);
    addSwitch(popup, dm->effectsOn != 0, kEffectsSwitchTag, 1);

    // The OK button joins the close button, moved to the corner of this larger window.
    popup.moveCloseToCorner();
    if (popup.closeMenu) {
        // It carries the close button's tag, so both look the same to a handler that goes by tag.
        if (RefPtr<MenuItemImage> ok = popup.textButton(618, 619, kPopupCloseTag, {119.5f, 47})) {
            popup.closeMenu->addChild(ok);
        }
    }

    const std::string version = "ver." + getAppVersion();
    if (RefPtr<Label> label = Label::create(version, "Verdana", 10)) {
        label->setAnchorPoint({0, 0});
        label->setPosition(15, 15);
        label->setColor(Color3B{89, 20, 166});
        window->addChild(label, 1);
    }
}

void SoundOptionsPopup::toggleEffects(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    playButtonSound();
    dm->effectsOn = dm->effectsOn ? 0 : 1;
    dm->saveAppData();
    replaceSwitch(popup, dm->effectsOn != 0, kEffectsSwitchTag);
    AudioEngine* audio = AudioEngine::getInstance();
    if (dm->effectsOn) {
        audio->resumeAllEffects();
    } else {
        audio->pauseAllEffects();
    }
}

void SoundOptionsPopup::toggleMusic(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    playButtonSound();
    dm->musicOn = dm->musicOn ? 0 : 1;
    dm->saveAppData();
    replaceSwitch(popup, dm->musicOn != 0, kMusicSwitchTag);
    AudioEngine* audio = AudioEngine::getInstance();
    if (dm->musicOn) {
        // Turning music on starts a track instead of resuming one, since the room decides which:
        // main.mp3 in the office, dressroom.mp3 elsewhere.
        audio->playBackgroundMusic(dm->currentRoom == kRoomOffice ? "main.mp3" : "dressroom.mp3", true);
    } else {
        audio->pauseBackgroundMusic();
    }
}

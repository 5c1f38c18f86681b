/*
 * Plays the level-up sequence on a PopupLayer: a congratulation text, then the silhouette and
 * portrait of a newly unlocked model, then a notice with an OK button. The functions keep their
 * state in the popup passed to them, and timed actions call back into that popup to start the next
 * stage. A level that unlocks no model closes the popup in place of the second stage. The order
 * matters, because the later stages read the container and model number that modelAppearaceEffect
 * stores.
 */
#include "office/LevelUpPopup.h"

#include <string>

#include "common/ButtonGuard.h"
#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "office/PopupLayer.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

// Pairs a fame level with the model it opens; the numbers also select the portrait image.
struct Unlock {
    int level;
    int model;
};
// Model 19 is never offered, so no level opens her.
constexpr Unlock kUnlocks[] = {{2, 1},   {3, 2},   {4, 3},   {5, 4},   {6, 5},   {8, 6},   {9, 7},   {12, 8},
                               {13, 9},  {15, 10}, {17, 11}, {19, 12}, {22, 13}, {24, 14}, {27, 15}, {29, 16},
                               {33, 17}, {36, 18}, {40, 20}, {43, 21}, {47, 22}, {50, 23}};

const Color3B kSilhouette{94, 164, 235};

std::string portraitName(int model) { return "pop_model_sub_" + std::to_string(model) + ".png"; }

} // namespace

// Matches the exact level, not the highest one reached: level 8 gives model 6, while level 7 has
// no entry and gives -1. Model 0 is not in the table, and -1 is the value callers test for.
int LevelUpPopup::unlockedModelAt(int level) {
    for (const Unlock& u : kUnlocks) {
        if (u.level == level) return u.model;
    }
    return -1;
}

// Marks the level-up as shown before any image is loaded, so the flag is set even if the function
// returns early.
void LevelUpPopup::build(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    playEffect("levelup.ogg");
    dm->levelUpShown = 1;

    RefPtr<Sprite> content = Sprite::create("minirect.png");
    if (!content) return;
    content->setPosition(popup.centre());
    popup.levelUpContent = content.get();
    popup.addChild(content, 2);
    if (RefPtr<ParticleSystem> sparkles = ParticleSystem::create("level.plist")) {
        sparkles->setPosition(0, 0);
        content->addChild(sparkles, 1);
    }
    RefPtr<Sprite> text = Sprite::create("levelup_text.png");
    if (!text) return;
    const Size box = content->getContentSize();
    // A child's position is measured from its parent's lower left corner, so half the content size
    // centres the text.
    text->setPosition(box.width / 2, box.height / 2);
    text->setOpacity(0);
    text->setScale(0.1f);
    content->addChild(text, 3);
    PopupLayer* target = &popup;
    // Fade and growth run side by side for 1 second and the text then rests for 1.5, which places
    // the next stage 2.5 seconds after the start. The callback holds a plain pointer, so the popup
    // must still exist when it runs.
    text->runAction(
        Sequence::create({Spawn::create({FadeIn::create(1), ScaleTo::create(1, 1.0f)}), DelayTime::create(1.5f),
                          RemoveSelf::create(true), CallFunc::create([target] { target->modelAppearaceEffect(); })}));
}

void LevelUpPopup::modelAppearaceEffect(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    const int model = unlockedModelAt(dm->fameLevel);
    if (model < 0) {
        popup.closePopup();
        return;
    }
    playEffect("modelunlock.ogg");
    // A fade of zero length hides the content at once and keeps the node in place.
    if (popup.levelUpContent) popup.levelUpContent->runAction(FadeOut::create(0));

    RefPtr<Sprite> container = Sprite::create("minirect.png");
    if (!container) return;
    container->setPosition(popup.centre());
    popup.unlockContainer = container.get();
    popup.addChild(container, 2);
    // Kept for callBackModel, which runs later and needs the same model for its portrait.
    popup.unlockedModel = model;

    if (RefPtr<Sprite> rays = Sprite::create("effect_00.png")) {
        rays->setOpacity(0);
        popup.rays = rays.get();
        container->addChild(rays, 0, kRaysTag);
        PopupLayer* target = &popup;
        // The three actions run in parallel on the rays. They wait half a second and fade in, turn
        // 10 degrees per half second (a full turn in 18 seconds), and time the next stages: the
        // portrait at 2 seconds and the notice at 4. Those stages are scheduled on this node, so
        // removing the rays early would cancel them.
        rays->runAction(Sequence::create({DelayTime::create(0.5f), FadeIn::create(0.5f)}));
        rays->runAction(RepeatForever::create(RotateBy::create(0.5f, 10)));
        rays->runAction(
            Sequence::create({DelayTime::create(2), CallFunc::create([target] { target->callBackModel(); }),
                              DelayTime::create(2), CallFunc::create([target] { target->levelUpModelOpenEffect(); })}));
    }
    if (RefPtr<Sprite> portrait = Sprite::create(portraitName(model))) {
        if (RefPtr<Sprite> silhouette = changeSpriteColor(portrait, kSilhouette)) {
            silhouette->setScale(1.2f);
            silhouette->setOpacity(0);
            container->addChild(silhouette, 1001, kUnlockSilhouetteTag);
            silhouette->runAction(FadeIn::create(0.5f));
        }
    }
}

// Fades the real portrait in over the silhouette. Scale and depth repeat the silhouette's values
// so the two line up; change them together.
void LevelUpPopup::callBackModel(PopupLayer& popup) {
    if (!popup.unlockContainer) return;
    RefPtr<Sprite> portrait = Sprite::create(portraitName(popup.unlockedModel));
    if (!portrait) return;
    portrait->setScale(1.2f);
    portrait->setOpacity(0);
    popup.unlockContainer->addChild(portrait, 1001, kUnlockPortraitTag);
    portrait->runAction(FadeIn::create(0.2f));
}

void LevelUpPopup::levelUpModelOpenEffect(PopupLayer& popup) {
    if (Sprite* container = popup.unlockContainer) {
        // The parts are faded one by one by tag; a part whose image never loaded is not found and
        // is skipped.
        for (int tag : {kUnlockPortraitTag, kRaysTag, kUnlockSilhouetteTag}) {
            if (Node* part = container->getChildByTag(tag)) part->runAction(FadeOut::create(1));
        }
    }
    RefPtr<Sprite> notice = Sprite::create("pop_window_0.png");
    if (!notice) return;
    const Size size = notice->getContentSize();
    // Depth 10 on the popup puts the notice above the unlock container, which was added at 2.
    notice->setPosition(popup.centre());
    if (RefPtr<Label> text = Label::create(stringType(519), "Verdana", 14, Size{}, TextAlignment::Center)) {
        text->setColor(Color3B::black());
        text->setPosition(size.width / 2, size.height / 2 + 18);
        notice->addChild(text, 10);
    }
    PopupLayer* target = &popup;
    RefPtr<MenuItemImage> ok =
        MenuItemImage::create(stringType(618), stringType(619), [target](Ref*) { target->closePopup(); });
    if (ok) {
        ok->setPosition(size.width / 2, 32);
        ok->setTag(kPopupOkTag);
        if (RefPtr<Menu> menu = Menu::create({ok.get()})) {
            // With the menu at the notice's origin, the button's position is measured in the
            // notice's own coordinates.
            menu->setPosition(0, 0);
            notice->addChild(menu, 10);
        }
    }
    popup.addChild(notice, 10);
}

/*
 * Builds the hair styling room and handles its buttons. Setup adds the panel, the model, the hair
 * picker and the buttons in turn, with the top bar last. Next leads on to the dress room once hair
 * is worn; back returns to the makeup room. The model and picker pointers are raw and rely on the
 * child list to keep their nodes alive, so the code that removes such a node also clears its
 * pointer.
 */
#include "makeup/HairRoom.h"

#include <vector>

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/Destination.h"
#include "common/GameTags.h"
#include "common/RoomButtons.h"
#include "common/SceneHolding.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "pickers/HairLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr const char* kWho = "HairRoom";
constexpr int kModelZ = 2;
constexpr int kPickerZ = 3;
constexpr int kButtonMenuZ = 10;
constexpr int kThemeMenuZ = 9999;
constexpr int kNoticeZ = 100;
constexpr int kThemePopupZ = 88737;
constexpr int kSoundPopupZ = 1000;
constexpr int kLevelUpZ = 10;

Size winSize() { return Director::getInstance()->getWinSize(); }

} // namespace

RefPtr<Scene> HairRoom::scene() { return sceneHolding<HairRoom>(); }

RefPtr<HairRoom> HairRoom::create() { return createAndInit<HairRoom>(); }

HairRoom::~HairRoom() { releaseArt(*this); }

bool HairRoom::initWithHairRoom() {
    if (!Layer::init()) return false;
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    setKeypadEnabled(true);
    if (dm->tutorialActive) notBuiltYet(kWho, layerDestination(kTutorialLayerTag, "tutorial layer (stage 3)"));
    dm->currentRoom = kRoomHair;
    setTag(kHairRoomTag);

    const float topY = addRoomBackdrop(this, 1);
    if (RefPtr<Sprite> panel = Sprite::create("makeup_bg.png")) {
        panel->setPosition(W / 2 + 93, H / 2 - 18);
        background = panel.get();
        addChild(panel, 1);
    }

    if (RefPtr<ModelLayer> model = ModelLayer::create()) {
        modelLayer = model.get();
        addChild(model, kModelZ);
        // The layer stays at the origin; her root is placed, at full size.
        if (Sprite* root = model->getRoot()) root->setPosition(W / 2 - 270, H / 2 - 700);
    }
    setHairLayer();
    // Has to follow the panel, because the buttons are built on `background`, which is null until
    // then.
    buildButtons();

    TopBar::Layout layout{topY};
    layout.levelZ = 2;
    bar.build(this, layout, [this](Ref* sender) { soundMute(sender); });
    return true;
}

void HairRoom::buildButtons() {
    RoomButtonsLayout layout;
    layout.forwardEntry = 616;
    layout.forward = {234, 36.5f};
    layout.back = {156.5f, 36.5f};
    // In a fitting the theme button takes the usual place of back at x 156.5, so back moves left
    // to 80.5.
    layout.fittingBack = {80.5f, 36.5f};
    layout.theme = {156.5f, 36.5f};
    layout.menuZ = kButtonMenuZ;
    layout.themeZ = kThemeMenuZ;
    const RoomButtons made = buildRoomButtons(
        background, layout, [this](Ref* sender) { nextTouched(sender); },
        [this](Ref* sender) { backButtonClicked(sender); }, [this](Ref* sender) { ThemeSelect(sender); });
    buttonMenu = made.buttonMenu;
    themeMenu = made.themeMenu;
}

void HairRoom::setHairLayer() {
    if (RefPtr<HairLayer> picker = HairLayer::create()) {
        hairLayer = picker.get();
        addChild(picker, kPickerZ);
    }
}

void HairRoom::rebuildPicker() {
    if (hairLayer) {
        hairLayer->removeFromParent(true);
        // Cleared before the new picker is made: if HairLayer::create() gives nothing, the pointer
        // stays null instead of pointing at the removed layer.
        hairLayer = nullptr;
    }
    setHairLayer();
}

void HairRoom::nextTouched(Ref*) {
    DataManager* dm = DataManager::getInstance();
    // Once a press has gone through, further taps during the half-second fade are ignored. The
    // count rises only after the hair check, so a refused press can be tried again.
    if (nextPressed > 0 || modalBlocked(kBlockedByModal)) return;
    // -1 means no hair is worn; a missing model is refused the same way.
    if (!modelLayer || modelLayer->lastWorn[int(ModelSprite::Hair)] == -1) {
        playEffect("alert.mp3");
        if (RefPtr<PopupLayer> notice = PopupLayer::create(15)) addChild(notice, kNoticeZ);
        return;
    }
    playButtonSound();
    // In a fitting the hair may come from another theme than the one last selected, so the theme
    // stored for the hair slot becomes current before the dress room opens.
    if (dm->fittingMode) dm->currentTheme = dm->slotTheme[ModelLayer::slotThemeIndex(ModelSprite::Hair)];
    ++nextPressed;
    // She goes ahead into the dress room: the fading hair room no longer shows her.
    if (modelLayer) {
        modelLayer->removeFromParent(true);
        modelLayer = nullptr;
    }
    SceneFactory::crossFadeTo(SceneId::DressRoom, 0.5f);
}

void HairRoom::backButtonClicked(Ref*) {
    if (!buttonPressed(kBlockedByModal)) return;
    DataManager* dm = DataManager::getInstance();
    // MakeupRoom::init() resets this flag and skips the model-select popup it would otherwise open
    // in a fitting, so it must be set before the scene changes.
    if (dm->fittingMode) dm->hairRoomVisited = 1;
    dm->itemInit();
    SceneFactory::crossFadeTo(SceneId::MakeupRoom, 0.5f);
}

void HairRoom::ThemeSelect(Ref*) {
    if (!buttonPressed(kBlockedByModal)) return;
    if (RefPtr<PopupLayer> themes = PopupLayer::create(4)) addChild(themes, kThemePopupZ);
}

void HairRoom::soundMute(Ref*) {
    if (modalBlocked(kBlockedByModal)) {
        bar.setSoundMenuEnabled(false);
        return;
    }
    playButtonSound();
    if (RefPtr<PopupLayer> sound = PopupLayer::create(22)) {
        // Starts 100 points up and slides down by 100 in half a second, ending at y 0.
        sound->setPosition(0, 100);
        addChild(sound, kSoundPopupZ);
        sound->runAction(MoveBy::create(0.5f, {0, -100}));
    }
}

void HairRoom::levelVarEvent() {
    bar.levelVarEvent([this] { levelUpEffect(); });
}

void HairRoom::levelUpEffect() {
    if (RefPtr<PopupLayer> levelUp = PopupLayer::create(13)) addChild(levelUp, kLevelUpZ);
    // Runs even when the popup could not be created, so the level display is still redrawn.
    bar.redrawLevel();
}

void HairRoom::keyBackClicked() { askToQuit(); }

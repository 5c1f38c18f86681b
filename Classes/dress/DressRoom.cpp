/*
 * Runs the room where the model is dressed: a strip of tabs taken from the current theme, one
 * picker for the chosen tab, and a model that zooms to suit it. A touch goes either to the zoom
 * button or to a tab; a new tab passes through selectTab, which moves the strip, and
 * setMaskqueradeSubMenu, which swaps the picker and sets the zoom. zoomed tells whether the model
 * is enlarged, feetZoom which of the two enlargements the tab wants. Tab slides and zooms switch
 * touches off as they start and on again as they end.
 */
#include "dress/DressRoom.h"

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/Destination.h"
#include "common/GameTags.h"
#include "common/RoomButtons.h"
#include "common/SceneHolding.h"
#include "dress/DressRoomPickers.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

constexpr const char* kWho = "DressRoom";

// The flags under which the room's touches and most of its buttons do nothing.
constexpr unsigned kRoomBlocked = kBlockedByNumberGate | kBlockedByModal | kBlockedByReward;

// Resting tabs share depth 1 with the panel and the model, the chosen tab and the zoom button
// share 3 with the panel's front, and the picker lies above them. Popups start at 10.
constexpr int kPickerZ = 5;
constexpr int kSelectedTabZ = 3;
constexpr int kTabZ = 1;
constexpr int kZoomButtonZ = 3;

// The model root's zoomed placements, in the model layer's space.
constexpr float kUpperZoomScale = 3.338276f;
constexpr float kFeetZoomScale = 2.0f;
constexpr float kZoomSeconds = 0.5f;
// The opacity of the garment that would hide the shoes during the feet zoom.
constexpr uint8_t kSeeThrough = 100;

Size winSize() { return Director::getInstance()->getWinSize(); }

// Moves the enlarged model further left on wider screens: -140 at width 480, about -253.7 at 568.
float zoomedX(float W) { return 480 - W - 140 * W / 480; }

} // namespace

RefPtr<Scene> DressRoom::scene() { return sceneHolding<DressRoom>(); }

RefPtr<DressRoom> DressRoom::create() { return createAndInit<DressRoom>(); }

// The zoom button that is off screen has no parent, so clearing its member is what lets it go
// before releaseArt runs.
DressRoom::~DressRoom() {
    tabs.clear();
    zoomInButton = nullptr;
    zoomOutButton = nullptr;
    releaseArt(*this);
}

bool DressRoom::init() {
    if (!Layer::init()) return false;
    return initWithDressRoom();
}

bool DressRoom::initWithDressRoom() {
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    if (dm->tutorialActive) notBuiltYet(kWho, layerDestination(kTutorialLayerTag, "tutorial layer (stage 4)"));
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(!dm->tutorialActive);
    setKeypadEnabled(true);
    // Must be set before bar.build, because LevelNumberSetting picks its digit tags by the current
    // room.
    dm->currentRoom = kRoomDress;
    setTag(kDressRoomTag);

    const float barY = addRoomBackdrop(this, 2, &topBar);
    if (RefPtr<Sprite> panel = Sprite::create("clothes_bg_0.png")) {
        panel->setPosition(W / 2 + 92.5f, H / 2 - 18);
        clothesPanel = panel.get();
        addChild(panel, 1);
    }
    if (RefPtr<Sprite> front = Sprite::create("clothes_bg_2.png")) {
        front->setPosition(W / 2 + 92.5f, H / 2 - 32.5f);
        panelFront = front.get();
        addChild(front, 3);
    }
    RoomButtonsLayout buttons;
    buttons.forwardEntry = 612;
    buttons.forward = {230, 36.5f};
    buttons.back = {142.5f, 36.5f};
    buttons.fittingBack = {66.5f, 36.5f};
    buttons.theme = {142.5f, 36.5f};
    const RoomButtons made = buildRoomButtons(
        panelFront, buttons, [this](Ref*) { nextTouched(); }, [this](Ref*) { backButtonClicked(); },
        [this](Ref*) { ThemeSelect(); });
    buttonMenu = made.buttonMenu;
    themeMenu = made.themeMenu;

    // The model and the zoom buttons have to exist before setLayer, which opens the first tab and
    // may at once zoom the model and swap the buttons.
    if (RefPtr<ModelLayer> layer = ModelLayer::create()) {
        layer->setScale(0.29f);
        layer->setPosition(W / 2 - 209.5f, H / 2 - 120.5f);
        modelLayer = layer.get();
        addChild(layer, 1);
    }

    buildZoomButtons(W, H);
    setLayer();

    bar.build(this, TopBar::Layout{barY}, [this](Ref* sender) { soundMute(sender); });
    return true;
}

// Both buttons take the same spot and are held by members, so the one not shown survives outside
// the tree.
void DressRoom::buildZoomButtons(float W, float H) {
    zoomInButton = Sprite::create("zoomin.png");
    zoomOutButton = Sprite::create("zoomout.png");
    for (Sprite* button : {zoomInButton.get(), zoomOutButton.get()}) {
        if (button) button->setPosition(W / 2 - 72, H / 2 + 108);
    }
    showZoomButton(false);
}

// An index outside the theme's table falls back to the dress picker, so a theme with no tabs still
// opens one.
DressTabPicker DressRoom::tabPicker(int tab) const {
    const std::span<const DressTab> themeTabs = dressTabs(DataManager::getInstance()->currentTheme);
    if (tab < 0 || tab >= static_cast<int>(themeTabs.size())) return DressTabPicker::Dress;
    return themeTabs[tab].picker;
}

// Rebuilds the strip for the current theme and opens its first tab. Garments are made opaque
// first, since the feet tab of the previous theme may have faded one.
void DressRoom::setLayer() {
    for (const RefPtr<Sprite>& tab : tabs) tab->removeFromParent(true);
    tabs.clear();
    // A tab cut off in its rise never hands the touches back: the new tabs do.
    touchedStateFalse();
    restoreGarments();

    const std::span<const DressTab> themeTabs = dressTabs(DataManager::getInstance()->currentTheme);
    for (int i = 0; i < static_cast<int>(themeTabs.size()); ++i) {
        RefPtr<Sprite> tab = Sprite::create(themeTabs[i].image);
        if (!tab) continue;
        tab->setPosition(_PreDefine::SubMenuPosition(i));
        tab->setTag(i);
        addChild(tab, i == 0 ? kSelectedTabZ : kTabZ);
        tabs.push_back(tab);
    }
    selectedTab = 0;
    setMaskqueradeSubMenu(0);
}

void DressRoom::setMaskqueradeSubMenu(int tab) {
    if (modelLayer) modelLayer->dressRoomTab = tab;
    if (picker) {
        picker->removeFromParent(true);
        picker = nullptr;
    }
    const DressTabPicker kind = tabPicker(tab);
    switch (tabZoom(kind)) {
    case DressTabZoom::Whole:
        openPicker(kind);
        restoreGarments();
        // Tested with feetZoom as well, because the player may have zoomed out by button on a feet
        // tab, which leaves feetZoom set.
        if (zoomed || feetZoom) {
            feetZoom = false;
            zoomOut();
        }
        break;
    case DressTabZoom::Upper:
        openPicker(kind);
        restoreGarments();
        // Coming from the feet, the model is enlarged at the wrong place: clearing zoomed makes
        // zoomIn run, and clearing feetZoom keeps it from turning back to the feet. Between two
        // upper tabs nothing moves.
        if (feetZoom) {
            zoomed = false;
            feetZoom = false;
        }
        if (!zoomed) zoomIn();
        break;
    case DressTabZoom::Feet: {
        feetZoom = true;
        const int theme = DataManager::getInstance()->currentTheme;
        // Themes 0 and 4 dress the model in one piece, so the dress covers the shoes; in the
        // others it is the lower garment.
        const ModelSprite hiding = (theme == 0 || theme == 4) ? ModelSprite::Dress : ModelSprite::Downclo;
        if (modelLayer) {
            if (Sprite* garment = modelLayer->getSlot(hiding)) garment->setOpacity(kSeeThrough);
        }
        openPicker(kind);
        feetZoomIn();
        break;
    }
    }
}

void DressRoom::openPicker(DressTabPicker kind) {
    if (RefPtr<Layer> layer = createDressTabPicker(kind)) {
        picker = layer.get();
        addChild(layer, kPickerZ);
    }
}

// Resets both slots, as the theme decides which of them the feet tab fades.
void DressRoom::restoreGarments() {
    if (!modelLayer) return;
    for (ModelSprite slot : {ModelSprite::Dress, ModelSprite::Downclo}) {
        if (Sprite* garment = modelLayer->getSlot(slot)) garment->setOpacity(255);
    }
}

void DressRoom::runZoom(float scale, Vec2 position) {
    Sprite* root = modelLayer ? modelLayer->getRoot() : nullptr;
    if (!root) return;
    // A zoom replaces whatever zoom was still running on the model.
    root->stopAllActions();
    root->runAction(
        Sequence::create({CallFunc::create([this] { touchedStateTrue(); }),
                          Spawn::create({ScaleTo::create(kZoomSeconds, scale), MoveTo::create(kZoomSeconds, position)}),
                          CallFunc::create([this] { touchedStateFalse(); })}));
}

void DressRoom::zoomIn() {
    // zoomOut leaves feetZoom alone, so on a feet tab the zoom button leads back to the feet and
    // not to the upper body.
    if (feetZoom) {
        feetZoomIn();
        return;
    }
    const Size w = winSize();
    runZoom(kUpperZoomScale, {zoomedX(w.width), w.height / 2 - 2000});
    zoomed = true;
    showZoomButton(true);
}

void DressRoom::feetZoomIn() {
    const Size w = winSize();
    runZoom(kFeetZoomScale, {zoomedX(w.width), w.height / 2 - 100});
    zoomed = true;
    showZoomButton(true);
}

void DressRoom::zoomOut() {
    runZoom(1, {0, 0});
    zoomed = false;
    showZoomButton(false);
}

// Safe to repeat with the same argument: the parent checks keep a button from being added or
// removed twice.
void DressRoom::showZoomButton(bool enlarged) {
    Sprite* shown = enlarged ? zoomOutButton.get() : zoomInButton.get();
    Sprite* hidden = enlarged ? zoomInButton.get() : zoomOutButton.get();
    if (hidden && hidden->getParent()) hidden->removeFromParent(false);
    if (shown && !shown->getParent()) addChild(shown, kZoomButtonZ);
}

// Up 20 and back 10, so a tab ends 10 points higher than it started.
RefPtr<FiniteTimeAction> DressRoom::tabRise() {
    return Sequence::create(
        {EaseIn::create(MoveBy::create(0.2f, {0, 20}), 3), EaseIn::create(MoveBy::create(0.1f, {0, -10}), 1)});
}

void DressRoom::goCall_Tutorial(Node* node) {
    if (!node) return;
    reorderChild(node, kTabZ);
    // The reverse goes up 10 and down 20, taking back exactly the 10 points a rise adds.
    node->runAction(tabRise()->reverse());
}

// `tab` must be a valid index other than selectedTab; the same tab would get the lowering and the
// rise at once.
void DressRoom::selectTab(int tab) {
    touchedStateTrue();
    if (selectedTab >= 0 && selectedTab < tabCount()) goCall_Tutorial(tabs[selectedTab].get());
    Sprite* next = tabs[tab].get();
    reorderChild(next, kSelectedTabZ);
    selectedTab = tab;
    next->runAction(Sequence::create({tabRise(), CallFunc::create([this] { touchedStateFalse(); })}));
}

// During the tutorial both switches do nothing, so touches stay off as init left them.
void DressRoom::touchedStateTrue() {
    if (DataManager::getInstance()->tutorialActive) return;
    setTouchEnabled(false);
}

void DressRoom::touchedStateFalse() {
    if (DataManager::getInstance()->tutorialActive) return;
    setTouchEnabled(true);
}

void DressRoom::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() || modalBlocked(kRoomBlocked)) return;
    const Vec2 p = touches.front()->getLocation();

    // Tested before the tabs and ends the touch, so a press on the button cannot also choose a tab
    // under it.
    if (Sprite* button = shownZoomButton(); button && button->boundingBox().containsPoint(p)) {
        playButtonSound();
        if (button == zoomInButton.get()) {
            if (!zoomed) zoomIn();
        } else if (zoomed) {
            zoomOut();
        }
        return;
    }

    for (int i = 0; i < tabCount(); ++i) {
        const Rect box = tabs[i]->boundingBox();
        // Shifts the touch area up: a tab spanning y 0 to 60 answers from 40 to 80, leaving out
        // its lower part.
        const Rect area(box.origin.x, box.origin.y + 40, box.size.width, box.size.height - 20);
        if (!area.containsPoint(p)) continue;
        playButtonSound();
        // Pressing the open tab makes the sound but keeps its picker as it is.
        if (i != selectedTab) {
            selectTab(i);
            setMaskqueradeSubMenu(i);
        }
        return;
    }
}

// missingKind is written only when the result is false and is the popup kind to open. Without a
// model every slot counts as bare.
bool DressRoom::dressed(int& missingKind) const {
    const DataManager* dm = DataManager::getInstance();
    auto worn = [this](ModelSprite slot) { return modelLayer && modelLayer->lastWorn[int(slot)] != -1; };
    auto require = [&](ModelSprite slot, int kind) {
        if (worn(slot)) return true;
        missingKind = kind;
        return false;
    };
    const int theme = dm->currentTheme;
    if (theme == 0 || theme == 4) return require(ModelSprite::Dress, 16);
    // In a fitting a couture or wedding dress may be worn over the street theme: it is enough.
    if (dm->fittingMode && (dm->slotTheme[0] == 0 || dm->slotTheme[0] == 4)) return require(ModelSprite::Dress, 17);
    // && stops at the first bare slot, so one popup names one garment: with a dress but neither
    // lower nor upper piece the kind is 18.
    return require(ModelSprite::Dress, 17) && require(ModelSprite::Downclo, 18) && require(ModelSprite::Upperclo, 19);
}

void DressRoom::nextTouched() {
    if (modalBlocked(kRoomBlocked)) return;
    int missing = 0;
    // Checked before the button sound, so an incomplete outfit gives the alert in its place.
    if (!dressed(missing)) {
        playEffect("alert.mp3");
        openPopup(missing);
        return;
    }
    playButtonSound();
    if (DataManager::getInstance()->fittingMode) {
        openPopup(23);
    } else {
        openPopup(14);
    }
}

void DressRoom::backButtonClicked() {
    if (!buttonPressed(kRoomBlocked)) return;
    DataManager::getInstance()->dressRoomItemInit();
    SceneFactory::crossFadeTo(SceneId::HairRoom, 0.5f);
}

void DressRoom::ThemeSelect() {
    // The reward flag is left out here, so a reward does not hold this button back.
    if (!buttonPressed(kBlockedByNumberGate | kBlockedByModal)) return;
    openPopup(4);
}

void DressRoom::soundMute(Ref*) {
    if (modalBlocked(kBlockedByNumberGate)) return;
    if (modalBlocked(kBlockedByModal)) {
        // Under a modal the sound menu is switched off and ignores touches until
        // setSoundMenuEnabled(true); the number gate merely drops the press.
        bar.setSoundMenuEnabled(false);
        return;
    }
    playButtonSound();
    openPopup(22);
}

void DressRoom::levelVarEvent() {
    bar.levelVarEvent([this] { levelUpEffect(); });
}

// Runs when the bar reaches 100, so the badge keeps the old level until then.
void DressRoom::levelUpEffect() {
    openPopup(13);
    bar.redrawLevel();
}

// The kind also sets the depth: 4 lies above everything at 88737, 22 at 1000, the rest at 10,
// still over the picker. Kind 22 starts 100 points high and slides down to its resting place.
void DressRoom::openPopup(int kind) {
    RefPtr<PopupLayer> popup = PopupLayer::create(kind);
    if (!popup) return;
    switch (kind) {
    case 4: addChild(popup, 88737); break;
    case 22:
        // The sound options come down from above.
        popup->setPosition(0, 100);
        addChild(popup, 1000);
        popup->runAction(MoveBy::create(0.5f, {0, -100}));
        break;
    default: addChild(popup, 10); break;
    }
}

void DressRoom::keyBackClicked() { askToQuit(); }

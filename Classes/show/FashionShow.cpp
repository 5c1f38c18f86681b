/*
 * Runs the show screen from entry to exit. The stage, the model and a status bar parked above the
 * window are built under a black cover, which then fades to reveal them with the buttons. A
 * finished quest locks the buttons and slides the bar down before the reward opens; counting and
 * level changes go through the shared bar object, whose callbacks slide it up again or open the
 * level popup. The saving and leaving flags keep the home and camera buttons from starting over
 * each other.
 */
#include "show/FashionShow.h"

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/Destination.h"
#include "common/GameTags.h"
#include "common/SceneHolding.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "office/RewardLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

#include <vector>

using namespace engine;

namespace {

constexpr const char* kWho = "FashionShow";
constexpr const char* kSaveEndKey = "savePhotoActionEnd";
// The photo's confirmation comes this long after the album call, whatever the host did.
constexpr float kSaveConfirmDelay = 4;
// Also the wait before the reward opens, so the slide and the reward stay in step when this
// changes.
constexpr float kBarSlideSeconds = 1;
// What blocks both buttons besides the show's own save and departure.
constexpr unsigned kShowModal = kBlockedByLevelUp | kBlockedByReward | kBlockedByPopup;

Size winSize() { return Director::getInstance()->getWinSize(); }

} // namespace

RefPtr<Scene> FashionShow::scene() { return sceneHolding<FashionShow>(); }

RefPtr<FashionShow> FashionShow::create() { return createAndInit<FashionShow>(); }

FashionShow::~FashionShow() { releaseArt(*this); }

bool FashionShow::init() {
    if (!Layer::init()) return false;
    return initWithFashionShow();
}

bool FashionShow::initWithFashionShow() {
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    setKeypadEnabled(true);
    setTag(kFashionShowTag);
    leaving = false;

    // The flag lives in the store and outlasts the scene, so entering again while it is set does
    // not restart the tune. It is set with music off too, and the other two are cleared to leave
    // the runway as the one marked as playing.
    if (!dm->runwayMusicPlaying) {
        if (dm->musicOn) AudioEngine::getInstance()->playBackgroundMusic("runway.mp3", true);
        dm->runwayMusicPlaying = 1;
        dm->officeMusicPlaying = 0;
        dm->roomMusicPlaying = 0;
    }

    dm->currentRoom = kRoomFashionShow;
    bar.countTicks = 0;

    if (RefPtr<Sprite> bg = Sprite::create("show_bg.png")) {
        bg->setPosition(W / 2, H / 2);
        background = bg.get();
        addChild(bg, 0);
    }
    // Order 1000 puts the black above the stage, bar and buttons, hiding them until AppearanceEnd
    // fades it.
    if (RefPtr<ColorLayer> cover = ColorLayer::create(Color4B{0, 0, 0, 255})) {
        cover->setScale(3);
        fadeCover = cover.get();
        addChild(cover, 1000);
    }
    if (RefPtr<Sprite> light = Sprite::create("show_bg_light2.png")) {
        light->setPosition(W / 2, H / 2 - 5);
        spotlight = light.get();
        addChild(light, 10);
    }
    if (RefPtr<ModelLayer> model = ModelLayer::create()) {
        model->setScale(0.29f);
        model->setPosition(W / 2 - 45, H / 2 - 100);
        modelLayer = model.get();
        addChild(model);
    }

    // The status bar waits just above the top edge until a reward brings it down.
    float barY = H;
    // For a bar 40 high in a window 320 high the centre goes to 340, so its lower edge rests on
    // the window's top.
    if (RefPtr<Sprite> menubar = Sprite::create("main_menubar_b.png")) {
        barY = H + menubar->getContentSize().height / 2;
        menubar->setPosition(W / 2, barY);
        topBar = menubar.get();
        addChild(menubar, 101);
    }
    TopBar::Layout layout;
    layout.barY = barY;
    layout.levelDy = 0;
    layout.counterDy = 0;
    layout.levelZ = 104;
    layout.diamondZ = 101;
    layout.coinZ = 104;
    layout.levelUpPause = 0;
    bar.build(this, layout, {});

    AppearanceEnd();
    return true;
}

void FashionShow::AppearanceEnd() {
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    playEffect("applause.mp3");

    RefPtr<MenuItemImage> home =
        MenuItemImage::create("button_home_up.png", "button_home_down.png", [this](Ref*) { completeButton(); });
    RefPtr<MenuItemImage> camera =
        MenuItemImage::create("button_camera_up.png", "button_camera_down.png", [this](Ref*) { cameraButton(); });
    std::vector<MenuItem*> items;
    if (home) {
        home->setPosition(W / 2 + 140, H / 2 - 132);
        homeItem = home.get();
        items.push_back(home.get());
    }
    if (camera) {
        camera->setPosition(W / 2 + 200, H / 2 - 132);
        cameraItem = camera.get();
        items.push_back(camera.get());
    }
    RefPtr<Menu> menu = Menu::create(items);
    if (menu) {
        menu->setPosition(0, 0);
        buttonMenu = menu.get();
    }

    // The tutorial keeps the menu locked for good: soundMenuEnabled refuses to enable it while
    // tutorialActive is set.
    if (dm->tutorialActive) {
        if (homeItem) homeItem->setOpacity(100);
        if (buttonMenu) buttonMenu->setEnabled(false);
    }

    // In a window 320 high the emitters sit at 160 + 200 = 360, which is 40 above the top edge.
    const Vec2 sparkles[] = {{W / 2 + 100, H / 2 + 200}, {W / 2, H / 2 + 200}, {W / 2 - 100, H / 2 + 200}};
    for (int i = 0; i < 3; ++i) {
        if (RefPtr<ParticleSystem> p = runawayParticle(sparkles[i])) {
            particles[i] = p.get();
            addChild(p, 10);
        }
    }

    // A result of 1 leads to a reward. The menu is locked right away so the player cannot leave
    // during the slide, and moving by minus the bar's height takes a 40-high bar's centre from 340
    // to 300, flush with the top.
    if (dm->questCheck(-1) == 1) {
        if (buttonMenu) buttonMenu->setEnabled(false);
        slideStatusBar(-barHeight());
        // The reward opens once the counters it pays into are in view.
        runAction(Sequence::create({DelayTime::create(kBarSlideSeconds), CallFunc::create([this] { reward(); })}));
    }

    if (dm->tutorialActive) notBuiltYet(kWho, layerDestination(kTutorialLayerTag, "tutorial layer (stage 5)"));

    // The field is cleared before RemoveSelf runs, so it does not outlast the cover it points to.
    if (fadeCover) {
        fadeCover->runAction(Sequence::create(
            {FadeOut::create(2), CallFunc::create([this] { fadeCover = nullptr; }), RemoveSelf::create(true)}));
    }
    // Until this call the local reference keeps the menu alive; buttonMenu alone would not.
    if (menu) addChild(menu, 10);
}

RefPtr<ParticleSystem> FashionShow::runawayParticle(Vec2 point) {
    RefPtr<ParticleSystem> p = ParticleSystem::create("runway.plist");
    if (!p) return nullptr;
    p->setScale(0.3f);
    p->setPosition(point);
    return p;
}

// Without a bar the height is 0, and the slides become moves of no distance.
float FashionShow::barHeight() const { return topBar ? topBar->getContentSize().height : 0; }

// Moves are relative, so the boxes keep their offsets from the bar, and each slide down needs one
// equal slide up to bring the parts back.
void FashionShow::slideStatusBar(float dy) {
    for (Node* part : {static_cast<Node*>(topBar), static_cast<Node*>(levelBox()), static_cast<Node*>(coinBox()),
                       static_cast<Node*>(diamondBox())}) {
        if (part) part->runAction(MoveBy::create(kBarSlideSeconds, {0, dy}));
    }
}

// Order 102 places the reward over the menu bar at 101, while the level and coin counters, laid
// out at 104, stay above it.
void FashionShow::reward() {
    DataManager* dm = DataManager::getInstance();
    RefPtr<RewardLayer> layer = RewardLayer::create(dm->pendingReward, dm->pendingRewardQuestType);
    if (!layer) return;
    const Size win = winSize();
    layer->setPosition(win.width / 2, win.height / 2);
    addChild(layer, 102);
}

// The bar is handed questAction as its callback, which sends the status bar back up.
void FashionShow::NumberSchedule() {
    bar.NumberSchedule([this] { questAction(); });
}

void FashionShow::countNumber() { bar.countNumber(); }

void FashionShow::questAction() { slideStatusBar(barHeight()); }

void FashionShow::levelVarEvent() {
    // Read before the bar handles the event, so the choice below rests on the flags as they stood
    // on entry.
    const DataManager* dm = DataManager::getInstance();
    const bool fillWithinLevel = dm->levelBarPending && !dm->levelUpPending;
    bar.levelVarEvent([this] { levelUpEffect(); });
    // On a level-up the buttons come back when the level-up popup closes.
    if (fillWithinLevel) soundMenuEnabled(true);
}

void FashionShow::levelUpEffect() {
    if (RefPtr<PopupLayer> popup = PopupLayer::create(13)) addChild(popup, 10);
    bar.redrawLevel();
}

// Locking works at any time; unlocking is refused during the tutorial.
void FashionShow::soundMenuEnabled(bool enabled) {
    if (!buttonMenu) return;
    if (enabled && DataManager::getInstance()->tutorialActive) return;
    buttonMenu->setEnabled(enabled);
}

// A press is dropped while a picture is being saved or the scene is already on its way out. The
// leaving flag is set before the replacement, so a further press has no effect.
void FashionShow::completeButton() {
    if (saving || leaving) return;
    if (!buttonPressed(kShowModal)) return;
    DataManager* dm = DataManager::getInstance();
    dm->itemInit();
    if (dm->adsEnabled) createAdMob();
    leaving = true;
    SceneFactory::replace(SceneId::Office);
}

void FashionShow::cameraButton() {
    if (leaving || saving) return;
    if (!buttonPressed(kShowModal)) return;
    DataManager* dm = DataManager::getInstance();
    // In fitting mode the button opens the live camera and nothing is saved here.
    if (dm->fittingMode) {
        SceneFactory::replace(SceneId::CameraUI);
        return;
    }
    // Stays set until savePhotoActionEnd, which also shows the menu again and closes the dialog
    // started here.
    saving = true;
    if (buttonMenu) buttonMenu->setVisible(false);
    startDialog();

    playEffect("camera.ogg");
    if (RefPtr<ColorLayer> white = ColorLayer::create(Color4B{255, 255, 255, 255})) {
        flash = white.get();
        addChild(white);
        // The picture is saved once the white has faded out completely, so the flash no longer
        // covers the stage. The confirmation comes 4 s later, about 4.5 s after the press.
        white->runAction(Sequence::create({FadeOut::create(0.5f), CallFunc::create([this] {
                                               flash = nullptr;
                                               savePicture();
                                           }),
                                           RemoveSelf::create(true)}));
    } else {
        // Without a flash the save starts at once, so the flag and the dialog still get released.
        savePicture();
    }
}

void FashionShow::savePicture() {
    DataManager* dm = DataManager::getInstance();
    // Raised just for this check, so a quest that looks for a saved photo can count it now and
    // later checks do not see it again.
    dm->showPhotoSaved = 1;
    dm->questCheck(-1);
    dm->showPhotoSaved = 0;
    savePhotoAlbum(nullptr, 1);
    scheduleOnce([this](float) { savePhotoActionEnd(); }, kSaveEndKey, kSaveConfirmDelay);
}

// Undoes what cameraButton set up; saving is cleared last, and from then on both buttons accept
// presses again.
void FashionShow::savePhotoActionEnd() {
    endDialog();
    engine::MessageBox(stringType(6), stringType(6));
    if (buttonMenu) buttonMenu->setVisible(true);
    DataManager::getInstance()->tutorialPhotoSaved = 1;
    saving = false;
}

void FashionShow::keyBackClicked() { askToQuit(); }

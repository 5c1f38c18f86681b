/*
 * Builds the office scene and turns touches on it into popups or scene changes. init() resets the
 * store's per-visit state, adds the layers from background to popups, and finally shows a waiting
 * reward or the rating request. The bottom buttons and framed photos are plain sprites: their
 * builders store rectangles, and onTouchesBegan() compares the touch with these and calls the
 * matching handler. Level changes come in through levelVarEvent(), which hands the top bar a
 * callback that opens the level-up popup. Child nodes are kept as plain pointers, so whoever
 * removes one must also clear its pointer.
 */
#include "office/Office.h"

#include "bridge/Modeljni.h"
#include "common/ButtonGuard.h"
#include "common/Destination.h"
#include "common/GameTags.h"
#include "common/SceneHolding.h"
#include "common/SpriteHelpers.h"
#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "office/PopupLayer.h"
#include "office/RewardLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

Office* officeLayer = nullptr;

namespace {

Size winSize() { return Director::getInstance()->getWinSize(); }

constexpr const char* kWho = "Office";

// The model's place on the office floor, shared by the first build and every rebuild.
void placeModel(ModelLayer* layer) {
    // Offsets are taken from the screen's centre, so the model keeps her place in the room on
    // wider or taller screens.
    const Size w = winSize();
    layer->setScale(0.8f);
    layer->setPosition(w.width / 2 - 172, w.height / 2 - 194.5f);
}

} // namespace

RefPtr<Scene> Office::scene() {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Office> office = create();
    if (scene && office) {
        // The scene takes ownership here; the local reference ends with this function, and
        // officeLayer alone would not keep the office alive.
        scene->addChild(office);
        officeLayer = office.get();
    }
    return scene;
}

RefPtr<Office> Office::create() { return createAndInit<Office>(); }

Office::~Office() {
    // A new office can be created before the old one is destroyed. Without this test the old one's
    // destructor would clear the pointer to its successor.
    if (officeLayer == this) {
        officeLayer = nullptr;
    }
    releaseArt(*this);
}

bool Office::init() {
    if (!Layer::init()) {
        return false;
    }
    return initWithOffice();
}

bool Office::initWithOffice() {
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    setKeypadEnabled(true);
    dm->mixedThemeOutfit = 0;

    if (dm->tutorialActive) {
        notBuiltYet(kWho, layerDestination(kTutorialLayerTag, "tutorial layer (stage 1)"));
    }

    // The flag tells whose turn the music is, not whether anything sounds: it is set even with
    // music turned off. Coming back while it is still 1 lets the track run on without a restart.
    if (dm->officeMusicPlaying == 0) {
        if (dm->musicOn) {
            AudioEngine::getInstance()->playBackgroundMusic("main.mp3", true);
        }
        dm->officeMusicPlaying = 1;
        dm->runwayMusicPlaying = 0;
        dm->roomMusicPlaying = 0;
    }

    dm->itemInit();
    dm->currentRoom = kRoomOffice;

    // Enter from black: the cover lifts while the panels jump in.
    if (RefPtr<ColorLayer> cover = ColorLayer::create(Color4B{0, 0, 0, 255})) {
        cover->setScale(3);
        fadeCover = cover.get();
        addChild(cover, 1000);
        // The pointer is cleared just before RemoveSelf takes the cover away, so fadeCover does
        // not outlive its node.
        cover->runAction(Sequence::create(
            {FadeOut::create(0.5f), CallFunc::create([this] { fadeCover = nullptr; }), RemoveSelf::create(true)}));
    }

    setTouchEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);
    badgeJumps = 0;
    dm->standardLook = 1;
    // A fresh office starts with no popup, whatever the previous scene left in this flag. It has
    // to be reset before the rating popup below may open.
    dm->popupOpen = 0;
    bar.countTicks = 0;

    // -1 means no model has been chosen; the office is then built without one and modelLayer stays
    // null.
    if (dm->currentModel != -1) {
        if (RefPtr<ModelLayer> layer = ModelLayer::create()) {
            placeModel(layer);
            modelLayer = layer.get();
            addChild(layer, 1);
        }
    }

    setTag(kOfficeTag);

    if (RefPtr<Sprite> bg = Sprite::create("main_bg_0.png")) {
        bg->setPosition(W / 2, H / 2);
        // Starts black and is tinted to its true colours further down, together with the lifting
        // cover.
        bg->setColor(Color3B::black());
        background = bg.get();
        addChild(bg, 0);
    }

    float topY = H;
    // This local bar hides the member of the same name inside the block; the calls after it use
    // the member again.
    if (RefPtr<Sprite> bar = Sprite::create("main_menubar_b.png")) {
        // The centre that puts the image flush with the top edge: a bar 40 high on a screen 320
        // high is centred at 300. Without the image topY remains the full height.
        topY = H - bar->getContentSize().height / 2;
        bar->setPosition(W / 2, topY);
        topBar = bar.get();
        addChild(bar, 1);
    }

    bar.build(this, TopBar::Layout{topY}, [this](Ref* sender) { soundMute(sender); });
    // Must run before the badge is made below, because it sets questButton, the badge's parent.
    buildBottomButtons();

    if (RefPtr<ParticleSystem> steam = ParticleSystem::createSmoke()) {
        if (Texture* t = TextureCache::getInstance()->addImage("main_bg_coffeesteam.png")) {
            steam->setTexture(t);
        }
        steam->setScale(0.2f);
        steam->setPosition(W / 2 - 14.5f, H / 2 - 19);
        steam->setEndColor(Color4F::from(Color4B{255, 255, 255, 80}));
        steam->setTotalParticles(6);
        coffeeSteam = steam.get();
        addChild(steam, 0);
    }

    RefPtr<Sprite> panel0 = Sprite::create("main_bottom_bg_0.png");
    RefPtr<Sprite> panel1 = Sprite::create("main_bottom_bg_1.png");
    if (panel0) {
        // This panel starts centred on the bottom edge and jumps to its place; the second one
        // starts in its place and only hops.
        panel0->setPosition(W / 2, 0);
        addChild(panel0, 1);
        const float h0 = panel0->getContentSize().height;
        panel0->runAction(JumpTo::create(0.4f, {W / 2, h0 / 2 - 25}, 20, 1));
    }
    if (panel1) {
        const float h1 = panel1->getContentSize().height;
        panel1->setPosition(W / 2, h1 / 2 - 25);
        addChild(panel1, 2);
        panel1->runAction(JumpTo::create(0.6f, {W / 2, h1 / 2 - 25}, 20, 1));
    }
    if (background) {
        // White is the neutral tint, so this ends with the image in its own colours.
        background->runAction(TintTo::create(0.5f, 255, 255, 255));
    }

    if (questButton) {
        if (RefPtr<Sprite> badge = Sprite::create("new.png")) {
            badge->setPosition(52.5f, 57.5f);
            badge->setVisible(true);
            newBadge = badge.get();
            questButton->addChild(badge, 10);
            // Two hops on the spot, each 10 high, then a pause of two seconds, repeated until
            // QuestButtonClicked() removes the badge.
            badge->runAction(RepeatForever::create(Sequence::create(
                {JumpBy::create(0.2f, {0, 0}, 10, 1), JumpBy::create(0.2f, {0, 0}, 10, 1), DelayTime::create(2)})));
            ++badgeJumps;
        }
    }

    buildFramedPhotos();

    // -1 means no reward is waiting. This catches one that was earned before this office was
    // built.
    if (dm->pendingReward != -1) {
        reward(dm->pendingReward);
    }

    if (dm->ratePromptPending && dm->fameLevel == 3) {
        // Opened at 10000, above the fading cover at 1000. The flag is then cleared and saved, so
        // the request is not repeated on the next visit even if the player leaves it unanswered.
        openPopup(21, {0, 0}, 10000, {0, 0});
        dm->ratePromptPending = 0;
        dm->saveAppData();
    }
    return true;
}

void Office::buildBottomButtons() {
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;
    struct Button {
        int entry;
        float x;
        Rect* rect;
    };
    // Each entry joins an image, a horizontal place and the rectangle that onTouchesBegan() tests.
    // The offsets are measured from the screen's centre.
    const Button buttons[] = {
        {598, W / 2 - 204, &fashionShowRect}, {600, W / 2 - 134.5f, &modelRect}, {602, W / 2 - 65.5f, &questRect},
        {601, W / 2 + 70, &pictureRect},      {599, W / 2 + 139, &fittingRect},  {603, W / 2 + 208, &awardRect},
    };
    for (const Button& b : buttons) {
        RefPtr<Sprite> sprite = Sprite::create(stringType(b.entry));
        if (!sprite) {
            // A button whose image is missing is left out and its rectangle is not filled in; the
            // others are still built.
            continue;
        }
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(b.x, 0);
        addChild(sprite, 10);
        *b.rect = sprite->boundingBox();
        // The net move is H / 2 - 160.5, only -0.5 on a screen 320 high, so there the sprite lands
        // almost exactly on the rectangle measured before the jump.
        sprite->runAction(JumpBy::create(0.5f, {0, H / 2 - 160.5f}, 20, 1));
        if (b.entry == 602) {
            questButton = sprite.get();
        }
    }
}

// Hangs the two frames, each with a saved picture or a placeholder behind it, and records their
// touch areas.
void Office::buildFramedPhotos() {
    DataManager* dm = DataManager::getInstance();
    const Size win = winSize();
    const float W = win.width;
    const float H = win.height;

    struct Frame {
        Vec2 position;
        const char* frameImage;
        const char* placeholder;
        Texture* saved;
        float placeholderRectScale;
        float savedScale;
        Vec2 rectShift;
        Rect* rect;
    };
    // savedScale applies only to a saved picture. placeholderRectScale sizes the touch area and
    // does not scale the placeholder itself.
    const Frame frames[] = {
        {{W / 2 - 42, H / 2 + 63},
         "frame_frame_0.png",
         "frame_frame_0_image.png",
         dm->savedFrameTexture23,
         0.44f,
         0.35f,
         {-50, -60},
         &frameRectA},
        {{W / 2 + 73, H / 2 + 80},
         "frame_frame_1.png",
         "frame_frame_1_image.png",
         dm->savedFrameTexture32,
         0.35f,
         0.44f,
         {-50, -40},
         &frameRectB},
    };
    for (const Frame& f : frames) {
        RefPtr<Sprite> holder = Sprite::create("null.png");
        if (!holder) {
            continue;
        }
        // The scale also applies to the children: a saved picture at 0.35 is drawn at 0.35 * 0.52
        // = 0.182 of its size.
        holder->setScale(0.52f);
        holder->setPosition(f.position);
        addChild(holder, 3);
        if (RefPtr<Sprite> frame = Sprite::create(f.frameImage)) {
            holder->addChild(frame, 3);
        }
        RefPtr<Sprite> photo;
        float rectScale = f.placeholderRectScale;
        if (f.saved) {
            photo = Sprite::createWithTexture(f.saved);
            if (photo) {
                // Saved pictures are stored on their side.
                photo->setScale(f.savedScale);
                photo->setRotation(90);
            }
            // A saved picture uses this one factor for its touch area in both frames.
            rectScale = 0.75f;
        } else {
            photo = Sprite::create(f.placeholder);
        }
        // The area starts at the holder's lower left corner, moved by rectShift, because the frame
        // and photo are centred on the holder's origin.
        const Rect box = holder->boundingBox();
        Size size;
        if (photo) {
            size = photo->getContentSize() * rectScale;
            holder->addChild(photo, 2);
        }
        *f.rect = Rect(box.origin + f.rectShift, size);
    }
}

// The final place is position plus slide: {0, -100} with {0, 100} comes up from below and ends at
// {0, 0}. The office owns the popup as its child.
void Office::openPopup(int kind, Vec2 position, int z, Vec2 slide) {
    RefPtr<PopupLayer> popup = PopupLayer::create(kind);
    if (!popup) return;
    popup->setPosition(position);
    addChild(popup, z);
    if (slide != Vec2{}) popup->runAction(MoveBy::create(0.5f, slide));
}

void Office::createModelLayer() {
    DataManager* dm = DataManager::getInstance();
    // During the tutorial the rebuild goes to the office in officeLayer, which need not be the
    // object this was called on. Everything below must therefore use target.
    Office* target = (dm->tutorialActive && officeLayer) ? officeLayer : this;
    if (target->modelLayer) {
        target->modelLayer->removeFromParent(true);
        // Cleared at once, so that no pointer to the removed model remains if creating the new one
        // fails.
        target->modelLayer = nullptr;
    }
    RefPtr<ModelLayer> layer = ModelLayer::create();
    if (!layer) {
        return;
    }
    placeModel(layer);
    target->modelLayer = layer.get();
    target->addChild(layer, 0);
}

void Office::reward(int id) {
    RefPtr<RewardLayer> layer = RewardLayer::create(id, DataManager::getInstance()->pendingRewardQuestType);
    if (!layer) return;
    const Size w = winSize();
    layer->setPosition(w.width / 2, w.height / 2);
    // Above the popups opened at 10 and below the sound popup at 1000.
    addChild(layer, 102);
}

void Office::levelVarEvent() {
    // The bar decides when the level-up is due and then calls back; the office only supplies what
    // happens.
    bar.levelVarEvent([this] { levelUpEffect(); });
}

void Office::levelUpEffect() {
    openPopup(13, {0, 0}, 10, {0, 0});
    // The badge is redrawn after the popup is added, so it shows the new level beneath the
    // celebration.
    bar.redrawLevel();
}

void Office::AlbumButtonClicked() {
    // This guard opens each button handler: when it refuses the press, nothing is changed or
    // opened.
    if (!buttonPressed()) return;
    SceneFactory::crossFadeTo(SceneId::PhotoFrames, 0.5f);
}

void Office::FashionShowButtonClicked() {
    if (!buttonPressed()) return;
    openPopup(2, {0, -100}, 10, {0, 100});
}

void Office::GuestButtonClicked() {
    if (!buttonPressed()) return;
    openPopup(12, {0, -100}, 10, {0, 100});
}

void Office::QuestButtonClicked() {
    if (!buttonPressed()) return;
    // The badge goes at the first accepted press. Its endless action is stopped before removal,
    // and the cleared pointer makes later presses skip this block.
    if (newBadge) {
        newBadge->stopAllActions();
        newBadge->removeFromParent(true);
        newBadge = nullptr;
    }
    openPopup(1, {0, -100}, 10, {0, 100});
}

void Office::fittingButtonClicked() {
    if (!buttonPressed()) return;
    DataManager* dm = DataManager::getInstance();
    AudioEngine::getInstance()->pauseBackgroundMusic();
    // These three values are set before the scene is replaced, so the makeup room is created with
    // a free fitting already in place.
    dm->fittingMode = 1;
    dm->standardLook = 0;
    dm->currentTheme = 0;
    SceneFactory::replace(SceneId::MakeupRoom);
}

void Office::soundMute(Ref*) {
    // An explicit mask is passed here, and unlike the one in onTouchesBegan() it does not include
    // kBlockedByReward.
    if (!buttonPressed(kBlockedByTutorial | kBlockedByNumberGate | kBlockedByModal)) return;
    // Comes down from above, opposite to the popups of the bottom buttons.
    openPopup(22, {0, 100}, 1000, {0, -100});
}

void Office::onTouchesBegan(const std::vector<Touch*>& touches) {
    if (touches.empty() ||
        modalBlocked(kBlockedByNumberGate | kBlockedByModal | kBlockedByReward | kBlockedByTutorial)) {
        return;
    }
    // Only the first touch counts, even when several arrive together.
    touchPoint = touches.front()->getLocation();
    const Vec2 p = touchPoint;
    // The chain lets one bottom button at most answer a touch. The handlers still run their own
    // buttonPressed() test after the check above.
    if (pictureRect.containsPoint(p)) {
        AlbumButtonClicked();
    } else if (fashionShowRect.containsPoint(p)) {
        FashionShowButtonClicked();
    } else if (fittingRect.containsPoint(p)) {
        fittingButtonClicked();
    } else if (modelRect.containsPoint(p)) {
        GuestButtonClicked();
    } else if (questRect.containsPoint(p)) {
        QuestButtonClicked();
    } else {
        // The award button and the photos are tried only when none of the five buttons above was
        // hit. Both photos lead to the same place as the picture button.
        if (awardRect.containsPoint(p)) {
            call_webview();
        }
        if (frameRectA.containsPoint(p) || frameRectB.containsPoint(p)) {
            AlbumButtonClicked();
        }
    }
}

void Office::keyBackClicked() { askToQuit(); }

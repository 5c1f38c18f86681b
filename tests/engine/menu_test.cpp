// Menus of image items, driven by fingers the way a player presses buttons.
#include "scene_fixture.h"

#include "engine/ClippingNode.h"
#include "engine/FrameDriver.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

RefPtr<Sprite> box(const std::string& key, int w, int h) {
    Image img;
    img.initWithRawData(std::vector<uint8_t>(size_t(w) * h * 4, 200).data(), w, h);
    return Sprite::createWithTexture(TextureCache::getInstance()->addImage(img, key));
}

// A layer under the menu that counts the touches nobody claimed before it.
class Catcher : public Layer {
public:
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// A 480 x 320 scene with a 60 x 40 item at (100, 100) in a menu, over a touch catcher.
class MenuTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        normal = box("test:normal", 60, 40);
        pressed = box("test:pressed", 60, 40);
        disabled = box("test:disabled", 60, 40);
        item = MenuItemImage::createWithSprites(normal, pressed, disabled, [this](Ref* sender) {
            ++calls;
            this->sender = sender;
        });
        item->setPosition(100, 100);
        item->setTag(25);
        menu = Menu::create({item.get()});
        catcher = makeRef<Catcher>();
        catcher->init();
        catcher->setTouchEnabled(true);
        scene->addChild(catcher);
        scene->addChild(menu);
        frames(1);
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        SceneFixture::TearDown();
    }

    RefPtr<Sprite> normal, pressed, disabled;
    RefPtr<MenuItemImage> item;
    RefPtr<Menu> menu;
    RefPtr<Catcher> catcher;
    FrameDriver finger;
    int calls = 0;
    Ref* sender = nullptr;
};

TEST_F(MenuTest, PressedImageWhileDownCallbackOnLiftOverTheItem) {
    finger.touchDown(1, {110, 95});
    frames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(calls, 0);
    // Off the item and back: the pressed look follows the finger.
    finger.touchMove(1, {200, 200});
    frames(1);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    finger.touchMove(1, {90, 110});
    frames(1);
    EXPECT_TRUE(pressed->isVisible());
    finger.touchUp(1, {90, 110});
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, item.get());
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(item->isSelected());
    // The menu swallowed it.
    EXPECT_EQ(catcher->began, 0);
}

TEST_F(MenuTest, LiftingElsewhereDoesNothing) {
    finger.touchDown(1, {100, 100});
    frames(1);
    finger.touchMove(1, {300, 250});
    frames(1);
    finger.touchUp(1, {300, 250});
    frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_EQ(catcher->began, 0);
}

TEST_F(MenuTest, TouchesTheMenuDoesNotTakeGoOnToTheLayersBelow) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Vec2 at;
    } cases[] = {
        {"on no item", [] {}, {300, 250}},
        {"just outside the item", [] {}, {131, 100}},
        {"menu disabled", [this] { menu->setEnabled(false); }, {100, 100}},
        {"item disabled", [this] { item->setEnabled(false); }, {100, 100}},
        {"item hidden", [this] { item->setVisible(false); }, {100, 100}},
        {"menu's parent hidden", [this] { scene->setVisible(false); }, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu->setEnabled(true);
        item->setEnabled(true);
        item->setVisible(true);
        scene->setVisible(true);
        c.setUp();
        const int before = catcher->began;
        finger.tap(c.at);
        EXPECT_EQ(catcher->began, before + 1);
        EXPECT_EQ(calls, 0);
    }
    // A disabled item shows its disabled image.
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
}

TEST_F(MenuTest, ItemsSitInTheMenusSpaceAndTheTopmostWins) {
    menu->setPosition(200, 50);
    finger.tap({100, 100});
    EXPECT_EQ(calls, 0);
    finger.tap({300, 150});
    EXPECT_EQ(calls, 1);

    int overCalls = 0;
    RefPtr<MenuItemImage> over =
        MenuItemImage::createWithSprites(box("test:over", 60, 40), nullptr, nullptr, [&](Ref*) { ++overCalls; });
    over->setPosition(120, 100);
    menu->addChild(over, 1);
    finger.tap({325, 150});
    EXPECT_EQ(overCalls, 1);
    EXPECT_EQ(calls, 1);
    // Without a pressed image the normal one stays while pressed.
    finger.touchDown(1, {325, 150});
    frames(1);
    EXPECT_TRUE(over->getNormalImage()->isVisible());
    finger.touchUp(1, {325, 150});
    frames(1);
    EXPECT_EQ(overCalls, 2);
}

// A menu inside a clipped list: an item scrolled out of the window cannot be pressed where
// it would be, and a part of it that shows still can. The rectangle follows the clip's node.
TEST_F(MenuTest, ItemsClippedAwayAreNotPressed) {
    RefPtr<ClippingNode> clip = ClippingNode::create(Rect(0, 0, 115, 200));
    RefPtr<ClippingNode> outer = ClippingNode::create();
    outer->setClipRectInWorld(Rect(0, 90, 480, 230));
    menu->removeFromParent();
    clip->addChild(menu);
    outer->addChild(clip);
    scene->addChild(outer);
    frames(1);

    finger.tap({110, 100}); // inside both rectangles
    EXPECT_EQ(calls, 1);
    finger.tap({125, 100}); // on the item, cut away by the inner rectangle
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(catcher->began, 1);
    finger.tap({100, 85}); // on the item, below the outer one
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(catcher->began, 2);

    clip->setPosition(20, 0); // the window moves on: its right edge now at 135
    finger.tap({125, 100});
    EXPECT_EQ(calls, 2);
    clip->setClippingEnabled(false);
    outer->setClippingEnabled(false);
    finger.tap({100, 85});
    EXPECT_EQ(calls, 3);
}

TEST_F(MenuTest, CallbackMayRemoveItsOwnMenu) {
    item->setCallback([this](Ref*) {
        ++calls;
        menu->removeFromParent();
        menu = nullptr;
    });
    finger.tap({100, 100});
    EXPECT_EQ(calls, 1);
    finger.tap({100, 100});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(catcher->began, 1);
}

TEST_F(MenuTest, OpacityReachesTheImages) {
    item->setOpacity(128);
    EXPECT_EQ(normal->getDisplayedOpacity(), 128);
    menu->setOpacity(128);
    EXPECT_EQ(normal->getDisplayedOpacity(), 64);
}

} // namespace

#pragma once

// What the popup tests share: a new game with its office on the stage, a finger that presses
// a button where the player sees it, lookups of the nodes a popup shows, and stand-ins for the
// rooms that are not part of the game yet, found by their tags as the real rooms will be.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OpenedTarget.h"
#include "common/GameTags.h"
#include "common/Room.h"
#include "common/TopBar.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "model/ModelLayer.h"
#include "office/Office.h"
#include "office/PopupLayer.h"
#include "scene_test_app.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"

// A styling room or the show as the popups meet it: its tag, its status bar and its model,
// counting what the popups ask of it.
class StandInRoom : public engine::Layer, public Room {
public:
    StandInRoom() = default;
    static engine::RefPtr<StandInRoom> create(int tag) {
        engine::RefPtr<StandInRoom> room = engine::createAndInit<StandInRoom>();
        room->setTag(tag);
        room->bar.build(room.get(), TopBar::Layout{300}, [](engine::Ref*) {});
        if (engine::RefPtr<ModelLayer> model = ModelLayer::create()) {
            room->model = model.get();
            room->addChild(model, 1);
        }
        return room;
    }
    TopBar& statusBar() override { return bar; }
    void NumberSchedule() override { bar.NumberSchedule(); }
    void levelVarEvent() override {
        bar.levelVarEvent([this] { levelUpEffect(); });
    }
    void levelUpEffect() override { ++levelUps; }
    void soundMenuEnabled(bool enabled) override { bar.setSoundMenuEnabled(enabled); }
    void rebuildPicker() override { ++pickerBuilds; }
    void createModel() override { ++modelBuilds; }

    TopBar bar;
    ModelLayer* model = nullptr;
    int levelUps = 0;
    int pickerBuilds = 0;
    int modelBuilds = 0;
};

class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h = bootScene();
        dm = DataManager::getInstance();
        recorder = engine::AudioEngine::getInstance()->useRecorder();
        dm->officeMusicPlaying = 0;
        dm->ratePromptPending = 0;
        harness::forgetOpened();
    }
    void TearDown() override { h.reset(); }

    // A new office on the stage, past its entrance.
    Office* enterOffice() {
        engine::Director::getInstance()->replaceScene(Office::scene());
        h->step();
        h->advance(0.6f);
        office = h->find<Office>(kOfficeTag);
        return office;
    }

    // A stand-in room alone on a new scene, showing as `currentRoom` `room`.
    StandInRoom* enterRoom(int room) {
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        engine::RefPtr<StandInRoom> layer = StandInRoom::create(roomTag(room));
        scene->addChild(layer);
        engine::Director::getInstance()->replaceScene(scene);
        h->step();
        dm->currentRoom = room;
        return layer.get();
    }

    // Popup `kind` over `parent` (the office by default), settled in place.
    PopupLayer* open(int kind, engine::Node* parent = nullptr) {
        engine::RefPtr<PopupLayer> popup = PopupLayer::create(kind);
        EXPECT_TRUE(popup);
        if (!popup) return nullptr;
        (parent ? parent : office)->addChild(popup, 10);
        h->step();
        return popup.get();
    }

    [[nodiscard]] static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    // A tap where the player sees `node`.
    void press(const engine::Node* node) {
        ASSERT_TRUE(node);
        h->tap(worldCentre(node));
    }

    // The first menu item with `tag` under `root`, in draw order.
    static engine::MenuItem* item(engine::Node* root, int tag) {
        if (!root) return nullptr;
        for (const auto& child : root->getChildren()) {
            if (auto* i = dynamic_cast<engine::MenuItem*>(child.get()); i && i->getTag() == tag) return i;
            if (engine::MenuItem* inner = item(child.get(), tag)) return inner;
        }
        return nullptr;
    }

    // Every text label under `root`, in draw order.
    static std::vector<std::string> texts(engine::Node* root) {
        std::vector<std::string> out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            for (const auto& child : n->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child.get())) out.push_back(label->getString());
                walk(child.get());
            }
        };
        if (root) walk(root);
        return out;
    }

    // Whether a descendant of `root` shows image `name`.
    static bool showsImage(engine::Node* root, const std::string& name) {
        engine::Texture* texture = engine::TextureCache::getInstance()->addImage(name);
        std::function<bool(engine::Node*)> walk = [&](engine::Node* n) {
            for (const auto& child : n->getChildren()) {
                if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->getTexture() == texture) return true;
                if (walk(child.get())) return true;
            }
            return false;
        };
        return root && texture && walk(root);
    }

    // The number an atlas label child of `node` with `tag` shows, or "" without one.
    static std::string atlasText(engine::Node* node, int tag) {
        auto* label = node ? dynamic_cast<engine::LabelAtlas*>(node->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "";
    }

    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    engine::AudioRecorder* recorder = nullptr;
    Office* office = nullptr;
};

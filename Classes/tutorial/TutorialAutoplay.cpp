/*
 * Works out the one touch that would move the tutorial forward, by reading the running scene, and
 * builds a short label for where the game stands. It returns a move and does not perform it, so a
 * caller asks again after each one. Obstacles are handled from the top down: a scene change, then
 * rewards and popups, then the tutorial's own finger or stick. An empty move means there is
 * nothing to press at the moment, which differs from the tutorial being done.
 */
#include "tutorial/TutorialAutoplay.h"

#include <vector>

#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "office/RewardLayer.h"
#include "store/DataManager.h"
#include "tutorial/TutorialLayer.h"

using namespace engine;

namespace {

// Visits parents before their children and keeps searching below a match, so nested matches are
// found too. The starting node itself is not tested.
void collect(Node* node, int tag, std::vector<Node*>& out) {
    for (const RefPtr<Node>& child : node->getChildren()) {
        if (child->getTag() == tag) out.push_back(child.get());
        collect(child.get(), tag, out);
    }
}

std::vector<Node*> findAll(Node* root, int tag) {
    std::vector<Node*> out;
    if (root) collect(root, tag, out);
    return out;
}

// A visible node under a hidden parent is not drawn, so the whole chain up to the root must be
// visible.
bool shown(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// An item a player could press now: visible, enabled, in an enabled menu.
bool pressable(const Node* node) {
    const auto* item = dynamic_cast<const MenuItem*>(node);
    const auto* menu = item ? dynamic_cast<const Menu*>(item->getParent()) : nullptr;
    return item && menu && item->isEnabled() && menu->isEnabled() && shown(item);
}

// The bounding box is in the parent's coordinates, so the parent does the conversion; a node
// without one is used as it stands.
Vec2 worldCentre(const Node* node) {
    const Rect box = node->boundingBox();
    const Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

// Starts at the parent, so a tutorial layer does not count as being inside itself.
bool insideTutorial(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (n->getTag() == kTutorialLayerTag) return true;
    }
    return false;
}

const Node* firstPressable(const Node* node) {
    for (const RefPtr<Node>& child : node->getChildren()) {
        if (pressable(child.get())) return child.get();
        if (const Node* inner = firstPressable(child.get())) return inner;
    }
    return nullptr;
}

TutorialMove tap(Vec2 at, const char* what) { return {TutorialMove::Kind::Tap, at, at, what}; }

} // namespace

TutorialMove nextTutorialMove() {
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    // Touches do not reach a scene while one replaces another.
    if (!scene || director->hasPendingScene() || dynamic_cast<TransitionScene*>(scene)) return {};

    // A reward or a popup of the game's own (the level-up's notice) stands in the way: its
    // button. The tutorial's own popups take no touches; it presses their buttons itself.
    for (int tag : {kRewardLayerTag, kPopupLayerTag}) {
        // Rewards are searched before popups, so a reward's button wins when both are present.
        for (Node* layer : findAll(scene, tag)) {
            if (insideTutorial(layer)) continue;
            // A reward whose OK was pressed pays out its coins before it goes; its button
            // hears nothing more.
            if (const auto* reward = dynamic_cast<const RewardLayer*>(layer); reward && reward->okPresses > 0)
                return {};
            if (const Node* item = firstPressable(layer)) {
                return tap(worldCentre(item), tag == kRewardLayerTag ? "the reward's OK" : "the popup's button");
            }
        }
    }
    std::vector<Node*> layers = findAll(scene, kTutorialLayerTag);
    for (Node* node : layers) {
        const auto* tutorial = dynamic_cast<TutorialLayer*>(node);
        if (!tutorial) continue;
        // The points are local to the tutorial layer and need converting to world space; a tap
        // takes precedence over a drag.
        if (const auto p = tutorial->pointToTap()) return tap(tutorial->convertToWorldSpace(*p), "the finger");
        if (const auto drag = tutorial->stickDrag()) {
            return {TutorialMove::Kind::Drag, tutorial->convertToWorldSpace(drag->first),
                    tutorial->convertToWorldSpace(drag->second), "the makeup stick"};
        }
    }
    const DataManager* dm = DataManager::getInstance();
    // The flags and the scene must both be clear, and the office must be showing, before the end
    // is reported; otherwise a pause between two steps could pass for it.
    if (layers.empty() && !dm->tutorialActive && !dm->rewardOpen && !dm->popupOpen &&
        scene->getChildByTag(kOfficeTag) && findAll(scene, kRewardLayerTag).empty()) {
        return {TutorialMove::Kind::Done, {}, {}, ""};
    }
    return {};
}

std::string tutorialWhere() {
    static const char* const kRooms[] = {"office", "makeup", "hair", "dress", "show", "camera", "frames"};
    const DataManager* dm = DataManager::getInstance();
    Scene* scene = Director::getInstance()->getRunningScene();
    const int room = dm->currentRoom;
    // The range test guards the array, and any other room number is labelled "scene".
    std::string where = room >= 0 && room < 7 ? kRooms[room] : "scene";
    if (scene) {
        for (Node* node : findAll(scene, kTutorialLayerTag)) {
            if (const auto* t = dynamic_cast<TutorialLayer*>(node)) {
                // The first tutorial layer decides the label, for example "hair-step-4", ahead of
                // any reward or popup.
                return where + "-step-" + std::to_string(t->step);
            }
        }
        if (!findAll(scene, kRewardLayerTag).empty()) return where + "-reward";
        for (Node* node : findAll(scene, kPopupLayerTag)) {
            if (!insideTutorial(node)) return where + "-popup";
        }
    }
    return where + (dm->tutorialActive ? "" : "-tutorial-over");
}

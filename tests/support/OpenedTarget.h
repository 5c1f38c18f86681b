#pragma once

// What the player's last action opened, in the terms the stage shows: a popup of some kind,
// a scene or a layer with its tag. Targets that are not in the game yet are read from the
// game's record of requests for them, and scenes that are from the scene factory's record
// of the last scene it moved to; otherwise the modal layer on top of the stage is reported (a
// popup with its kind, the reward layer, the purchase popup). A test asserts the target the
// same way before and after it lands; only this helper learns where to look for a new one.
// Game tests only.

#include <optional>
#include <string>

#include "common/Destination.h"
#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "office/PopupLayer.h"
#include "shell/SceneFactory.h"

namespace harness {

// The modal layer drawn last on the running scene, if any.
inline std::optional<Destination> modalOnStage() {
    std::optional<Destination> top;
    auto visit = [&top](auto&& self, const engine::Node* node) -> void {
        for (const auto& child : node->getChildren()) {
            if (const auto* popup = dynamic_cast<const PopupLayer*>(child.get());
                popup && popup->getTag() == kPopupLayerTag) {
                top = popupDestination(popup->kind, "popup");
            } else if (child->getTag() == kRewardLayerTag) {
                top = layerDestination(kRewardLayerTag, "reward layer");
            } else if (child->getTag() == kPurchasePopupTag) {
                top = layerDestination(kPurchasePopupTag, "purchase popup");
            }
            self(self, child.get());
        }
    };
    if (const engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) visit(visit, scene);
    return top;
}

// The target opened since the last call (or since forgetOpened), if any: a scene moved to
// first, forgotten once read; else a modal layer, reported while it is on the stage.
inline std::optional<Destination> takeOpened() {
    std::optional<Destination> opened;
    if (SceneFactory::lastRequest()) opened = SceneFactory::destinationOf(*SceneFactory::lastRequest());
    SceneFactory::forgetLastRequest();
    if (opened) return opened;
    return modalOnStage();
}

inline void forgetOpened() { SceneFactory::forgetLastRequest(); }

// "popup 2", "scene 2229513 (makeup room)", "layer 12837142": how a failing test names a target.
inline std::string describe(const std::optional<Destination>& target) {
    if (!target) return "nothing";
    switch (target->kind) {
    case Destination::Kind::Popup: return "popup " + std::to_string(target->id);
    case Destination::Kind::Scene: return "scene " + std::to_string(target->id) + " (" + target->name + ")";
    case Destination::Kind::Layer: return "layer " + std::to_string(target->id);
    }
    return "?";
}

} // namespace harness

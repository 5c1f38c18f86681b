#pragma once

// The reward of a cleared quest: a window naming the quest kind with the coins and
// experience won. On OK coins fly to the scene's coin counter and hearts to its level badge;
// on the way the coins and the experience are booked, the counters count up and the level
// bar moves, and the layer then goes. In the makeup room the run moves on to the hair room.

#include <cstdint>

#include "engine/ColorLayer.h"
#include "engine/Layer.h"
#include "engine/Ref.h"

class Room;

constexpr int kRewardOkTag = 10023844;

class RewardLayer : public engine::Layer {
public:
    // `value` is the pending reward's id, which the layer does not read; `questType` names
    // the title. Callers put it at the window centre.
    static engine::RefPtr<RewardLayer> create(int value, int questType);
    RewardLayer() = default;
    ~RewardLayer() override;
    bool init(int value, int questType);

    // The title text entry of a quest type, -1 for none.
    [[nodiscard]] static int titleEntry(int questType);

    void buttonTouch(engine::Ref* sender);
    // The three steps of the animation, every 0.1 s after the OK press.
    void ParticleEvent();
    void ParticleEventHeart();
    void ParticleSound();
    // Only in the makeup room: on to the hair room.
    void ReplaceScene();
    void heartActionEnd();

    // The rooms by their tags, and the one the store's `currentRoom` names.
    [[nodiscard]] Room* getOfficeRoom() const;
    [[nodiscard]] Room* getMakeupRoom() const;
    [[nodiscard]] Room* getHairRoom() const;
    [[nodiscard]] Room* getDressRoom() const;
    [[nodiscard]] Room* getFashionRoom() const;

    bool onTouchBegan(engine::Touch* touch) override;

    int32_t heartCount = 1;
    int32_t coinStep = 1;
    int32_t soundStep = 1;
    int32_t questType = 0;
    engine::ColorLayer* dimmer = nullptr;
    int32_t rewardCoins = 0;
    int32_t rewardExperience = 0;
    int32_t okPresses = 0;
};

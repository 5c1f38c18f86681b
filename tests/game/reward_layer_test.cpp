// The reward of a cleared quest: its window, the timeline after OK (coins and hearts flying,
// the booking on the ninth step, the count-up, the closing) and the makeup room's move on.
#include "popup_fixture.h"

#include "engine/ProgressTimer.h"
#include "office/RewardLayer.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

class RewardLayerTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        dm->coins = 500;
        dm->fameLevel = 7;
        dm->experience = 740;
        dm->levelPercent = (740.0f - 720) / 140 * 100;
        ASSERT_TRUE(enterOffice());
    }
    // The reward of a cleared quest of `type` paying 80 coins and `experience`, as questCheck
    // leaves it, shown by the office.
    RewardLayer* show(QuestType type, int experience = 40) {
        dm->rewardCoins = 80;
        dm->rewardExperience = experience;
        dm->pendingReward = 12;
        dm->pendingRewardQuestType = static_cast<int32_t>(type);
        office->reward(dm->pendingReward);
        return h->find<RewardLayer>(kRewardLayerTag);
    }
    MenuItem* ok(RewardLayer* layer) { return item(layer, kRewardOkTag); }
    // Presses OK and lets `seconds` pass from the press.
    void pressOk(RewardLayer* layer) {
        press(ok(layer));
        pressedAt = h->time();
    }
    void until(double secondsAfterPress) { h->advance(float(pressedAt + secondsAfterPress - h->time())); }
    std::vector<Sprite*> flying(RewardLayer* layer, const char* image) {
        std::vector<Sprite*> out;
        Texture* t = TextureCache::getInstance()->addImage(image);
        for (const auto& child : layer->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child.get());
            if (s && s->getTexture() == t && child->getZOrder() == 9) out.push_back(s);
        }
        return out;
    }
    double pressedAt = 0;
};

TEST_F(RewardLayerTest, TheWindowNamesTheQuestAndWhatItPays) {
    struct Case {
        QuestType type;
        int entry;
    };
    for (const Case& c :
         {Case{QuestType::ModelHire, 509}, Case{QuestType::ModelSelection, 510}, Case{QuestType::FashionShow, 511},
          Case{QuestType::ThemeShow, 511}, Case{QuestType::Makeup, 512}, Case{QuestType::PhotoShoot, 513},
          Case{QuestType::SpecialPhotoShoot, 513}, Case{QuestType::ItemShow, 514}, Case{QuestType::FrameChange, 515}}) {
        SCOPED_TRACE(int(c.type));
        RewardLayer* layer = show(c.type);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->getParent(), office);
        EXPECT_EQ(layer->getZOrder(), 102);
        EXPECT_EQ(layer->getPosition(), Vec2(240, 160));
        EXPECT_EQ(dm->rewardOpen, 1);
        EXPECT_EQ(dm->pendingReward, -1);
        EXPECT_EQ(dm->pendingRewardQuestType, 0);
        EXPECT_EQ(layer->questType, int(c.type));
        EXPECT_EQ(texts(layer), (std::vector<std::string>{stringType(c.entry), stringType(517)}));
        EXPECT_EQ(layer->rewardCoins, 80);
        EXPECT_EQ(layer->rewardExperience, 40);
        ASSERT_TRUE(ok(layer));
        EXPECT_EQ(ok(layer)->getPosition(), Vec2(140, 32.5f));
        layer->removeFromParent(true);
        EXPECT_EQ(dm->rewardOpen, 0);
    }
}

// The reward is paid on the ninth step, 1.0 s after OK, and only once however often OK is
// pressed; the coins then count up and the layer goes 2.1 s after the press.
TEST_F(RewardLayerTest, OkPaysOnceOnTheNinthStepAndTheLayerGoesAfter21Seconds) {
    RewardLayer* layer = show(QuestType::Makeup);
    recorder->clearCalls();
    pressOk(layer);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"button_2.ogg"}));
    until(0.35);
    press(ok(layer));
    until(0.95);
    press(ok(layer));
    EXPECT_EQ(layer->okPresses, 3);
    EXPECT_EQ(dm->coins, 500);
    EXPECT_FLOAT_EQ(dm->experience, 740);
    EXPECT_EQ(layer->coinStep, 9);
    until(1.02);
    EXPECT_EQ(dm->coins, 580);
    EXPECT_EQ(dm->lastCoinGain, 80);
    EXPECT_FLOAT_EQ(dm->experience, 780);
    EXPECT_TRUE(office->bar.isCounting());
    // The coin sound joins from the tenth step on.
    std::vector<std::string> effects = recorder->playedEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "coincharge.ogg"), 0);
    until(1.12);
    effects = recorder->playedEffects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "coincharge.ogg"), 1);

    until(2.05);
    EXPECT_EQ(h->find(kRewardLayerTag), layer);
    EXPECT_EQ(dm->rewardAnimationDone, 0);
    until(2.15);
    EXPECT_FALSE(h->find(kRewardLayerTag));
    EXPECT_EQ(dm->rewardOpen, 0);
    EXPECT_EQ(dm->rewardAnimationDone, 1);
    h->advance(1);
    EXPECT_EQ(dm->coins, 580);
    EXPECT_FLOAT_EQ(dm->experience, 780);
    // Booked on file.
    dm->coins = 0;
    ASSERT_TRUE(dm->loadAppData());
    EXPECT_EQ(dm->coins, 580);
}

TEST_F(RewardLayerTest, CoinsFlyToTheCoinCounterAndHeartsToTheLevelBadge) {
    RewardLayer* layer = show(QuestType::Makeup);
    pressOk(layer);
    until(0.21);
    ASSERT_EQ(flying(layer, "pop_sub_coin.png").size(), 1u);
    ASSERT_EQ(flying(layer, "pop_sub_heart.png").size(), 1u);
    Sprite* coin = flying(layer, "pop_sub_coin.png").front();
    Sprite* heart = flying(layer, "pop_sub_heart.png").front();
    const Vec2 counter = office->bar.coinCounter->getPosition();
    const Vec2 badge = office->bar.levelButton->getPosition();
    const Vec2 coinEnd(counter.x - 240 - 34, counter.y - 160 + 1);
    const Vec2 heartEnd = Vec2(-44, 17) + Vec2(badge.x - 240 + 1, badge.y - 160 - 18);
    RefPtr<Sprite> keepCoin(coin), keepHeart(heart);
    until(0.7);
    EXPECT_GT(coin->getPosition().distance(coinEnd), 40);
    // A frame before the end of their one-second flight.
    until(1.19);
    EXPECT_LT(coin->getPosition().distance(coinEnd), 8);
    EXPECT_LT(heart->getPosition().distance(heartEnd), 8);
    until(1.23);
    EXPECT_FALSE(coin->getParent());
    EXPECT_FALSE(heart->getParent());
    // Ten of each have started by 1.1 s; the eleventh coin at 1.2 s.
    EXPECT_EQ(layer->coinStep, 12);
    EXPECT_EQ(layer->heartCount, 12);
}

// Experience that raises the level: the bar fills to the top and the level-up celebration
// opens over the office while the reward goes.
TEST_F(RewardLayerTest, ARewardThatRaisesTheLevelOpensTheLevelUp) {
    RewardLayer* layer = show(QuestType::Makeup, 130);
    pressOk(layer);
    until(0.95);
    EXPECT_EQ(dm->levelUpShown, 0);
    until(1.02);
    EXPECT_EQ(dm->fameLevel, 8);
    EXPECT_EQ(dm->levelUpShown, 1);
    EXPECT_EQ(dm->levelBarPending, 0);
    until(2.45);
    EXPECT_FALSE(h->find(kPopupLayerTag));
    until(2.55);
    EXPECT_FLOAT_EQ(office->bar.levelBar->getPercentage(), 100);
    auto* popup = h->find<PopupLayer>(kPopupLayerTag);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->kind, 13);
    EXPECT_EQ(popup->getParent(), office);
    EXPECT_FALSE(h->find(kRewardLayerTag));
}

TEST_F(RewardLayerTest, InTheMakeupRoomTheRewardLeadsToTheHairRoom) {
    StandInRoom* room = enterRoom(kRoomMakeup);
    dm->rewardCoins = 50;
    dm->rewardExperience = 30;
    dm->pendingReward = 2;
    RefPtr<RewardLayer> created = RewardLayer::create(2, 2);
    created->setPosition(240, 160);
    room->addChild(created, 102);
    RewardLayer* layer = created.get();
    created = nullptr;
    h->step();
    pressOk(layer);
    until(1.02);
    EXPECT_EQ(dm->coins, 550);
    EXPECT_TRUE(room->bar.isCounting());
    until(1.15);
    EXPECT_TRUE(h->find(kRewardLayerTag));
    harness::forgetOpened();
    until(1.25);
    EXPECT_FALSE(h->find(kRewardLayerTag));
    EXPECT_EQ(harness::takeOpened(), sceneDestination(kHairRoomTag, "hair room"));
    EXPECT_EQ(dm->pendingReward, -1);
    EXPECT_EQ(dm->rewardOpen, 0);
    // The room's level bar ran from the heart step before the layer went.
    EXPECT_EQ(dm->levelBarPending, 0);
}

// The office and the show keep the player where she is.
TEST_F(RewardLayerTest, ElsewhereThePlayerStays) {
    StandInRoom* show = enterRoom(kRoomFashionShow);
    dm->rewardCoins = 50;
    dm->rewardExperience = 30;
    RefPtr<RewardLayer> created = RewardLayer::create(0, 3);
    created->setPosition(240, 160);
    show->addChild(created, 102);
    RewardLayer* layer = created.get();
    created = nullptr;
    h->step();
    harness::forgetOpened();
    pressOk(layer);
    until(1.5);
    EXPECT_TRUE(h->find(kRewardLayerTag));
    EXPECT_FALSE(SceneFactory::lastRequest());
    until(2.2);
    EXPECT_FALSE(h->find(kRewardLayerTag));
    EXPECT_EQ(dm->rewardAnimationDone, 1);
}

// Coming into the office with a reward waiting shows it.
TEST_F(RewardLayerTest, AWaitingRewardIsShownWhenTheOfficeOpens) {
    dm->pendingReward = 3;
    dm->pendingRewardQuestType = static_cast<int32_t>(QuestType::PhotoShoot);
    dm->rewardCoins = 100;
    dm->rewardExperience = 30;
    enterOffice();
    auto* layer = h->find<RewardLayer>(kRewardLayerTag);
    ASSERT_TRUE(layer);
    EXPECT_EQ(texts(layer).front(), stringType(513));
}

} // namespace

/*
 * Shows two logos in turn with two action sequences that start together, the second held back by a
 * longer delay. When the second has left the stage its callback asks for the title scene, with a
 * flag so that the request is made once.
 */
#include "shell/LogoScene.h"

#include "common/SceneHolding.h"

#include "shell/SceneFactory.h"

#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Sprite.h"
#include "engine/TransitionFade.h"

using namespace engine;

namespace {

constexpr float kFadeSeconds = 0.25f;
constexpr float kShownSeconds = 2.0f;

// What a logo does: fade in after `delay`, stay, fade out and leave the stage; `then` runs
// last when given.
RefPtr<FiniteTimeAction> logoSequence(float delay, std::function<void()> then) {
    std::vector<RefPtr<FiniteTimeAction>> steps = {DelayTime::create(delay), FadeIn::create(kFadeSeconds),
                                                   DelayTime::create(kShownSeconds), FadeOut::create(kFadeSeconds),
                                                   RemoveSelf::create()};
    // The nullptr passed for the first logo becomes an empty function, which tests false and adds
    // no step.
    if (then) {
        steps.push_back(CallFunc::create(std::move(then)));
    }
    return Sequence::create(steps);
}

} // namespace

RefPtr<Scene> LogoScene::scene() { return sceneHolding<LogoScene>(); }

RefPtr<LogoScene> LogoScene::create() { return createAndInit<LogoScene>(); }

bool LogoScene::init() {
    if (!Layer::init()) {
        return false;
    }
    flag = false;

    Size win = Director::getInstance()->getWinSize();
    Vec2 centre{win.width / 2, win.height / 2};

    RefPtr<Sprite> first = Sprite::create("kesh.png");
    RefPtr<Sprite> second = Sprite::create("vestorin.png");
    if (second) {
        second->setScale(0.5f);
    }
    // Opacity starts at zero because both sequences wait before their fade-in, and a visible logo
    // would show during that wait.
    for (Sprite* logo : {first.get(), second.get()}) {
        if (logo) {
            logo->setOpacity(0);
            logo->setPosition(centre);
        }
    }
    if (first) {
        first->runAction(logoSequence(0.5f, nullptr));
    }
    // The first logo is gone at 0.5 + 0.25 + 2 + 0.25 = 3 s, just when this delay ends; the second
    // is gone at 5.5 s and EnterMain follows.
    if (second) {
        second->runAction(logoSequence(3.0f, [this] { EnterMain(); }));
    }
    addChild(first.get());
    addChild(second.get());

    setTouchPriority(-129);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void LogoScene::EnterMain() {
    if (flag) {
        return;
    }
    flag = true;
    SceneFactory::fadeTo(SceneId::Title, 0.5f);
}

bool LogoScene::onTouchBegan(Touch*) { return true; }

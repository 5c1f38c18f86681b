/*
 * Actions whose whole effect happens in one update: calling a function, switching visibility or
 * detaching the node. They ignore the progress value and keep no record of having run, so every
 * update call repeats the effect.
 */
#include "engine/InstantActions.h"

#include "engine/Node.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return RefPtr<CallFunc>::adopt(new CallFunc(std::move(fn)));
}

void CallFunc::update(float) {
    if (m_fn) {
        m_fn();
    }
}

// A call cannot be undone, so the reverse makes the same call again.
RefPtr<FiniteTimeAction> CallFunc::reverse() const { return create(m_fn); }

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return RefPtr<CallFuncN>::adopt(new CallFuncN(std::move(fn)));
}

// The function receives m_target as it stands, which is null if no target is set.
void CallFuncN::update(float) {
    if (m_fn) {
        m_fn(m_target);
    }
}

RefPtr<FiniteTimeAction> CallFuncN::reverse() const { return create(m_fn); }

RefPtr<Show> Show::create() { return makeRef<Show>(); }

void Show::update(float) {
    if (m_target) {
        m_target->setVisible(true);
    }
}

RefPtr<FiniteTimeAction> Show::reverse() const { return Hide::create(); }

RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }

void Hide::update(float) {
    if (m_target) {
        m_target->setVisible(false);
    }
}

RefPtr<FiniteTimeAction> Hide::reverse() const { return Show::create(); }

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) { return RefPtr<RemoveSelf>::adopt(new RemoveSelf(cleanup)); }

void RemoveSelf::update(float) {
    if (m_target) {
        m_target->removeFromParent(m_cleanup);
    }
}

} // namespace engine

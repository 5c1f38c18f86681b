#pragma once

#include "engine/Ref.h"

#include <memory>
#include <vector>

namespace engine {

class Touch;

// Receives touches. Targeted handlers use the single-touch methods: returning true from
// onTouchBegan claims the touch, and only claimers hear about its moves and its end.
// All-at-once handlers get the touch sets of one event.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;

    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}

    virtual void onTouchesBegan(const std::vector<Touch*>& touches) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches) {}

    // Kept alive while one of its handlers runs, so a handler may remove its own layer.
    virtual Ref* touchDelegateOwner() { return nullptr; }
};

// Routes touch events. Targeted handlers go first, in priority order (lower first; among
// equal priorities the most recently registered first, so a layer opened over another at
// the same priority hears first). A swallowing handler that claims a touch keeps it from
// every handler after it, including the all-at-once ones, for the touch's whole life. The
// all-at-once handlers then get the touches nobody swallowed, in the same order.
//
// Handlers may register and unregister (themselves or others) while an event is being
// dispatched; a handler added during an event first hears the next one.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    [[nodiscard]] bool hasDelegate(const TouchDelegate* delegate) const;

    // Transitions switch dispatch off while they run; events then reach no handler.
    void setDispatchEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isDispatchEnabled() const { return m_enabled; }

    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    void add(std::shared_ptr<Handler> handler);
    void dispatch(Phase phase, const std::vector<Touch*>& touches);

    std::vector<std::shared_ptr<Handler>> m_targeted;
    std::vector<std::shared_ptr<Handler>> m_standard;
    uint64_t m_registrations = 0;
    bool m_enabled = true;
};

} // namespace engine

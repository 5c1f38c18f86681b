#pragma once

#include "engine/KeypadDispatcher.h"
#include "engine/Node.h"
#include "engine/TouchDispatcher.h"

namespace engine {

enum class TouchMode {
    OneByOne, // targeted: onTouchBegan/Moved/Ended/Cancelled per touch
    AllAtOnce // standard: onTouchesBegan/... with every touch of the event
};

// A full-screen node that can take touches and the back key. init() sizes it to the
// visible size (a subclass that wants another size sets it after, or skips Layer::init).
// It ignores its anchor for positioning unless told not to: its position is its
// bottom-left corner. The anchor stays at the centre, so scaling or turning a layer
// pivots on its middle: a dimmer scaled 3 inside a popup placed at the screen's centre
// still covers the whole screen.
//
// Touch and key handlers are registered while the layer is on stage and enabled, and
// removed when it leaves. Touch defaults: one by one, priority 0, swallowing.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    static RefPtr<Layer> create();

    Layer();
    ~Layer() override;
    bool init() override;

    void setTouchEnabled(bool enabled);
    [[nodiscard]] bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchMode(TouchMode mode);
    [[nodiscard]] TouchMode getTouchMode() const { return m_touchMode; }
    void setTouchPriority(int priority);
    [[nodiscard]] int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    [[nodiscard]] bool isSwallowsTouches() const { return m_swallowsTouches; }

    void setKeypadEnabled(bool enabled);
    [[nodiscard]] bool isKeypadEnabled() const { return m_keypadEnabled; }

    // Registers this layer with the touch dispatcher according to mode, priority and
    // swallowing. Override to register differently; it runs when the layer enters the
    // stage with touches enabled.
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    Ref* touchDelegateOwner() override { return this; }
    Ref* keypadDelegateOwner() override { return this; }

private:
    void unregisterTouches();
    void reregisterTouches();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::OneByOne;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
};

} // namespace engine

/*
 * Ties a node's touch and keypad switches to the Director's dispatchers. The switches record what
 * is wanted, while registration follows the running state: onEnter adds the layer and onExit
 * removes it. A setter called on a layer that is not running therefore only stores its value.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

namespace {
TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher* keypad() { return Director::getInstance()->getKeypadDispatcher(); }
} // namespace

RefPtr<Layer> Layer::create() { return createAndInit<Layer>(); }

Layer::Layer() {
    setAnchorPoint({0.5f, 0.5f});
    setIgnoreAnchorPointForPosition(true);
}

// The dispatchers were handed a raw this, so both must drop it before the memory goes.
Layer::~Layer() {
    touches()->removeDelegate(this);
    keypad()->removeDelegate(this);
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) {
        return;
    }
    m_touchEnabled = enabled;
    if (isRunning()) {
        if (enabled) {
            registerWithTouchDispatcher();
        } else {
            unregisterTouches();
        }
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode != m_touchMode) {
        m_touchMode = mode;
        reregisterTouches();
    }
}

void Layer::setTouchPriority(int priority) {
    if (priority != m_touchPriority) {
        m_touchPriority = priority;
        reregisterTouches();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows != m_swallowsTouches) {
        m_swallowsTouches = swallows;
        reregisterTouches();
    }
}

// Mode, priority and swallowing reach the dispatcher only as arguments of the add call, so a
// change needs a new registration. While disabled or not running there is nothing to redo.
void Layer::reregisterTouches() {
    if (m_touchEnabled && isRunning()) {
        unregisterTouches();
        registerWithTouchDispatcher();
    }
}

void Layer::unregisterTouches() { touches()->removeDelegate(this); }

void Layer::registerWithTouchDispatcher() {
    if (m_touchMode == TouchMode::AllAtOnce) {
        touches()->addStandardDelegate(this, m_touchPriority);
    } else {
        touches()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) {
        return;
    }
    m_keypadEnabled = enabled;
    if (isRunning()) {
        if (enabled) {
            keypad()->addDelegate(this);
        } else {
            keypad()->removeDelegate(this);
        }
    }
}

// Registers before Node::onEnter enters the children, so a child layer with the keypad enabled
// joins the list later and gets the back key first.
void Layer::onEnter() {
    if (m_touchEnabled) {
        registerWithTouchDispatcher();
    }
    if (m_keypadEnabled) {
        keypad()->addDelegate(this);
    }
    Node::onEnter();
}

void Layer::onExit() {
    if (m_touchEnabled) {
        unregisterTouches();
    }
    if (m_keypadEnabled) {
        keypad()->removeDelegate(this);
    }
    Node::onExit();
}

} // namespace engine

#pragma once

#include "engine/Ref.h"

#include <memory>
#include <vector>

namespace engine {

// Receives the device keys (the back key; the menu key where a device has one).
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
    // Kept alive while its handler runs.
    virtual Ref* keypadDelegateOwner() { return nullptr; }
};

// Delivers a key press to the most recently registered delegate only: that is the layer
// that entered the stage last (the new scene during a transition, a modal layer over its
// scene), and one press asks one question.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates() { m_delegates.clear(); }
    [[nodiscard]] bool hasDelegate(const KeypadDelegate* delegate) const;

    // False when no delegate is registered.
    bool dispatchBackClicked();
    bool dispatchMenuClicked();

private:
    std::vector<KeypadDelegate*> m_delegates; // not owned: delegates unregister when they leave the stage
};

} // namespace engine

/*
 * Keeps raw delegate pointers without duplicates and hands a back or menu key press to the one
 * added last, returning false when there is none.
 */
#include "engine/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate && !hasDelegate(delegate)) {
        m_delegates.push_back(delegate);
    }
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) { std::erase(m_delegates, delegate); }

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

bool KeypadDispatcher::dispatchBackClicked() {
    if (m_delegates.empty()) {
        return false;
    }
    KeypadDelegate* d = m_delegates.back();
    // The handler may release the last other reference to the delegate's owner, so this one holds
    // it until the call returns.
    RefPtr<Ref> keep(d->keypadDelegateOwner());
    d->keyBackClicked();
    return true;
}

bool KeypadDispatcher::dispatchMenuClicked() {
    if (m_delegates.empty()) {
        return false;
    }
    KeypadDelegate* d = m_delegates.back();
    RefPtr<Ref> keep(d->keypadDelegateOwner());
    d->keyMenuClicked();
    return true;
}

} // namespace engine

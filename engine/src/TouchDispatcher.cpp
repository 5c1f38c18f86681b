/*
 * Routes each batch of touches to the registered delegates in two stages. Targeted handlers see
 * the touches one at a time and may claim or swallow them; standard handlers then get what was not
 * swallowed as one batch. Both lists stay sorted by priority, and dispatch walks copies of them,
 * so a delegate may register, unregister or change priority from inside a callback. Handlers are
 * shared between a list and its copy, and the dead flag is how a removal reaches a dispatch
 * already under way.
 */
#include "engine/TouchDispatcher.h"

#include "engine/Touch.h"

#include <algorithm>

namespace engine {

// One registration of a delegate. It is held by shared_ptr so that a dispatch snapshot keeps it
// valid after it leaves the lists; once dead is set, its delegate pointer must not be used.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr; // not owned: a delegate unregisters before it goes away
    int priority = 0;
    bool swallows = false;
    bool targeted = false;
    // Breaks ties between equal priorities. setPriority leaves it alone, so a moved handler keeps
    // its age.
    uint64_t registration = 0;
    bool dead = false;
    std::vector<RefPtr<Touch>> claimed; // targeted only: the touches it took in began

    [[nodiscard]] bool hasClaimed(const Touch* t) const {
        return std::any_of(claimed.begin(), claimed.end(), [&](const RefPtr<Touch>& c) { return c.get() == t; });
    }
    void release(const Touch* t) {
        std::erase_if(claimed, [&](const RefPtr<Touch>& c) { return c.get() == t; });
    }
};

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

// Lower priority first; equal priorities newest first.
void TouchDispatcher::add(std::shared_ptr<Handler> handler) {
    auto& list = handler->targeted ? m_targeted : m_standard;
    // Finds the first handler that must come after the new one. In a list of priority 0
    // (registration 2), 0 (registration 1) and 5 (registration 3), a new handler with priority 0
    // and registration 4 goes to the very front, while one with priority 3 goes just before the 5.
    auto pos = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Handler>& h) {
        return h->priority > handler->priority ||
               (h->priority == handler->priority && h->registration < handler->registration);
    });
    list.insert(pos, std::move(handler));
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) {
        return;
    }
    // A delegate has one registration across both lists: adding it again replaces the old one, and
    // the touches that one had claimed are forgotten.
    removeDelegate(delegate);
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->swallows = swallowsTouches;
    h->targeted = true;
    h->registration = ++m_registrations;
    add(std::move(h));
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) {
        return;
    }
    removeDelegate(delegate);
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    h->registration = ++m_registrations;
    add(std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    for (auto* list : {&m_targeted, &m_standard}) {
        std::erase_if(*list, [&](const std::shared_ptr<Handler>& h) {
            if (h->delegate == delegate) {
                // A dispatch in progress may still hold this handler in its snapshot; the flag
                // stops it from calling the delegate.
                h->dead = true;
                return true;
            }
            return false;
        });
    }
}

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&m_targeted, &m_standard}) {
        for (auto& h : *list) {
            h->dead = true;
        }
        list->clear();
    }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&m_targeted, &m_standard}) {
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& h) { return h->delegate == delegate; });
        if (it != list->end()) {
            // Take a reference before erasing, or the list could free the handler. Moving the same
            // object keeps its claimed touches.
            std::shared_ptr<Handler> h = *it;
            list->erase(it);
            h->priority = priority;
            add(std::move(h));
        }
    }
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    for (const auto* list : {&m_targeted, &m_standard}) {
        if (std::any_of(list->begin(), list->end(), [&](const auto& h) { return h->delegate == delegate; })) {
            return true;
        }
    }
    return false;
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) { dispatch(Phase::Began, touches); }
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) { dispatch(Phase::Moved, touches); }
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) { dispatch(Phase::Ended, touches); }
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) { dispatch(Phase::Cancelled, touches); }

// With touches A and B and a swallowing handler that claims A, standard handlers get only B; when
// nothing is left they are not called. m_enabled is read once, so switching it off in a callback
// takes effect from the next event.
void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    const bool finishing = phase == Phase::Ended || phase == Phase::Cancelled;
    if (!m_enabled) {
        // Nobody hears it, but a finished touch must not stay claimed.
        if (finishing) {
            for (auto& h : m_targeted) {
                for (Touch* t : touches) {
                    h->release(t);
                }
            }
        }
        return;
    }

    // Snapshots: handlers added meanwhile wait for the next event, removed ones are skipped.
    const auto targeted = m_targeted;
    std::vector<Touch*> unswallowed;
    for (Touch* touch : touches) {
        RefPtr<Touch> keepTouch(touch);
        bool swallowed = false;
        for (const auto& h : targeted) {
            if (h->dead) {
                continue;
            }
            if (phase == Phase::Began) {
                // Holds the delegate's owner across the callback, which may drop other references
                // to it.
                RefPtr<Ref> keep(h->delegate->touchDelegateOwner());
                const bool claimed = h->delegate->onTouchBegan(touch);
                // The callback may have unregistered this handler. It then records no claim, but
                // its answer still counts for swallowing below.
                if (claimed && !h->dead) {
                    h->claimed.push_back(keepTouch);
                }
                if (claimed && h->swallows) {
                    swallowed = true;
                    break;
                }
                continue;
            }
            // Later phases reach only handlers that claimed this touch, so one added mid-touch
            // hears nothing of it.
            if (!h->hasClaimed(touch)) {
                continue;
            }
            if (finishing) {
                // The claim is gone before the delegate runs; keepTouch still holds the touch.
                h->release(touch);
            }
            RefPtr<Ref> keep(h->delegate->touchDelegateOwner());
            switch (phase) {
            case Phase::Moved: h->delegate->onTouchMoved(touch); break;
            case Phase::Ended: h->delegate->onTouchEnded(touch); break;
            case Phase::Cancelled: h->delegate->onTouchCancelled(touch); break;
            case Phase::Began: break;
            }
            if (h->swallows) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) {
            unswallowed.push_back(touch);
        }
    }
    if (finishing) {
        // A handler that went away mid-touch may still list it.
        for (auto& h : targeted) {
            for (Touch* t : touches) {
                h->release(t);
            }
        }
    }

    if (unswallowed.empty()) {
        return;
    }
    // Copied only now, so standard handlers that a targeted callback added or removed already
    // count for this event.
    const auto standard = m_standard;
    for (const auto& h : standard) {
        if (h->dead) {
            continue;
        }
        RefPtr<Ref> keep(h->delegate->touchDelegateOwner());
        switch (phase) {
        case Phase::Began: h->delegate->onTouchesBegan(unswallowed); break;
        case Phase::Moved: h->delegate->onTouchesMoved(unswallowed); break;
        case Phase::Ended: h->delegate->onTouchesEnded(unswallowed); break;
        case Phase::Cancelled: h->delegate->onTouchesCancelled(unswallowed); break;
        }
    }
}

} // namespace engine

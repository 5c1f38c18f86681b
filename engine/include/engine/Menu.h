#pragma once

#include "engine/Layer.h"
#include "engine/MenuItem.h"

#include <initializer_list>
#include <vector>

namespace engine {

// Menus sit before ordinary layers (priority 0) in touch dispatch.
inline constexpr int kMenuHandlerPriority = -128;

// A layer of menu items that takes touches as a targeted, swallowing handler. A touch that
// begins on an enabled, visible item is claimed: that item shows pressed while the finger
// stays on it, and its call-back runs when the finger is lifted on it. A touch that begins
// on no item (or while the menu is disabled or hidden) is not claimed and goes on to the
// handlers after the menu. A point that a clipping node above the menu cuts away (an item
// scrolled out of a clipped list) is on no item. Position (0, 0) and no anchor offset: items are placed in the
// menu's space, which is the parent's unless the menu is moved.
class Menu : public Layer {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::initializer_list<MenuItem*> items);
    static RefPtr<Menu> create(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

    // Lines the items up through the menu's origin, `padding` points apart.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    [[nodiscard]] MenuItem* getSelectedItem() const { return m_selected.get(); }

private:
    MenuItem* itemForTouch(Touch* touch) const;
    bool m_enabled = true;
    // The item under the claimed finger; held so a call-back that removes it cannot leave it dangling.
    RefPtr<MenuItem> m_selected;
};

} // namespace engine

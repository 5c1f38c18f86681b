/*
 * Turns one touch at a time into the highlighting and activation of menu items, and can lay the
 * items out in a centred column or row. A touch that begins on an item highlights it, moves carry
 * the highlight to whichever item is under the finger, and lifting the finger activates the item
 * only if it is still there. The highlighted item is the state shared by the touch handlers,
 * setEnabled and onExit, and it is lowered before it is forgotten.
 */
#include "engine/Menu.h"

#include "engine/ClippingNode.h"
#include "engine/Touch.h"

namespace engine {

RefPtr<Menu> Menu::create() { return createAndInit<Menu>(); }

RefPtr<Menu> Menu::create(std::initializer_list<MenuItem*> items) { return create(std::vector<MenuItem*>(items)); }

RefPtr<Menu> Menu::create(const std::vector<MenuItem*>& items) {
    auto menu = RefPtr<Menu>::adopt(new Menu());
    if (!menu->initWithItems(items)) {
        return nullptr;
    }
    return menu;
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    setPosition(0, 0);
    int z = 0;
    for (MenuItem* item : items) {
        // Null items (a missing image) are skipped, as addChild would.
        addChild(item, z++);
    }
    return true;
}

// Disabling in the middle of a touch drops the highlight, so the later end of that touch finds
// nothing to activate.
void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled && m_selected) {
        m_selected->unselected();
        m_selected = nullptr;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // Items scrolled out of a clipped list are not there for the finger either.
    if (ClippingNode::isClippedAway(this, touch->getLocation())) {
        return nullptr;
    }
    // The menu's own space is used because item rectangles are compared there, as positions within
    // their parent.
    const Vec2 local = convertTouchToNodeSpace(touch);
    const auto& children = getChildren();
    // Topmost first: the last drawn child wins where items overlap.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // While an item is highlighted a second finger is refused, so it cannot take over the
    // selection.
    if (!m_enabled || m_selected) {
        return false;
    }
    // A hidden ancestor hides the menu too, though the menu's own flag may still say visible.
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    m_selected = RefPtr<MenuItem>(itemForTouch(touch));
    if (!m_selected) {
        return false;
    }
    m_selected->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    // Null when the finger is off the items: the highlight goes, but a later move onto an item
    // brings it back.
    MenuItem* now = itemForTouch(touch);
    if (now == m_selected.get()) {
        return;
    }
    if (m_selected) {
        m_selected->unselected();
    }
    m_selected = RefPtr<MenuItem>(now);
    if (m_selected) {
        m_selected->selected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!m_selected) {
        return;
    }
    // The finger may have left the item by a move the dispatcher folded into the end.
    RefPtr<MenuItem> item = std::move(m_selected);
    // The selection is cleared before activation, so a call-back that disables or removes this
    // menu finds no item left to lower.
    m_selected = nullptr;
    item->unselected();
    if (itemForTouch(touch) == item.get()) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    if (m_selected) {
        m_selected->unselected();
        m_selected = nullptr;
    }
}

// A selection left over from an unfinished touch would make onTouchBegan refuse new touches once
// the menu is shown again.
void Menu::onExit() {
    if (m_selected) {
        m_selected->unselected();
        m_selected = nullptr;
    }
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between children. Two items 40 high with
    // padding 10 give 90, so their centres land at y 25 and -25, first child on top.
    float height = -padding;
    for (const auto& child : getChildren()) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (const auto& child : getChildren()) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (const auto& child : getChildren()) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Goes left to right in child order: widths 30 and 50 with padding 10 span 90, which puts the
    // centres at x -30 and 20.
    float x = -width / 2;
    for (const auto& child : getChildren()) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

} // namespace engine

/*
 * Provides the pressable item a menu drives, and a version of it that shows one of up to three
 * sprites for its normal, pressed and disabled states. The base keeps the flags and runs the
 * call-back; the image version calls the base first and then picks the visible sprite again from
 * those flags. The sprites are children of the item, so changing a picture also changes the child
 * list.
 */
#include "engine/MenuItem.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (m_enabled && m_callback) {
        // The call-back may remove the item (or its whole scene); keep both alive meanwhile.
        RefPtr<MenuItem> self(this);
        // Running a copy lets the call-back replace the item's own call-back without destroying
        // the function being executed.
        Callback callback = m_callback;
        callback(this);
    }
}

void MenuItem::selected() { m_selected = true; }
void MenuItem::unselected() { m_selected = false; }
void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, Callback callback) {
    // Only the normal picture is required; when one of the others is not given or fails to load,
    // the normal one stands in for it.
    RefPtr<Sprite> n = Sprite::create(normal);
    if (!n) {
        return nullptr;
    }
    RefPtr<Sprite> s = selected.empty() ? nullptr : Sprite::create(selected);
    RefPtr<Sprite> d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return createWithSprites(n, s, d, std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, "", std::move(callback));
}

RefPtr<MenuItemImage> MenuItemImage::createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled,
                                                       Callback callback) {
    auto item = RefPtr<MenuItemImage>::adopt(new MenuItemImage());
    if (!item->initWithSprites(normal, selected, disabled, std::move(callback))) {
        return nullptr;
    }
    return item;
}

bool MenuItemImage::initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    if (!Node::init() || !normal) {
        return false;
    }
    setCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a plain pointer and the child list holds the sprite, so the old sprite leaves the
// list before the slot is overwritten.
void MenuItemImage::replaceImage(Sprite*& slot, Sprite* sprite) {
    // Without this, setting the same sprite again would remove it first and could release it
    // before it was added back.
    if (slot == sprite) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = sprite;
    if (sprite) {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        addChild(sprite);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    replaceImage(m_normal, sprite);
    // The item takes its size from the normal picture alone, so the touch area does not change
    // when another picture shows. A null picture leaves the old size.
    if (m_normal) {
        setContentSize(m_normal->getContentSize());
    }
}
void MenuItemImage::setSelectedImage(Sprite* sprite) { replaceImage(m_selectedImage, sprite); }
void MenuItemImage::setDisabledImage(Sprite* sprite) { replaceImage(m_disabled, sprite); }

// Disabled wins over pressed: a disabled item shows its disabled picture, or the normal one if it
// has none, even while selected.
void MenuItemImage::updateImages() {
    Sprite* shown = m_normal;
    if (!isEnabled()) {
        shown = m_disabled ? m_disabled : m_normal;
    } else if (isSelected() && m_selectedImage) {
        shown = m_selectedImage;
    }
    for (Sprite* s : {m_normal, m_selectedImage, m_disabled}) {
        if (s) {
            s->setVisible(s == shown);
        }
    }
}

void MenuItemImage::selected() {
    // The flag must change first, as updateImages reads it.
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

} // namespace engine

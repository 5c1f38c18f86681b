#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

#include <functional>
#include <string>

namespace engine {

// Something a Menu can press. The call-back gets the item itself as the sender.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    MenuItem();
    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Runs the call-back when the item is enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // The area that takes touches, in the parent's space.
    [[nodiscard]] Rect rect() const { return boundingBox(); }

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

// A menu item shown by images: the normal one, the pressed one while a finger is down on
// it, the disabled one while disabled (each falls back to the normal image when absent).
// Its size is the normal image's; anchor (0.5, 0.5). Opacity and colour reach the images.
class MenuItemImage : public MenuItem {
public:
    // Null when the normal image is missing. Empty names mean "no such image".
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& selected,
                                        const std::string& disabled = "", Callback callback = {});
    static RefPtr<MenuItemImage> create(const std::string& normal, const std::string& selected, Callback callback);
    static RefPtr<MenuItemImage> createWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled = nullptr,
                                                   Callback callback = {});

    bool initWithSprites(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);

    void setNormalImage(Sprite* sprite);
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);
    [[nodiscard]] Sprite* getNormalImage() const { return m_normal; }
    [[nodiscard]] Sprite* getSelectedImage() const { return m_selectedImage; }
    [[nodiscard]] Sprite* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Sprite*& slot, Sprite* sprite);
    void updateImages();
    // Children of this item; the tree owns them.
    Sprite* m_normal = nullptr;
    Sprite* m_selectedImage = nullptr;
    Sprite* m_disabled = nullptr;
};

} // namespace engine

/*
 * Builds and answers the popups that hold one text and one or two buttons. build() reads
 * popup.kind to choose the window image, the text entry and the button tags, and button() reads
 * the same kind again to decide what a tag means. The tags handed out in build() must therefore
 * match those tested in button(), or a press does nothing. Answers that lead to another room
 * replace the scene without closing the popup; the others go through closePopup().
 */
#include "office/MessagePopup.h"

#include "bridge/Modeljni.h"
#include "common/GameTags.h"
#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "office/PopupLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr float kButtonY = 32.5f;

// The camera scene is where a fitting ends, the fashion show where a styling run does.
void leaveForCamera() {
    DataManager::getInstance()->mixedThemeOutfit = 1;
    SceneFactory::replace(SceneId::CameraUI);
}

} // namespace

// Kinds 15 to 19 map to consecutive entries, so kind 17 gives 520 + (17 - 15) = 522.
int MessagePopup::textEntry(int kind) {
    switch (kind) {
    case 14: return 507;
    case 15:
    case 16:
    case 17:
    case 18:
    case 19: return 520 + (kind - 15);
    case 21: return 650;
    case 23: return 651;
    default: return -1;
    }
}

void MessagePopup::build(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    const int kind = popup.kind;
    Sprite* window = popup.makeWindow(kind == 23 ? "pop_window_0_long.png" : "pop_window_0.png");
    if (!window) return;
    const Size size = window->getContentSize();

    const float fontSize = (kind == 21 || kind == 23) ? 12 : 14;
    if (RefPtr<Label> text =
            Label::create(stringType(textEntry(kind)), "Verdana", fontSize, Size{}, TextAlignment::Center)) {
        text->setColor(Color3B::black());
        text->setPosition(size.width / 2, size.height / 2 + 18);
        window->addChild(text, 10);
    }

    std::vector<MenuItem*> items;
    RefPtr<MenuItemImage> ok, back;
    if (kind == 14) {
        ok = popup.textButton(618, 619, kPopupOkTag, {size.width / 2 + 50, kButtonY});
        back = popup.textButton(608, 609, kPopupBackTag, {size.width / 2 - 50, kButtonY});
        // Only the look changes here: the button is dimmed during the tutorial, while its tag is
        // still handled in button().
        if (back && dm->tutorialActive) back->setOpacity(100);
    } else {
        const int tag = kind == 21 ? kPopupRateTag : kind == 23 ? kPopupPhotoHintTag : kPopupOkTag;
        ok = popup.textButton(618, 619, tag, {size.width / 2, kButtonY});
    }
    if (ok) items.push_back(ok.get());
    if (back) items.push_back(back.get());
    // The window's own buttons take the close button's place.
    RefPtr<Menu> menu = Menu::create(items);
    // A plain pointer; the window owns the menu once it is added as a child on the next line.
    popup.closeMenu = menu.get();
    if (menu) window->addChild(menu, 10);
}

void MessagePopup::button(PopupLayer& popup, int tag) {
    DataManager* dm = DataManager::getInstance();
    switch (popup.kind) {
    case 14:
        if (tag == kPopupOkTag) {
            if (dm->fittingMode) {
                leaveForCamera();
            } else {
                SceneFactory::replace(SceneId::FashionShow);
            }
        } else if (tag == kPopupBackTag) {
            popup.closePopup();
        }
        break;
    case 21:
        if (tag == kPopupRateTag) {
            popup.closePopup();
            // Cleared before open_url() so the request no longer counts as waiting; the store is
            // saved here only when deviceType is 3.
            dm->ratePromptPending = 0;
            if (dm->deviceType == 3) dm->saveAppData();
            open_url();
        }
        break;
    case 23:
        if (tag == kPopupPhotoHintTag) leaveForCamera();
        break;
    default:
        if (tag == kPopupOkTag) popup.closePopup();
        break;
    }
}

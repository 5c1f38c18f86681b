#pragma once

// The one modal popup of the game. Its kind decides what it shows: the quest list (1), the
// show's theme carousel (2), the theme select (4), the model select (5), the purchase offer
// of an item (6), the model scout (12), the level-up celebration (13), notices and
// confirmations (14-19, 21, 23) and the sound options (22). This class is the shared frame:
// dimmer, window, close button, the modal flag, touch routing to a list, the one button
// dispatcher and closing. Each kind's content is built by its own class (QuestListPopup,
// ShowPopup, ThemePopup, ModelPopup, LevelUpPopup, MessagePopup, SoundOptionsPopup,
// PurchaseOfferPopup); the methods here are the entry points the game and the tutorial call.

#include <array>
#include <cstdint>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace engine {
class ColorLayer;
class Menu;
class MenuItemImage;
class Touch;
} // namespace engine

class Room;
class ScrollLayer;

// Tags inside a popup: its window, and the buttons the dispatcher tells apart.
constexpr int kPopupWindowTag = 33;
constexpr int kPopupCloseTag = 25;
constexpr int kPopupOkTag = 28;
constexpr int kPopupRateTag = 29;
constexpr int kPopupBackTag = 30;
constexpr int kPopupPhotoHintTag = 34;

class PopupLayer : public engine::Layer {
public:
    // A popup of `kind`, built and on its way; null when it cannot be built.
    static engine::RefPtr<PopupLayer> create(int kind);
    explicit PopupLayer(int kind) : kind(kind) {}
    ~PopupLayer() override;

    bool init() override;
    // The content of `kind`, after the frame every kind shares.
    void initVar();

    // The handler of every button: the guards, then the kind's branch, then the close tag.
    void buttonTouch(engine::Ref* sender);
    void closePopup();

    // Sound options (kind 22).
    void effectSoundEvent();
    void bgSoundEvent();
    // Purchase offer (kind 6).
    void PurchaseOkClicked();
    // Level-up celebration (kind 13), in the order they run.
    void modelAppearaceEffect();
    void callBackModel();
    void levelUpModelOpenEffect();

    // Quest list (kind 1).
    void QuestListGoButtonClicked(engine::Ref* sender);
    void ModelAccessError();
    [[nodiscard]] static engine::RefPtr<engine::Sprite> createModelUpperBody(int model, int variant);
    static void rewardNumberSetting(int coins, int experience, engine::Node* box);
    // The open popup becomes the show popup or the model scout and slides up into view.
    void attendFashionShow();
    void ModelPopupAccess();

    // Model popups (kinds 12 and 5).
    void ChangeModelLayer();
    void replaceScrollLayer(int model);

    // Show popup (kind 2): the attend button, and the page dot the carousel moves.
    void attendButton(engine::Ref* sender);
    void moveThemeHighlight(int theme);

    // The rooms on the running scene, by their tags; null when that room is not there.
    [[nodiscard]] Room* getOfficeRoom() const;
    [[nodiscard]] Room* getMakeupRoom() const;
    [[nodiscard]] Room* getHairRoom() const;
    [[nodiscard]] Room* getDressRoom() const;
    [[nodiscard]] Room* getFashionShow() const;
    // The makeup room's model layer and makeup picker.
    [[nodiscard]] engine::Node* getModelLayer() const;
    [[nodiscard]] engine::Node* getMakeupLayer() const;

    // Drags on a list go to it (kinds 1, 4, 5 and 12); the popup keeps every touch from the
    // scene below.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // A button item of the popup's look (images of two text entries) calling buttonTouch.
    engine::RefPtr<engine::MenuItemImage> textButton(int upEntry, int downEntry, int tag, engine::Vec2 position);
    // The window's centre in the popup's space, where every kind's window rests.
    [[nodiscard]] engine::Vec2 centre() const;
    // The kind's window from `image`, resting at the centre; it joins the popup when the
    // kind's content is built, so what the content put on the popup meanwhile lies below it.
    engine::Sprite* makeWindow(const std::string& image);
    // The wide list window the model and theme selects share: the title image of text entry
    // `titleEntry` on top, the close button in its corner.
    engine::Sprite* makeListWindow(const std::string& image, int titleEntry);
    // The close button moved to the corner of the larger windows.
    void moveCloseToCorner();
    // A list over `rect` in the window's space, on the popup above the window.
    ScrollLayer* addList(const engine::Rect& rect, int type);

    int kind = 0;
    bool swallowNextTap = false;
    engine::Sprite* window = nullptr;
    engine::Menu* closeMenu = nullptr;
    engine::ColorLayer* dimmer = nullptr;
    ScrollLayer* scrollList = nullptr;
    bool forQuestPick = false;
    int32_t errorShown = 0;
    engine::Sprite* levelUpContent = nullptr;
    engine::Sprite* unlockContainer = nullptr;
    engine::Sprite* rays = nullptr;
    int32_t unlockedModel = -1;
    engine::Sprite* offerThumb = nullptr;
    engine::Sprite* themeHighlight = nullptr;
    // Kind 12: the card of each model; model 19 has none.
    std::array<engine::Sprite*, 24> cards{};

private:
    void turnInto(int newKind);
    [[nodiscard]] bool isListKind() const;
    [[nodiscard]] bool listTakesTouches() const;
    void endListDrag(engine::Touch* touch);
    engine::RefPtr<engine::Sprite> m_newWindow; // held from makeWindow until it joins the popup
    bool m_closed = false;
    // Counted among the popups alive (see the destructor).
    bool m_counted = false;
};

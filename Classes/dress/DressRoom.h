#pragma once

// The third styling room: the model small on the left, the clothes panel on the right with
// one tab per item group of the theme and that tab's picker inside it. Tabs zoom the model
// onto what they dress (upper body, feet, or the whole model); the complete button checks
// the outfit before the show (or, in a free fitting, the camera). Its root layer carries
// kDressRoomTag, which is how the model layer and the pickers find it.

#include <cstdint>
#include <vector>

#include "common/Room.h"
#include "common/TopBar.h"
#include "dress/DressRoomTabs.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace engine {
class FiniteTimeAction;
class Menu;
class Touch;
} // namespace engine

class ModelLayer;

class DressRoom : public engine::Layer, public Room {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<DressRoom> create();
    // Use create(): a bare room has nothing on it until init().
    DressRoom() = default;
    ~DressRoom() override;

    bool init() override;
    bool initWithDressRoom();

    // Builds the tabs of the current theme and selects the first; also after a theme change.
    void setLayer();
    // Opens the picker of `tab` and zooms the model the way that tab wants it.
    void setMaskqueradeSubMenu(int tab);
    // Lowers a tab the way a deselected tab goes down (the tutorial moves tabs itself).
    void goCall_Tutorial(engine::Node* node);
    // Touch handling off / on around the animations; the tutorial keeps it off throughout.
    void touchedStateTrue();
    void touchedStateFalse();

    // Buttons.
    void nextTouched();
    void backButtonClicked();
    void ThemeSelect();
    void soundMute(engine::Ref* sender);

    // The room contract.
    TopBar& statusBar() override { return bar; }
    void NumberSchedule() override { bar.NumberSchedule(); }
    void levelVarEvent() override;
    void levelUpEffect() override;
    void soundMenuEnabled(bool enabled) override { bar.setSoundMenuEnabled(enabled); }
    void rebuildPicker() override { setLayer(); }

    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void keyBackClicked() override;

    // What the current theme's tab `tab` opens; Dress for a tab the theme does not have.
    [[nodiscard]] DressTabPicker tabPicker(int tab) const;
    [[nodiscard]] int tabCount() const { return static_cast<int>(tabs.size()); }
    // The zoom button on screen ("zoomin.png" or "zoomout.png").
    [[nodiscard]] engine::Sprite* shownZoomButton() const { return zoomed ? zoomOutButton.get() : zoomInButton.get(); }

    // Nodes of this room's own subtree; its children keep them alive.
    engine::Sprite* clothesPanel = nullptr;
    engine::Sprite* panelFront = nullptr;
    engine::Sprite* topBar = nullptr;
    engine::Menu* buttonMenu = nullptr;
    engine::Menu* themeMenu = nullptr;
    ModelLayer* modelLayer = nullptr;
    engine::Layer* picker = nullptr;
    TopBar bar;

    // The tabs of the theme, in order (also this room's children), and the one selected.
    std::vector<engine::RefPtr<engine::Sprite>> tabs;
    int selectedTab = 0;
    // Both zoom buttons are kept; only the one that fits the model's size is attached.
    engine::RefPtr<engine::Sprite> zoomInButton;
    engine::RefPtr<engine::Sprite> zoomOutButton;
    bool zoomed = false;
    bool feetZoom = false;

private:
    void buildZoomButtons(float W, float H);
    void openPicker(DressTabPicker kind);
    // Dress and lower wear back to full opacity (the feet zoom leaves one of them see-through).
    void restoreGarments();
    void zoomIn();
    void zoomOut();
    void feetZoomIn();
    void runZoom(float scale, engine::Vec2 position);
    // Puts the zoom button that matches `enlarged` on screen.
    void showZoomButton(bool enlarged);
    void selectTab(int tab);
    void openPopup(int kind);
    // Up 20 and back 10: how a selected tab rises; its reverse lowers a deselected one.
    [[nodiscard]] static engine::RefPtr<engine::FiniteTimeAction> tabRise();
    [[nodiscard]] bool dressed(int& missingKind) const;
};

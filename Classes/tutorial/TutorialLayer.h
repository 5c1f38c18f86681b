#pragma once

// The first-run tutorial: a see-through layer each scene puts over itself while the store's
// `tutorialActive` is set. It takes every touch, shows a finger where the player should
// tap, accepts only a tap near that finger and then does what was pointed at itself, through
// the scene's and the popups' own operations. Its stage names the scene it is on: 1 office,
// 2 makeup room, 3 hair room, 4 dress room, 5 fashion show.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

namespace engine {
class Touch;
} // namespace engine

class DressRoom;
class FashionShow;
class HairRoom;
class MakeupRoom;
class Office;
class PopupLayer;
struct TutorialStep;

class TutorialLayer : public engine::ColorLayer {
public:
    static engine::RefPtr<TutorialLayer> create(int stage);
    TutorialLayer() = default;
    ~TutorialLayer() override;

    bool init(int stage);
    void initVar();

    // Enters the step now held in `step`: the last step's guides go, the new step's entry
    // runs, and touches open again 0.5 s later.
    void changeCounter();
    void touchOn();
    // The office's model-button demonstration and the model popup's rise call back here.
    void actionCallback();
    // A popup the tutorial opened has risen into view: the finger goes onto it.
    void popupActionCallBack(engine::Node* popup);

    void createFinger(engine::Vec2 point);
    void fingerAction(engine::Sprite* sprite);
    // The tap bands of a finger F that points down (under it) and up (over it); all bounds
    // are strict.
    [[nodiscard]] static bool isTouchFinger(engine::Vec2 point, const engine::Sprite* sprite, float a, float b);
    [[nodiscard]] static bool isTouchFingerUP(engine::Vec2 point, const engine::Sprite* sprite, float a, float b);

    // The per-frame poll of the store flags that end a waiting step.
    void flagCheckRoot();

    // Switches the dress room to `tab` the way a touch on the tab at `index` would.
    void setDressRoomSubMenu(int tab, int index);

    // The scene under the layer (always its parent); null when it is another one.
    [[nodiscard]] Office* getOfficeScene() const;
    [[nodiscard]] MakeupRoom* getMakeUpScene() const;
    [[nodiscard]] HairRoom* getHairRoomScene() const;
    [[nodiscard]] DressRoom* getDressRoomScene() const;
    [[nodiscard]] FashionShow* getFashionRoomScene() const;

    // The table entry of the current step.
    [[nodiscard]] const TutorialStep* currentStep() const;
    // A point, in this layer's space, where a tap now advances the step; none while the
    // layer is not listening or the step waits for something other than a tap. Tests and
    // the self-playing demo tap here.
    [[nodiscard]] std::optional<engine::Vec2> pointToTap() const;
    // In the makeup room's drag step: from the stick to the middle of the eye zone, in this
    // layer's space; none at any other time.
    [[nodiscard]] std::optional<std::pair<engine::Vec2, engine::Vec2>> stickDrag() const;
    // The eye zone the stick is dragged onto, in the makeup room's space.
    [[nodiscard]] engine::Rect eyeZone() const;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The captions and the finger of the current step; they go at the next step.
    std::vector<engine::RefPtr<engine::Sprite>> guides;
    int32_t stage = 0;
    int32_t step = 0;
    // The popup the tutorial opened last, and its purchase popup; both are children of this
    // layer and are forgotten when the tutorial closes them.
    engine::Node* popup = nullptr;
    engine::Node* purchasePopup = nullptr;
    engine::Sprite* finger = nullptr;
    bool touchOpen = true;

private:
    void enterStep();
    // touchOn() after the 0.5 s that keeps a second tap from skipping a step.
    void openTouchesLater();
    // Each stage's entry actions; false when the step keeps touches closed for now.
    bool enterOfficeStep();
    bool enterMakeupStep();
    bool enterHairStep();
    bool enterDressStep();
    bool enterShowStep();
    // The advancing touch's own action, before the next step is entered.
    void advanceAction();
    void stylingAdvanceAction();
    void dressAdvanceAction();

    // The office's popups: the one the tutorial opened last if it is still open, opening one
    // that rises, closing it, and pressing a button of it (or of the purchase popup).
    [[nodiscard]] PopupLayer* ownPopup() const;
    void openPopup(int kind);
    void closeOwnPopup();
    static void pressButton(engine::Node* target, int tag);
    [[nodiscard]] bool modelListHasFirstEntry() const;
    void pointAtFirstModel();
    void modelPopupRisen(engine::Node* popupNode);

    // The makeup stick's drag in the makeup room.
    void stickTouchBegan(engine::Vec2 point);
    void stickTouchMoved(engine::Touch* touch);
    void stickTouchEnded();
    // The finger's way from the stick to the eye, again and again.
    void showStickDrag();
    // The styling rooms' background panel, in this layer's space.
    [[nodiscard]] engine::Rect roomPanelBox() const;
    // A box of `node`'s parent's space in this layer's space.
    [[nodiscard]] engine::Rect boxInLayer(const engine::Node* node) const;

    // A popup that rises: added at z 10 from (0, -100) and moved up into view in 0.5 s;
    // then `done` runs.
    void rise(engine::RefPtr<engine::Node> popupNode, void (TutorialLayer::*done)(engine::Node*));
    // `node` if it is still one of this layer's children, else null (the pointer is never read).
    [[nodiscard]] engine::Node* ownChild(engine::Node* node) const;
    // The panel of `popupNode` (its child tagged as the popups' window) in this layer's space.
    [[nodiscard]] engine::Rect panelBox(engine::Node* popupNode) const;
    void addGuide(engine::RefPtr<engine::Sprite> sprite, int z);
    void clearGuides();
    void startPoll();
    void stopPoll();
    // The finger's box where it was put, before it bobs: taps aimed there stay in the band.
    engine::Rect m_fingerRest;
    // The office's quest button point: its top less 15, above its middle.
    [[nodiscard]] engine::Vec2 questButtonPoint() const;
};

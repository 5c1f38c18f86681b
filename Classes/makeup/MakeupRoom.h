#pragma once

// The first styling room: the model's face enlarged on the left, the makeup picker on the
// right. A colour chosen in the picker becomes a makeup stick the player drags onto the
// face. Eye colour goes on when the stick reaches the eye; eyebrows and lips are painted:
// the old face is frozen in a snapshot laid over the model, the new colour is put on the
// model underneath, and the stick's tip erases the snapshot wherever it passes.

#include <optional>

#include "common/Room.h"
#include "common/TopBar.h"
#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "model/MakeupStrokeHost.h"

namespace engine {
class Menu;
class Touch;
} // namespace engine

class MakeupLayer;
class ModelLayer;

class MakeupRoom : public engine::Layer, public Room, public MakeupStrokeHost {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<MakeupRoom> create();
    // Use create(): a bare room has nothing on it until init().
    MakeupRoom() = default;
    ~MakeupRoom() override;

    bool init() override;

    // The stroke the model layer starts when a colour is picked.
    void touchMakeup(ModelSprite slot) override;
    void removeMakeup() override;
    void createMakeUpStick(ModelSprite slot, int item) override;
    // Every frame while eyebrows or lips are painted: the brush erases the snapshot.
    void makeupRoot();

    // The reward layer for the quest the next button cleared.
    void reward(int value);
    // A new model layer after the model-select popup picked another model.
    void createModel() override;

    void nextTouched(engine::Ref* sender = nullptr);
    void backButtonClicked(engine::Ref* sender = nullptr);
    void soundMute(engine::Ref* sender = nullptr);

    TopBar& statusBar() override { return bar; }
    void NumberSchedule() override { bar.NumberSchedule(); }
    void levelVarEvent() override;
    void levelUpEffect() override;
    void soundMenuEnabled(bool enabled) override { bar.setSoundMenuEnabled(enabled); }
    void countNumber() { bar.countNumber(); }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void keyBackClicked() override;

    // The stick is being dragged.
    bool dragging = false;
    // A stick is out and not used up.
    bool stickActive = false;
    // The snapshot of the old face; a child of this room.
    engine::RenderTexture* revealTexture = nullptr;
    // Held here, never on stage: drawn into the snapshot, it clears what it covers.
    engine::RefPtr<engine::Sprite> eraserBrush;
    engine::Sprite* stick = nullptr;
    engine::Vec2 brushPoint;
    engine::Vec2 tipPoint;
    // Level badge and bar, counters, sound button and the coin count-up.
    TopBar bar;
    engine::Sprite* makeupBackground = nullptr;
    engine::Menu* buttonMenu = nullptr;
    ModelLayer* modelLayer = nullptr;
    MakeupLayer* makeupLayer = nullptr;

private:
    void buildButtons();
    void placeModel();
    void stampBrush(engine::Vec2 at);
    void paintAt(engine::Vec2 tip);

    // Where the brush was last drawn in this stroke; none right after the stick was picked
    // up, so a new contact does not join the place it was dropped.
    std::optional<engine::Vec2> m_lastStamp;
    // The brush has a point of this stroke to erase at.
    bool m_brushArmed = false;
    // Where the part the stroke replaces was drawn, on the snapshot.
    engine::Rect m_oldPartArea;
};

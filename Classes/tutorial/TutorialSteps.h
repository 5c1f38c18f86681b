#pragma once

// What each step of the first-run tutorial waits for, as data: which way the finger points,
// what advances the step (a touch in one of the finger's bands, the makeup-stick drag, or a
// flag the per-frame poll watches), the click it answers with and the step that follows.
// What a step does when it is entered is the layer's own code, by stage.

#include <cstdint>

// Stages: the scene that hosts the layer.
enum TutorialStage : int32_t {
    kTutorialOffice = 1,
    kTutorialMakeup = 2,
    kTutorialHair = 3,
    kTutorialDress = 4,
    kTutorialShow = 5,
};

enum class TutorialAdvance {
    // Nothing the player does: a call-back, a poll or the end of the stage moves on.
    None,
    // Any touch at all.
    AnyTouch,
    // The band under a finger that points down (isTouchFinger).
    UnderFinger,
    // The band over a finger that points up (isTouchFingerUP).
    OverFinger,
    // Under the finger, and only while no popup is open.
    UnderFingerNoPopup,
    // The makeup stick dragged onto the eye zone.
    StickDrag,
};

struct TutorialStep {
    int32_t step = 0;
    bool fingerUp = false;
    TutorialAdvance advance = TutorialAdvance::None;
    // The band's margins: sideways, and below (down finger) or above (up finger).
    float a = 0;
    float b = 0;
    // Played on the advancing touch when effects are on; null for none.
    const char* sound = nullptr;
    // -1 at the last step of a stage.
    int32_t next = -1;
};

// The step `step` of `stage`, or null when the stage has no such step.
[[nodiscard]] const TutorialStep* tutorialStep(int32_t stage, int32_t step);

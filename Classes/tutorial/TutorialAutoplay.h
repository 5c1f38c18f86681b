#pragma once

// What a player following the tutorial does next on the running scene: tap where the finger
// asks, drag the makeup stick onto the eye, or press the OK of a reward or of the level-up's
// notice that stands between two steps. The tests that play the tutorial, the self-playing
// demo and the hints for a driven window all read it, so they go where the finger goes.

#include <string>

#include "engine/Geometry.h"

struct TutorialMove {
    enum class Kind {
        // Something is moving (a popup rising, a count-up, a scene change): look again later.
        Wait,
        Tap,
        Drag,
        // The tutorial is over and the office is showing with nothing left to press.
        Done,
    };
    Kind kind = Kind::Wait;
    // The tap, or where a drag starts and ends, in design points.
    engine::Vec2 from;
    engine::Vec2 to;
    // For logs: what is being pressed.
    const char* what = "";
};

[[nodiscard]] TutorialMove nextTutorialMove();

// Where the tutorial is, for file names and logs: "office-step-2", "makeup-reward", "office-tutorial-over".
[[nodiscard]] std::string tutorialWhere();

#pragma once

#include "engine/Application.h"
#include "engine/Geometry.h"

#include <optional>

// The game as the engine sees it: the launch step, and what happens when the host sends the
// app to the background and brings it back.
class GameApplication : public engine::Application {
public:
    // Configures the display, creates the store and the host bridge, runs the logo scene and
    // preloads the sounds. Always true.
    bool applicationDidFinishLaunching() override;
    // Pauses the director, then the music.
    void applicationDidEnterBackground() override;
    // Resumes the director, then the music.
    void applicationWillEnterForeground() override;
};

// The design size for a window of `winSize` points on a frame of `frameSize` pixels: the
// height pinned to 320 on screens at least 3:2 wide, otherwise the width pinned to 480, the
// other axis following the screen. None for a window without height or width.
[[nodiscard]] std::optional<engine::Size> designSizeFor(engine::Size winSize, engine::Size frameSize);

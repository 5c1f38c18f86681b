#pragma once

namespace engine {

// The game's entry points; the game derives its application from this and the platform
// calls these on the main thread. Exactly one instance exists at a time.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The instance alive now, or null.
    static Application* getInstance();

    // Sets up the director and runs the first scene; false stops the platform.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (the host paused it).
    virtual void applicationDidEnterBackground() = 0;
    // The app is about to come back.
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine

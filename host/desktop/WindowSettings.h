#pragma once

#include <optional>
#include <string>

// What the window remembers between runs: its size when it was last a window (points, not
// pixels) and whether it was full screen. A small key=value text file in the program's
// XDG config folder; a missing or damaged file gives the defaults, key by key.
struct WindowSettings {
    static constexpr int kDefaultWidth = 960;
    static constexpr int kDefaultHeight = 640;
    // The same range --size accepts.
    static constexpr int kMinSide = 16;
    static constexpr int kMaxSide = 8192;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;

    // ~/.config/glamdrift/window.ini (XDG_CONFIG_HOME moves it).
    static std::string defaultPath();
    static WindowSettings parse(const std::string& text);
    static WindowSettings load(const std::string& path);
    [[nodiscard]] std::string text() const;
    // Creates the folder when needed; false (and a log line) when the file cannot be written.
    bool save(const std::string& path) const;

    bool operator==(const WindowSettings&) const = default;
};

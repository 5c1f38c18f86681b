#pragma once

#include "Processes.h"

#include <memory>
#include <string>

namespace harness {

// A virtual X server of its own for one test (Xvfb on a display number it picks itself, so
// parallel tests never share one), optionally with a window manager (openbox) for what only
// a managed window does: full screen, minimising, handing the focus to a window. Stopped,
// both of them, when this goes.
class XServer {
public:
    // Null, with the reason in `why`, when Xvfb (or the window manager asked for) is missing
    // or does not come up.
    static std::unique_ptr<XServer> start(int width, int height, bool windowManager, std::string& why);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", for DISPLAY.
    [[nodiscard]] const std::string& display() const { return m_display; }
    // "DISPLAY=:N" and the like, for programs started against this server.
    [[nodiscard]] std::vector<std::string> environment() const { return {"DISPLAY=" + m_display}; }
    // xdotool (or any X client) with these arguments against this server; its exit status.
    int xdotool(const std::vector<std::string>& args) const;
    // What it printed.
    [[nodiscard]] std::string xdotoolOutput(const std::vector<std::string>& args) const;

private:
    XServer() = default;
    TempDir m_dir;
    std::string m_display;
    pid_t m_server = -1;
    pid_t m_manager = -1;
};

} // namespace harness

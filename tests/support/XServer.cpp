/*
 * Runs a virtual X server for a test, with a window manager if asked, and drives it through
 * xdotool. start() looks for the tools, launches Xvfb, learns its display number through a pipe
 * and waits until the manager is up; a failure fills `why` and returns null. Pids are stored in
 * the object as they are obtained, so the destructor also stops what an unfinished start left
 * running.
 */
#include "XServer.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace harness {

std::unique_ptr<XServer> XServer::start(int width, int height, bool windowManager, std::string& why) {
    std::string xvfb = findOnPath("Xvfb");
    if (xvfb.empty() || findOnPath("xdotool").empty()) {
        why = "Xvfb and xdotool are needed";
        return nullptr;
    }
    std::string manager = windowManager ? findOnPath("openbox") : std::string();
    if (windowManager && manager.empty()) {
        why = "openbox is needed as the window manager";
        return nullptr;
    }
    std::unique_ptr<XServer> x(new XServer());
    // Xvfb writes the display it took to the pipe once it accepts clients.
    int ready[2];
    if (pipe(ready) != 0) {
        why = "no pipe";
        return nullptr;
    }
    // Only the read end closes on exec; the server must inherit the write end, whose number it
    // gets on its command line.
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    x->m_server = spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0",
                         std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"},
                        {}, x->m_dir.path + "xvfb.txt");
    // While this copy stayed open, the read below would see no end of file if Xvfb quit early, and
    // poll would wait its full 20 seconds.
    close(ready[1]);
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    // The number may arrive in pieces, so reading goes on until the newline that ends it. A failed
    // spawn skips the loop.
    while (x->m_server > 0 && number.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
        char chunk[16];
        ssize_t got = read(ready[0], chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        number.append(chunk, size_t(got));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        why = "Xvfb did not start: " + readTextFile(x->m_dir.path + "xvfb.txt");
        return nullptr;
    }
    // "99" and a newline become ":99".
    x->m_display = ":" + number.substr(0, number.find('\n'));
    if (windowManager) {
        // The manager's own files stay in the test's folder.
        std::vector<std::string> env = x->environment();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            env.push_back(std::string(name) + "=" + x->m_dir.path + "wm");
        }
        x->m_manager = spawn({manager, "--sm-disable"}, env, x->m_dir.path + "wm.txt");
        // Up once it has claimed the screen.
        bool up = false;
        for (int i = 0; i < 200 && !up; ++i) {
            // A failed xprop gives empty text and counts as not up yet. The pauses add up to 5
            // seconds at most, besides the time xprop takes.
            up = output({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, x->environment()).find("window id") !=
                 std::string::npos;
            if (!up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
        if (!up) {
            why = "the window manager did not start: " + readTextFile(x->m_dir.path + "wm.txt");
            return nullptr;
        }
    }
    return x;
}

XServer::~XServer() {
    // The manager is a client of the server, so it stops first. waitFor() kills a process that is
    // still there after ten seconds.
    for (pid_t pid : {m_manager, m_server}) {
        // A failed spawn leaves -1, and kill() with -1 would signal every process this user may
        // signal.
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitFor(pid, std::chrono::seconds(10));
        }
    }
}

// Gives xdotool's own exit status, or the negative codes of run().
int XServer::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, environment(), "/dev/null", std::chrono::seconds(20));
}

std::string XServer::xdotoolOutput(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return output(argv, environment());
}

} // namespace harness

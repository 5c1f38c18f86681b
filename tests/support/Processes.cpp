/*
 * Runs helper programs for tests and collects their exit status and text. spawn() starts a child
 * with its output sent to a file, waitFor() polls until it ends or the time is up, run() joins the
 * two, and output() has run() write to a temporary file and reads it back. A pid from spawn()
 * needs one waitFor(), which reaps it; otherwise it stays a zombie while the test process lives.
 */
#include "Processes.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace harness {

std::filesystem::path buildDir() {
    std::error_code ec;
    // The link names the running program, so /b/tests/prog gives /b. If it can't be read, the
    // result is an empty path.
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Equality is allowed so that an empty last entry is visited too: in "/bin:" start becomes 5,
    // the size, and the entry is empty, which stands for the current directory.
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        std::string dir = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        fs::path candidate = fs::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return {};
}

// A file that can't be opened reads as an empty string.
std::string readTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glamdrift-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path = mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
}

TempDir::~TempDir() {
    if (!path.empty()) {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& outputFile) {
    // Compares up to and including the '=', so "PATH=x" does not replace "PATHEXT=y". An extra
    // entry without '=' replaces nothing.
    auto sameName = [](const std::string& entry, const std::string& other) {
        size_t eq = other.find('=');
        return eq != std::string::npos && entry.compare(0, eq + 1, other, 0, eq + 1) == 0;
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) { return sameName(entry, x); })) {
            env.push_back(entry);
        }
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    // These hold pointers into the strings of argv and env, so neither may change before the spawn
    // call returns. Both lists must end in a null pointer.
    std::vector<char*> cargv, cenv;
    for (const auto& a : argv) {
        cargv.push_back(const_cast<char*>(a.c_str()));
    }
    cargv.push_back(nullptr);
    for (const auto& e : env) {
        cenv.push_back(const_cast<char*>(e.c_str()));
    }
    cenv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Has to follow the open of descriptor 1: errors then share its file and write position, and
    // the two streams don't overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // Looks the program up on PATH when its name has no slash, and reports failure through the
    // return value, not errno.
    int rc = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            // A child killed by SIGTERM, number 15, gives 143.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // SIGKILL can't be caught, so this blocking wait ends soon and reaps the child.
    waitpid(pid, &status, 0);
    return -1;
}

int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, const std::string& outputFile,
        std::chrono::milliseconds timeout) {
    pid_t pid = spawn(argv, extraEnv, outputFile);
    return pid < 0 ? -2 : waitFor(pid, timeout);
}

// The text includes what the program wrote to its error stream. A nonzero exit, a failed start or
// running past 30 seconds discards it.
std::string output(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    TempDir dir;
    std::string file = dir.path + "out.txt";
    if (run(argv, extraEnv, file, std::chrono::seconds(30)) != 0) {
        return {};
    }
    std::string text = readTextFile(file);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

} // namespace harness

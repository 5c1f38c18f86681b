#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace harness {

// The build tree the running test program belongs to (the programs sit in <build>/tests/).
std::filesystem::path buildDir();
// A program on $PATH, empty when there is none.
std::string findOnPath(const std::string& name);
std::string readTextFile(const std::string& path);

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it at the end.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path; // ends in "/"
};

// Starts `argv` (no shell) with the environment plus `extraEnv` ("NAME=value" entries
// replace inherited ones), its output and errors to `outputFile`; the pid or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
            const std::string& outputFile = "/dev/null");
// The exit status (128 + signal when killed by one), or -1 when it had to be killed after
// `timeout`.
int waitFor(pid_t pid, std::chrono::milliseconds timeout);
// spawn, then waitFor; -2 when it did not start.
int run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
        const std::string& outputFile = "/dev/null", std::chrono::milliseconds timeout = std::chrono::seconds(120));
// What `argv` printed, trailing newlines removed; empty when it failed.
std::string output(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});

} // namespace harness

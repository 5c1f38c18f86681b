#pragma once

// A folder of its own for the running test: under the system's temporary directory, named
// after `prefix`, the process and the test, emptied and created afresh. The caller removes
// it when done.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace harness {

inline std::filesystem::path freshTestDir(const std::string& prefix) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + std::to_string(::getpid());
    if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
    for (char& c : name) {
        if (c == '/') c = '_'; // parameterised test names carry slashes
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace harness

// glamdrift --java-host: the game's host calls reach the Java host class in a JVM the program
// starts, and the class's answers reach the game through the native methods it registered.

#include "Processes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using harness::buildDir;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the Java class prints for the quit box the title's back key asks for.
constexpr const char* kQuitBoxCall = "host call: showYesNoBox(Game End|Are you want to quit the game?|Yes|No)";

class JavaHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/glamdrift-java-host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // Past both logos to the title, the back key, then a picture if the game is still on.
        std::ofstream(m_dir / "back.txt") << "wait 7\nback\nwait 0.5\nscreenshot after-back\n";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the program headless on the script with `javaHost` as the option's arguments and
    // `javaOptions` for the JVM (checked JNI always); the exit status, the output in `said`.
    int run(const std::string& javaHost, const std::string& javaOptions, std::string& said) {
        std::string env =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u JAVA_HOME JAVA_TOOL_OPTIONS='-Xcheck:jni " + javaOptions + "'";
#if defined(__SANITIZE_ADDRESS__)
        // The JVM takes SIGSEGV for its own checks; the sanitizer must leave it alone.
        env += " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:handle_segv=0:allow_user_segv_handler=1:"
               "use_sigaltstack=0";
#endif
        fs::path log = m_dir / "run.txt";
        std::string command = env + " '" + (buildDir() / "host/desktop/glamdrift").string() +
                              "' --headless --lang en --data '" + (m_dir / "data").string() + "/' --shots '" +
                              (m_dir / "shots").string() + "' --script '" + (m_dir / "back.txt").string() +
                              "' --java-host " + javaHost + " > '" + log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        said = readFile(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path m_dir;
};

TEST_F(JavaHostTest, TheBuildsClassesAnswerTheGameAndTheQuitBoxStaysOpen) {
    std::string said;
    // No class path: the classes this build compiled.
    ASSERT_EQ(run("", "", said), 0) << said;
    EXPECT_TRUE(contains(said, "host call: cppCall")) << said;
    EXPECT_TRUE(contains(said, kQuitBoxCall)) << said;
    // The desktop's own answer to the box never ran, and nobody closed it: the game goes on.
    EXPECT_FALSE(contains(said, "host: yes/no box")) << said;
    EXPECT_TRUE(contains(said, "screenshot: " + (m_dir / "shots/after-back.png").string())) << said;
    EXPECT_FALSE(contains(said, "WARNING in native method")) << said;
}

TEST_F(JavaHostTest, AYesFromTheJavaClassEndsTheGameThroughItsNativeMethod) {
    std::string said;
    std::string classes = "'" + (buildDir() / "host/java/classes").string() + "'";
    ASSERT_EQ(run(classes, "-Dglamdrift.yesNoAnswer=yes", said), 0) << said;
    EXPECT_TRUE(contains(said, kQuitBoxCall)) << said;
    // nativeGameEnd ended the director before the script's next picture.
    EXPECT_FALSE(contains(said, "after-back.png")) << said;
    EXPECT_TRUE(contains(said, "screenshot: " + (m_dir / "shots/final.png").string())) << said;
    EXPECT_FALSE(contains(said, "WARNING in native method")) << said;
}

TEST_F(JavaHostTest, AClassPathWithoutTheHostClassStopsTheProgramWithAMessage) {
    std::string said;
    EXPECT_EQ(run("'" + m_dir.string() + "'", "", said), 1) << said;
    EXPECT_TRUE(contains(said, "glamdrift: the Java host class com.kesh.vestorin.Glamdrift is not on the class path " +
                                   m_dir.string()))
        << said;
    EXPECT_FALSE(contains(said, "host call:")) << said;
}

} // namespace

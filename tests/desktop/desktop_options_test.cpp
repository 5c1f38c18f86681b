// The desktop program's command line: every option reaches its field, and bad values are
// refused with a message instead of being half applied.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DesktopOptions.h"

namespace {

std::optional<std::string> parse(std::vector<std::string> args, DesktopOptions& out) {
    args.insert(args.begin(), "glamdrift");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return parseOptions(int(argv.size()), argv.data(), out);
}

// The sanitizer build catches a parser that reads its digits through a pointer into a copy
// that is already gone; each case goes through every digit of both numbers.
TEST(DesktopOptions, SizeTakesTwoWholeNumbersInRange) {
    struct Case {
        const char* value;
        bool accepted;
        int width;
        int height;
    };
    const Case cases[] = {
        {"1024x768", true, 1024, 768},
        {"960X640", true, 960, 640},
        {"16x16", true, 16, 16},
        {"8192x8192", true, 8192, 8192},
        {"1280x7200", true, 1280, 7200},
        {"15x640", false, 0, 0},
        {"960x8193", false, 0, 0},
        {"big", false, 0, 0},
        {"960", false, 0, 0},
        {"x640", false, 0, 0},
        {"960x", false, 0, 0},
        {"960x640x2", false, 0, 0},
        {"960 x640", false, 0, 0},
        {"-960x640", false, 0, 0},
        {"99999999999999999999x640", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DesktopOptions options;
        const std::optional<std::string> error = parse({"--size", c.value}, options);
        EXPECT_EQ(!error.has_value(), c.accepted) << error.value_or("");
        if (c.accepted) {
            EXPECT_EQ(options.width, c.width);
            EXPECT_EQ(options.height, c.height);
        } else {
            EXPECT_EQ(options.width, 960) << "a refused size leaves the default";
            EXPECT_EQ(options.height, 640);
        }
    }
}

TEST(DesktopOptions, EveryOptionReachesItsField) {
    DesktopOptions options;
    ASSERT_EQ(parse({"--headless", "--seconds", "2.5", "--script", "s.txt", "--shots", "out", "--size", "1024x768",
                     "--data", "d", "--assets", "a", "--lang", "ko", "--fps", "--java-host", "--demo"},
                    options),
              std::nullopt);
    EXPECT_TRUE(options.headless);
    EXPECT_FLOAT_EQ(options.seconds.value_or(-1), 2.5f);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.shots, "out");
    EXPECT_EQ(options.width, 1024);
    EXPECT_EQ(options.height, 768);
    EXPECT_EQ(options.data, "d");
    EXPECT_EQ(options.assets, "a");
    EXPECT_EQ(options.lang, "ko");
    EXPECT_TRUE(options.fps);
    EXPECT_EQ(options.javaHost, std::optional<std::string>(""));
    EXPECT_TRUE(options.demo);
}

TEST(DesktopOptions, MissingValuesAndUnknownOptionsAreErrors) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--size"}, {"--seconds"}, {"--seconds", "-1"}, {"--seconds", "2s"}, {"--script"}, {"--frobnicate"}}) {
        SCOPED_TRACE(args.front());
        DesktopOptions options;
        EXPECT_NE(parse(args, options), std::nullopt);
    }
}

} // namespace

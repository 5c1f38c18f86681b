// The desktop program's command line: every option reaches its field, bad values are refused
// with a message naming the problem instead of being half applied, and the help lists every
// option there is.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DesktopOptions.h"

namespace {

// Returns nullopt on success and the error text otherwise. The program name goes in before any
// pointer is taken, because inserting later would move the strings and leave argv dangling. argv
// has no closing null entry, so the parser has to stop by the count. The copied strings die on
// return, so whatever the tests read from out afterwards must not point into argv.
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
    // The limits are tried from both sides: 16 and 8192 pass, 15 and 8193 fail. In 1280x7200 a
    // lost last digit would give 720, still in range, so only the comparison of the height reveals
    // it. The twenty-digit width is too large even for 64 bits and must be refused, not wrapped.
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
        // A fresh object for each case, so that a size accepted earlier cannot show up in a
        // refused one.
        DesktopOptions options;
        const std::optional<std::string> error = parse({"--size", c.value}, options);
        EXPECT_EQ(!error.has_value(), c.accepted) << error.value_or("");
        if (c.accepted) {
            EXPECT_EQ(options.width, c.width);
            EXPECT_EQ(options.height, c.height);
        } else {
            // 960x8193 is the telling case: its width is fine by itself, yet it must stay unset
            // because the height fails.
            EXPECT_FALSE(options.width) << "a refused size sets nothing";
            EXPECT_FALSE(options.height);
        }
    }
}

TEST(DesktopOptions, EveryOptionReachesItsField) {
    DesktopOptions options;
    // A failed parse ends the test here, since the field checks below would only repeat the
    // failure.
    ASSERT_EQ(parse({"--headless", "--seconds", "2.5", "--script", "s.txt", "--shots", "out", "--size", "1024x768",
                     "--data", "d", "--assets", "a", "--lang", "ko", "--fps", "--java-host", "--demo"},
                    options),
              std::nullopt);
    EXPECT_TRUE(options.headless);
    // The fallback of -1 makes an unset field fail the comparison.
    EXPECT_FLOAT_EQ(options.seconds.value_or(-1), 2.5f);
    EXPECT_EQ(options.script, "s.txt");
    EXPECT_EQ(options.shots, "out");
    EXPECT_EQ(options.width, 1024);
    EXPECT_EQ(options.height, 768);
    EXPECT_EQ(options.data, "d");
    EXPECT_EQ(options.assets, "a");
    EXPECT_EQ(options.lang, "ko");
    EXPECT_TRUE(options.fps);
    // Given without a value, the option yields an empty string, which differs from nullopt. The
    // --demo that follows it must be read as an option of its own and not taken as its value.
    EXPECT_EQ(options.javaHost, std::optional<std::string>(""));
    EXPECT_TRUE(options.demo);
}

TEST(DesktopOptions, MissingValuesAndUnknownOptionsAreErrors) {
    // "2s" starts with a valid number, so it checks that the whole value is read and not just its
    // leading digits.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--size"}, {"--seconds"}, {"--seconds", "-1"}, {"--seconds", "2s"}, {"--script"}, {"--frobnicate"}}) {
        SCOPED_TRACE(args.front());
        DesktopOptions options;
        EXPECT_NE(parse(args, options), std::nullopt);
    }
}

// Every option with an example of its value (empty when it takes none).
const std::vector<std::pair<std::string, std::string>> kEveryOption = {
    {"--headless", ""},   {"--seconds", "3"},   {"--script", "a.txt"},  {"--shots", "/tmp/s"}, {"--size", "800x600"},
    {"--fullscreen", ""}, {"--data", "/tmp/d"}, {"--assets", "/tmp/a"}, {"--lang", "ko"},      {"--reset", ""},
    {"--yes", ""},        {"--demo", ""},       {"--fps", ""},          {"--java-host", ""},   {"--help", ""},
};

TEST(DesktopOptions, TheHelpListsEveryOptionAndEachIsAccepted) {
    const std::string help = usageText();
    for (const auto& [option, value] : kEveryOption) {
        // The two spaces match the indentation of an option's line, so a mention after a single
        // space in running text does not count.
        EXPECT_NE(help.find("  " + option), std::string::npos) << option << " has no line of its own in:\n" << help;
        std::vector<std::string> args{option};
        if (!value.empty()) {
            args.push_back(value);
        }
        // --yes is refused without --reset. Here it comes first, so the parser can judge the pair
        // only after reading all arguments.
        if (option == "--yes") {
            args.push_back("--reset");
        }
        DesktopOptions out;
        EXPECT_EQ(parse(args, out), std::nullopt) << option;
    }
}

TEST(DesktopOptions, WhatTheOptionsSet) {
    DesktopOptions out;
    ASSERT_EQ(parse({"--reset", "--yes", "--fullscreen", "--size", "1024x768", "--data", "/tmp/d"}, out), std::nullopt);
    EXPECT_TRUE(out.reset);
    EXPECT_TRUE(out.yes);
    EXPECT_TRUE(out.fullscreen);
    EXPECT_EQ(out.width, 1024);
    EXPECT_EQ(out.height, 768);
    EXPECT_EQ(out.data, "/tmp/d");

    // Without --size the window opens as it was left; the options say nothing of a size.
    DesktopOptions plain;
    // An empty list still passes the program name, so the count is 1.
    ASSERT_EQ(parse({}, plain), std::nullopt);
    EXPECT_FALSE(plain.width);
    EXPECT_FALSE(plain.height);
    EXPECT_FALSE(plain.reset || plain.yes || plain.fullscreen);
}

TEST(DesktopOptions, RefusesWithAMessageNamingTheProblem) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is only the beginning of the expected text. The last case shows that a bare
    // word without dashes is refused as an unknown option too.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--yes"}, "--yes only answers the question of --reset"},
        {{"--size", "15x600"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "800"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "x600"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "800x"}, "--size needs WIDTHxHEIGHT"},
        {{"--size"}, "--size needs WIDTHxHEIGHT"},
        {{"--seconds", "-1"}, "--seconds needs a number"},
        {{"--data"}, "--data needs a directory"},
        {{"reset"}, "unknown option reset"},
    };
    for (const Case& c : cases) {
        DesktopOptions out;
        std::optional<std::string> error = parse(c.args, out);
        // Must stop the test when there is no error, because the next line dereferences it.
        ASSERT_TRUE(error) << c.args[0];
        // Searching backwards from position 0 can match only at the start, so the result is 0 for
        // a matching prefix and npos otherwise.
        EXPECT_EQ(error->rfind(c.message, 0), 0u) << *error;
    }
}

} // namespace

TEST(DesktopOptions, StartSceneKnowsTheDressRoom) {
    for (const char* scene : {"office", "camera", "photo-frames", "dress-room"}) {
        DesktopOptions out;
        EXPECT_EQ(parse({"--start-scene", scene}, out), std::nullopt) << scene;
        EXPECT_EQ(out.startScene, scene);
    }
    DesktopOptions out;
    // The beginning of a valid name is not enough. As "dress" does not itself contain
    // "dress-room", finding the full name in the message shows that it offers the valid scene
    // rather than just echoing the input.
    const std::optional<std::string> error = parse({"--start-scene", "dress"}, out);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("dress-room"), std::string::npos) << *error;
}

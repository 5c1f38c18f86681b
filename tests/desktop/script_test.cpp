// The desktop program's input scripts: what a line may say, and how long a script plays.

#include <gtest/gtest.h>

#include <string>

#include "Script.h"

namespace {

// Durations are numbers of seconds up to a day; longer ones (found by the script fuzzer:
// a wait of 333333333333333 s played as a negative time) are refused with the line's usage.
TEST(Script, DurationsOutsideADayAreRefused) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"wait 86400\n", true},
        {"wait 86401\n", false},
        {"wait 333333333333333\n", false},
        {"wait -1\n", false},
        {"drag 1 2 3 4 0.5\n", true},
        {"drag 1 2 3 4 -0.5\n", false},
        {"pinch 1 2 3 4 1e9\n", false},
        {"turn 1 2 30 90 100000\n", false},
        {"turn 1 2 30 90\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto script = parseScript(c.text, error);
        EXPECT_EQ(script.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("line 1"), std::string::npos) << error;
        }
    }
}

TEST(Script, ManyDayLongLinesAddUpWithoutWrapping) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "wait 86400\n";
    std::string error;
    const auto script = parseScript(text, error);
    ASSERT_TRUE(script) << error;
    EXPECT_NEAR(scriptSeconds(*script), 500.0 * 86400, 500.0 * 86400 * 1e-6);
}

} // namespace

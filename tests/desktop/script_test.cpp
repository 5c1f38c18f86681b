// The desktop program's input scripts: the "enter" line that steps a tour into a scene the
// office does not lead to yet.

#include <gtest/gtest.h>

#include <string>

#include "Script.h"
#include "TourScenes.h"
#include "engine/FrameDriver.h"

TEST(Script, EnterNamesAKnownSceneAndTakesAFrame) {
    std::string error;
    auto script = parseScript("wait 1\nenter dress-room # the dress room\nscreenshot room\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 3u);
    EXPECT_EQ((*script)[1].kind, ScriptCommand::Kind::Enter);
    EXPECT_EQ((*script)[1].name, "dress-room");
    EXPECT_EQ(tourScene((*script)[1].name), SceneId::DressRoom);
    EXPECT_FLOAT_EQ(scriptSeconds(*script),
                    (engine::FrameDriver::framesFor(1) + 1) * engine::FrameDriver::kFrameSeconds);
}

TEST(Script, EnterRefusesWhatIsNoTourScene) {
    for (const char* line : {"enter", "enter office", "enter dress-room now", "enter Dress-Room"}) {
        std::string error;
        EXPECT_FALSE(parseScript(line, error)) << line;
        EXPECT_NE(error.find("line 1: expected \"enter dress-room\""), std::string::npos) << line << ": " << error;
    }
}

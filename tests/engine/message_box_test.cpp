// Message boxes headless: nothing pops up, every box is recorded in order.
#include "engine/MessageBox.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MessageBoxTest, HeadlessBoxesAreRecordedInOrder) {
    // The window setting and the list are static, so both are set to a known state before the
    // first box.
    MessageBoxes::setUseWindow(false);
    MessageBoxes::clearShown();
    MessageBox("Saved", "Saved");
    // The message comes first, the title second. These two differ, so swapped fields would show
    // here.
    MessageBox("저장되었습니다", "알림");
    ASSERT_EQ(MessageBoxes::shown().size(), 2u);
    EXPECT_EQ(MessageBoxes::shown()[0].title, "Saved");
    EXPECT_EQ(MessageBoxes::shown()[0].message, "Saved");
    EXPECT_EQ(MessageBoxes::shown()[1].title, "알림");
    EXPECT_EQ(MessageBoxes::shown()[1].message, "저장되었습니다");
    EXPECT_FALSE(MessageBoxes::usesWindow());
    MessageBoxes::clearShown();
    EXPECT_TRUE(MessageBoxes::shown().empty());
}

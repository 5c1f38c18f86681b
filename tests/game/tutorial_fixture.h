#pragma once

// What the tutorial's tests share: a tap where the finger asks for one, then the half second
// in which the tutorial takes no touch.

#include <gtest/gtest.h>

#include "AppHarness.h"
#include "tutorial/TutorialLayer.h"

inline void tapOnward(harness::AppHarness& h, TutorialLayer* t) {
    const auto p = t->pointToTap();
    ASSERT_TRUE(p) << "stage " << t->stage << " step " << t->step << " takes no tap now";
    h.tap(t->convertToWorldSpace(*p));
    h.advance(0.6f);
}

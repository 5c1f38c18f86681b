/*
 * Stores clock readings in a fixed array and logs the gaps between neighbours; initTest restarts
 * by resetting only the count.
 */
#include "bridge/TimeTest.h"

#include <cstring>

#include "bridge/AppTouch.h"
#include "engine/Log.h"

TimeTest* TimeTest::getInstance() {
    static TimeTest* instance = new TimeTest();
    return instance;
}

void TimeTest::initTest() { count = 0; }

void TimeTest::addTime(const char* label) {
    if (count < 0 || count >= kCapacity) return;
    times[count] = getCurrentTime();
    if (label != nullptr) {
        std::strncpy(labels[count], label, kLabelSize - 1);
        labels[count][kLabelSize - 1] = '\0';
    }
    ++count;
}

void TimeTest::endTest() {
    // Starts at 1 because mark 0 has no predecessor: marks at 100, 130 and 190 log 30 and 60.
    for (int i = 1; i < count && i < kCapacity; ++i) {
        engine::log("%s:%d", labels[i], static_cast<int32_t>(times[i] - times[i - 1]));
    }
}

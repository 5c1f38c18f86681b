#pragma once

// Start-up stopwatch: the launch marks its steps and logs how long each took.

#include <cstdint>

class TimeTest {
public:
    static constexpr int kCapacity = 20;
    static constexpr int kLabelSize = 32;

    // Created on first use; lives for the process.
    static TimeTest* getInstance();

    void initTest();
    // Marks now; `label` (may be null) names the step that ends here. Marks beyond the
    // capacity are dropped.
    void addTime(const char* label);
    // One line "label:milliseconds" per step since the previous mark.
    void endTest();

    int64_t times[kCapacity] = {};
    int32_t count = 0;
    char labels[kCapacity][kLabelSize] = {};

private:
    TimeTest() = default;
};

#include "engine/Log.h"

#include "engine/ProgramName.h"

#include <cstdarg>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

void log(const char* format, ...) {
    // Formatted into one buffer first so that lines from different threads never interleave.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        return;
    }
#ifdef __ANDROID__
    // A device's stderr goes nowhere; logcat is where its lines are read.
    __android_log_print(ANDROID_LOG_INFO, programName().c_str(), "%s", buffer);
#else
    std::fprintf(stderr, "%s: %s\n", programName().c_str(), buffer);
#endif
}

} // namespace engine

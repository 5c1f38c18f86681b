#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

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
    std::fprintf(stderr, "glamdrift: %s\n", buffer);
}

} // namespace engine

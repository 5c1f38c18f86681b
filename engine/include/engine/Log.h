#pragma once

namespace engine {

// One printf-style line to the system log (stderr on the desktop), tagged "glamdrift".
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine

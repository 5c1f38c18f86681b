#pragma once

#include <string>

namespace engine {

// The name of the program the engine runs in, given by its host before anything else: it
// tags every log line and names the data folder under the user's data directory. Until a
// host names it, it is "engine".
void setProgramName(const std::string& name);
[[nodiscard]] const std::string& programName();

} // namespace engine

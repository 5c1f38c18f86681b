/*
 * Holds one process-wide name, "engine" until set; setting an empty name keeps the current one.
 */
#include "engine/ProgramName.h"

namespace engine {

namespace {
std::string& storedName() {
    static std::string name = "engine";
    return name;
}
} // namespace

void setProgramName(const std::string& name) {
    if (!name.empty()) storedName() = name;
}

const std::string& programName() { return storedName(); }

} // namespace engine

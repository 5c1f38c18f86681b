// The desktop program's input script (--script FILE).
#include <cmath>
#include <string>

#include "FuzzSupport.h"
#include "Script.h"

// Parses the input as a script and checks that a refusal carries a message and that an accepted
// script has usable times and line numbers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<std::vector<ScriptCommand>> script = parseScript(text, error);
    if (!script) {
        fuzz::require(!error.empty(), "a refused script says why");
        return 0;
    }
    const float seconds = scriptSeconds(*script);
    // Infinity would pass the comparison with zero, so finiteness is tested as well.
    fuzz::require(std::isfinite(seconds) && seconds >= 0, "a script lasts a finite, non-negative time");
    for (const ScriptCommand& c : *script) {
        fuzz::require(c.line >= 1, "commands know their line");
        // Each duration is checked by itself, since a total can hide a negative one: 5 and -2
        // still add up to 3.
        fuzz::require(std::isfinite(c.seconds) && c.seconds >= 0, "durations are finite and not negative");
    }
    return 0;
}

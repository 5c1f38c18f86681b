// The desktop program's command line: the input split at NUL bytes into arguments.
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "FuzzSupport.h"

// Builds an argument list from the input, runs parseOptions on it and checks the outcome: either
// an error with a text, or options that agree with each other.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"glamdrift"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            // Two NUL bytes in a row give an empty argument, but an empty tail is dropped: "a",
            // NUL, NUL, "b" gives "a", "" and "b", while "a", NUL gives just "a".
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<char*> argv;
    // These pointers reach into the strings of args, so args must not grow after this loop.
    for (std::string& a : args) argv.push_back(a.data());
    // The closing null follows the convention of main and is not counted in args.size().
    argv.push_back(nullptr);
    DesktopOptions options;
    const std::optional<std::string> error = parseOptions(static_cast<int>(args.size()), argv.data(), options);
    if (error) {
        fuzz::require(!error->empty(), "a refused command line says why");
        return 0;
    }
    // No --size leaves both unset (the window opens as it was last closed).
    fuzz::require(options.width.has_value() == options.height.has_value(), "a size has both sides or neither");
    // Testing width alone is enough before reading height, because the check above has shown that
    // both are set or neither is.
    fuzz::require(!options.width || (*options.width >= 16 && *options.width <= 8192 && *options.height >= 16 &&
                                     *options.height <= 8192),
                  "the frame size is inside its range");
    fuzz::require(!options.yes || options.reset, "--yes only with --reset");
    fuzz::require(!options.seconds || *options.seconds >= 0, "a run length is not negative");
    return 0;
}

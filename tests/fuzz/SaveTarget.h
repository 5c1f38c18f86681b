#pragma once

#include <cstdint>
#include <vector>

namespace fuzz {

// Puts the two files (and, when given, the previous copy of the first) in an empty writable
// directory, starts the store on them as the game does, and checks the loaded game: its
// invariants, a stable save-reload round trip, and the rules that add to loaded values.
void loadSaveFiles(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second,
                   const std::vector<uint8_t>* firstPrevious = nullptr,
                   const std::vector<uint8_t>* secondPrevious = nullptr);

} // namespace fuzz

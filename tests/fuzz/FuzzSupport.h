#pragma once

// What every fuzz target shares: a writable directory of its own (in memory when the
// machine has /dev/shm), the generated assets, and a check that stops the run with a
// message when a property does not hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Once per process: the writable directory, the assets root and search path, content scale 2.
void setUpEngine();
// The writable directory, ending in "/".
const std::string& dataDir();
// Removes everything the previous input left in the writable directory.
void clearDataDir();
void writeFile(const std::string& name, const uint8_t* data, size_t size);
void writeFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& name);

// Stops the run (a finding) when `ok` is false.
void require(bool ok, const char* what);
// Stops the run when the store breaks an invariant, naming the first broken one.
void requireSoundStore();
// The game as a new process finds it in the writable directory.
void restartStore();
// Saves the loaded game, loads it again as a new process would and saves that: both saves
// must hold the same bytes, or the load repair is not done in one pass.
void requireStableRoundTrip();
// A block scrambled as the game writes it, with its checksum and seed byte.
std::vector<uint8_t> scrambled(std::vector<uint8_t> block);
// A sound finished game's two files (fame level 7, a hired model, some coins).
std::vector<uint8_t> soundFirstFile();
std::vector<uint8_t> soundSecondFile();

} // namespace fuzz

#pragma once

// What must hold of the store whatever the files held and whatever the player did: every
// value inside the tables it indexes and every sum the rules make inside its type. The
// fuzz targets check it after each load, the monkey after each event.

#include <string>
#include <vector>

class DataManager;

// One line per broken rule; empty when the store is sound.
[[nodiscard]] std::vector<std::string> storeViolations(const DataManager& dm);

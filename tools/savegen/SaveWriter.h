#pragma once

#include "SaveRequest.h"

#include <string>

// Writes the state of `request` through the game's own store, so the files are exactly what
// the game writes itself. The store is a process-wide record: call this once per process
// (the tests reset the store between calls). False, with `error` set, when a file could
// not be written.
bool writeSave(const SaveRequest& request, std::string& error);

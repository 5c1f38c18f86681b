// Running the generator: writing assets and the contact sheets that show them at a glance.
#pragma once

#include <string>
#include <vector>

namespace artgen {

// Generates every asset (or those whose names are listed) into dir with `threads` workers,
// printing a progress line to stderr unless quiet. Returns the number of failures.
int generate(const std::string& dir, const std::vector<std::string>& only, unsigned threads, bool quiet);

// Sheets to judge the art by: models.png (every model in one outfit of each theme),
// models_closeup.png, thumbnails.png (every item thumbnail) and ui.png. False on failure.
bool writeContactSheets(const std::string& dir);

} // namespace artgen

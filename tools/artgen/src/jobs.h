// How each manifest entry is made.
#pragma once

#include "artgen/manifest.h"

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Job {
    AssetInfo info;
    // Images: draws on a cleared surface of info.width x info.height pixels, scaled to points
    // (content scale 2), origin top-left, y down.
    std::function<void(cairo_t*)> draw;
    // Everything else: the file's bytes.
    std::function<std::vector<unsigned char>()> bytes;
    double cost = 0;  // rough work estimate, to start the slow ones first
};

const std::vector<Job>& jobs();
const Job* findJob(std::string_view name);

// Renders an image job; the caller destroys the surface.
cairo_surface_t* renderImage(const Job& job);

// Writes the file of one job into dir; false on an I/O error.
bool writeJob(const Job& job, const std::string& dir);

// Generates every job (or those whose names are listed) into dir with `threads` workers,
// printing a progress line to stderr unless quiet. Returns the number of failures.
int generate(const std::string& dir, const std::vector<std::string>& only, unsigned threads, bool quiet);

// The two judging sheets: models.png (every model in one outfit of each theme) and
// thumbnails.png (every item thumbnail). Returns false on failure.
bool writeContactSheets(const std::string& dir);

}  // namespace artgen

// How each manifest entry is made.
#pragma once

#include "artgen/generator.h"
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
    double cost = 0;     // rough work estimate, to start the slow ones first
    std::string section; // "models", "makeup", "items", "lettered", "screens", "particles", "sounds"
};

const std::vector<Job>& jobs();
const Job* findJob(std::string_view name);

// Renders an image job; the caller destroys the surface.
cairo_surface_t* renderImage(const Job& job);

// Writes the file of one job into dir; false on an I/O error.
bool writeJob(const Job& job, const std::string& dir);

} // namespace artgen

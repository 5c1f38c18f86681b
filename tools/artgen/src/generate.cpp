/*
 * Turns each requested job into one file under the output directory, using a pool of threads.
 * generate chooses the jobs, puts them in order of cost and starts workers that take indices from
 * an atomic counter. Each index goes through writeJob, which rasterises an image with renderImage
 * or takes finished bytes from the job. The job list is complete before the first thread starts
 * and is not changed afterwards, so workers read it without a lock.
 */
#include "jobs.h"

#include "draw.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

namespace artgen {

// The caller owns the surface and must destroy it. A 200 x 100 pixel job is drawn in 100 x 50
// points.
cairo_surface_t* renderImage(const Job& job) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.info.width, job.info.height);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, 2, 2); // content scale: drawing happens in points
    if (job.draw) job.draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

bool writeJob(const Job& job, const std::string& dir) {
    std::string path = dir + "/" + job.info.name;
    std::string tmp = path + ".part";
    bool ok;
    if (job.info.kind == AssetKind::Image) {
        cairo_surface_t* s = renderImage(job);
        ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && writePng(s, tmp);
        cairo_surface_destroy(s);
    } else {
        std::vector<unsigned char> data = job.bytes();
        FILE* f = std::fopen(tmp.c_str(), "wb");
        ok = f && !data.empty() && std::fwrite(data.data(), 1, data.size(), f) == data.size();
        // fclose flushes buffered bytes, so its failure counts too. It stands first so the file is
        // closed even when ok is already false.
        if (f) ok = (std::fclose(f) == 0) && ok;
    }
    // a half-written file never carries the real name
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

int generate(const std::string& dir, const std::vector<std::string>& only, unsigned threads, bool quiet) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<const Job*> todo;
    if (only.empty()) {
        for (auto& j : jobs()) todo.push_back(&j);
    } else {
        for (auto& n : only)
            if (const Job* j = findJob(n)) todo.push_back(j);
    }
    // the slowest first, so no worker is left with a big one at the end
    std::stable_sort(todo.begin(), todo.end(), [](const Job* a, const Job* b) { return a->cost > b->cost; });
    std::atomic<size_t> next{0}, done{0};
    std::atomic<int> failures{0};
    // An empty list gives min 0, raised to 1; that worker returns at once.
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(todo.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (;;) {
                size_t i = next.fetch_add(1);
                if (i >= todo.size()) return;
                if (!writeJob(*todo[i], dir)) {
                    std::fprintf(stderr, "\nartgen: could not write %s\n", todo[i]->info.name.c_str());
                    failures.fetch_add(1);
                }
                // Failed jobs count as well, or the progress loop below would never end.
                done.fetch_add(1);
            }
        });
    if (!quiet) {
        while (done.load() < todo.size()) {
            std::fprintf(stderr, "\rartgen: %zu / %zu assets", done.load(), todo.size());
            std::fflush(stderr);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    for (auto& t : pool) t.join();
    if (!quiet) std::fprintf(stderr, "\rartgen: %zu / %zu assets\n", done.load(), todo.size());
    return failures.load();
}

} // namespace artgen

// What drawing the game's assets costs: the whole generation with two workers (it must stay
// well under a minute on a two-core machine), and the heaviest single kinds of work.
#include "artgen/generator.h"
#include "artgen/manifest.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The name is fixed for each kind of run, so files left by an interrupted run are found again by
// the next one.
std::filesystem::path scratch(const char* what) {
    return std::filesystem::temp_directory_path() / (std::string("artgen-bench-") + what);
}

void BM_GenerateEverything(benchmark::State& state) {
    const auto dir = scratch("all");
    const unsigned threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        // Each pass starts from an empty place; the removal is inside the loop and counts towards
        // the time.
        std::filesystem::remove_all(dir);
        if (artgen::generate(dir.string(), {}, threads, true) != 0) state.SkipWithError("generation failed");
    }
    std::filesystem::remove_all(dir);
    state.counters["files"] = static_cast<double>(artgen::manifest().size());
}
// Wall-clock time is used because the main thread's CPU time would miss what the workers do.
BENCHMARK(BM_GenerateEverything)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Draws the single named asset with one worker. The directory is cleared only after the loop, so
// later passes find the earlier output in place.
void BM_GenerateOne(benchmark::State& state, const char* name) {
    const auto dir = scratch("one");
    for (auto _ : state)
        if (artgen::generate(dir.string(), {name}, 1, true) != 0) state.SkipWithError("generation failed");
    std::filesystem::remove_all(dir);
}
// The second argument only labels the result, as in BM_GenerateOne/body; the third is the asset
// name passed to the function.
BENCHMARK_CAPTURE(BM_GenerateOne, body, "guest0_body.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateOne, ball_gown, "ball_dress_4.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateOne, thumbnail, "ball_dress_4_sub.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateOne, office_background, "main_bg_0.png")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateOne, tune, "dressroom.mp3")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_GenerateOne, effect, "levelup.ogg")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

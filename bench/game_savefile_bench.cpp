// What keeping the game costs: the store saves "Catwalkery" on the main thread after every
// coin, quest and level change, each save scrambling 53140 bytes and waiting for the disk
// (the temporary copy and the rename are flushed so a crash never leaves half a file), and
// every start unscrambles and checks it again.
#include "store/DataManager.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

DataManager* storeInScratchDirectory() {
    static bool ready = [] {
        FileUtils* fu = FileUtils::getInstance();
        fu->setAssetsRoot(GLAMDRIFT_BENCH_ASSETS_DIR);
        fu->setSearchPaths({"hd"});
        const std::string dir = (std::filesystem::temp_directory_path() / "glamdrift_savefile_bench/").string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        fu->setWritablePath(dir);
        Director::getInstance()->setContentScaleFactor(2);
        DataManager* dm = DataManager::getInstance();
        dm->tutorialActive = 0;
        dm->coins = 1250;
        dm->saveAppData();
        dm->saveAppData2();
        return true;
    }();
    (void)ready;
    return DataManager::getInstance();
}

void BM_ScrambleSavedBlock(benchmark::State& state) {
    std::vector<unsigned char> buffer(kSaveFileSize, 0x5A);
    for (auto _ : state) {
        DataManager::EncryptData(0, buffer.data(), kSavedBlockSize);
        benchmark::DoNotOptimize(DataManager::EncryptData(1, buffer.data(), kSavedBlockSize));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * kSavedBlockSize);
}
BENCHMARK(BM_ScrambleSavedBlock)->Unit(benchmark::kMicrosecond);

// One save as the rules make it: scramble, write the temporary copy, flush, rename, flush
// the directory.
void BM_SaveAppData(benchmark::State& state) {
    DataManager* dm = storeInScratchDirectory();
    for (auto _ : state) {
        ++dm->coins;
        benchmark::DoNotOptimize(dm->saveAppData());
    }
}
BENCHMARK(BM_SaveAppData)->Unit(benchmark::kMillisecond)->UseRealTime();

// A start's share: both files read, unscrambled and checked, the frame sizes measured.
void BM_LoadAppData(benchmark::State& state) {
    DataManager* dm = storeInScratchDirectory();
    for (auto _ : state) {
        benchmark::DoNotOptimize(dm->loadAppData());
    }
}
BENCHMARK(BM_LoadAppData)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

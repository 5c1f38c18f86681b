/*
 * Gives fuzz targets a private writable directory, sound save files to start from, and checks that
 * abort the process when a property fails. setUpEngine has to run first, because the file helpers
 * build their paths by putting s_dataDir in front of a name. The store is a singleton, so a new
 * process is imitated by placing files in the directory, then resetting the instance and fetching
 * it again. Building a sound file empties the directory, so a target takes both sound files before
 * it writes its own input.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "StoreInvariants.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "store/DataManager.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

std::string s_dataDir;

// Blocks of the two files as they stand in memory; the checksum and seed are added on write.
std::vector<uint8_t> unscrambledBlock(const std::vector<uint8_t>& file, int blockSize) {
    // EncryptData works in place, so the caller's bytes are copied first. A file shorter than the
    // block plus its two trailing bytes gives an empty vector.
    std::vector<uint8_t> copy = file;
    if (copy.size() < static_cast<size_t>(blockSize) + 2) return {};
    DataManager::EncryptData(1, copy.data(), blockSize);
    copy.resize(blockSize);
    return copy;
}

} // namespace

void setUpEngine() {
    // A filled s_dataDir marks the setup as done, which lets a target call this at the top of each
    // input.
    if (!s_dataDir.empty()) return;
    const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/glamdrift-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX inside the buffer it is given, so pattern holds the real
    // directory name afterwards.
    require(mkdtemp(pattern.data()) != nullptr, "no temporary directory");
    s_dataDir = pattern + "/";
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(s_dataDir);
    const char* assets = std::getenv("GLAMDRIFT_ASSETS");
    // An unset variable and an empty one both fall back to the directory fixed at build time.
    files->setAssetsRoot(assets && *assets ? assets : GLAMDRIFT_FUZZ_ASSETS_DIR);
    files->setSearchPaths({"hd"});
    engine::Director::getInstance()->setContentScaleFactor(2);
    // The directory goes with the process, whichever way it ends normally.
    std::atexit([] {
        // std::abort runs no exit handlers, so a failed require leaves the directory and its input
        // files on disk.
        std::error_code ec;
        fs::remove_all(s_dataDir, ec);
    });
}

const std::string& dataDir() { return s_dataDir; }

void clearDataDir() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(s_dataDir, ec)) fs::remove_all(entry.path(), ec);
}

void writeFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(s_dataDir + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(static_cast<bool>(out), "cannot write a fuzz input file");
}

void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    writeFile(name, bytes.data(), bytes.size());
}

std::vector<uint8_t> readFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    (void)engine::FileUtils::getInstance()->readFile(s_dataDir + name, bytes);
    return bytes;
}

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

void requireSoundStore() {
    const std::vector<std::string> broken = storeViolations(*DataManager::getInstance());
    if (broken.empty()) return;
    std::fprintf(stderr, "fuzz property broken: store invariant: %s (%zu broken)\n", broken.front().c_str(),
                 broken.size());
    std::abort();
}

void restartStore() {
    DataManager::resetForTests();
    DataManager::getInstance();
}

void requireStableRoundTrip() {
    DataManager* dm = DataManager::getInstance();
    require(dm->saveAppData() && dm->saveAppData2(), "the loaded game cannot be saved");
    // The blocks are compared unscrambled, so the checksum and seed in the files play no part. The
    // reference is the first save and not the fuzzed input, since loading may already have
    // repaired that.
    const std::vector<uint8_t> first = unscrambledBlock(readFile(kSaveFileName), kSavedBlockSize);
    const std::vector<uint8_t> second = unscrambledBlock(readFile(kSecondSaveFileName), kSecondBlockSize);
    restartStore();
    requireSoundStore();
    // restartStore reset the instance, so the earlier pointer must not be used from here on.
    dm = DataManager::getInstance();
    require(dm->saveAppData() && dm->saveAppData2(), "the reloaded game cannot be saved");
    require(unscrambledBlock(readFile(kSaveFileName), kSavedBlockSize) == first,
            "save, reset, reload changed Catwalkery");
    require(unscrambledBlock(readFile(kSecondSaveFileName), kSecondBlockSize) == second,
            "save, reset, reload changed Catwalkery2");
}

std::vector<uint8_t> scrambled(std::vector<uint8_t> block) {
    // The size is taken before the two bytes for checksum and seed are added, so EncryptData is
    // told the length of the block alone.
    const int size = static_cast<int>(block.size());
    block.resize(block.size() + 2);
    DataManager::EncryptData(0, block.data(), size);
    return block;
}

std::vector<uint8_t> soundFirstFile() {
    static std::vector<uint8_t> file;
    if (file.empty()) {
        // Starting from an empty directory keeps the block free of values from an earlier input.
        // The result is cached, so this happens on the first call.
        clearDataDir();
        restartStore();
        DataManager* dm = DataManager::getInstance();
        dm->tutorialActive = 0;
        dm->fameLevel = 7;
        dm->coins = 1250;
        dm->diamonds = 15;
        // The hired model and the current model are the same index, so the selection points at a
        // model the game owns.
        dm->models[3].hired = 1;
        dm->currentModel = 3;
        std::vector<uint8_t> block(dm->savedBlock(), dm->savedBlock() + kSavedBlockSize);
        file = scrambled(block);
    }
    return file;
}

std::vector<uint8_t> soundSecondFile() {
    static std::vector<uint8_t> file;
    if (file.empty()) {
        clearDataDir();
        restartStore();
        DataManager* dm = DataManager::getInstance();
        std::vector<uint8_t> block(dm->secondBlock(), dm->secondBlock() + kSecondBlockSize);
        block[3] = 0; // hip-hop closed, as a played game may have it
        file = scrambled(block);
    }
    return file;
}

} // namespace fuzz

// The "Catwalkery" block as the fuzzer writes it, scrambled with a valid checksum, so every
// fuzzed byte reaches the load repair as a value (raw bytes mostly come out as noise).
#include <algorithm>

#include "FuzzSupport.h"
#include "SaveTarget.h"
#include "store/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static const std::vector<uint8_t> second = fuzz::soundSecondFile();
    static const std::vector<uint8_t> sound = fuzz::soundFirstFile();
    // Short inputs fill the rest of the block from a sound game, so small changes stay small.
    std::vector<uint8_t> plain = sound;
    DataManager::EncryptData(1, plain.data(), kSavedBlockSize);
    plain.resize(kSavedBlockSize);
    std::copy(data, data + std::min<size_t>(size, kSavedBlockSize), plain.begin());
    fuzz::loadSaveFiles(fuzz::scrambled(plain), second);
    return 0;
}

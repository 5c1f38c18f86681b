// The "Catwalkery2" block as fuzzed, scrambled with a valid checksum, beside a sound first file.
#include <algorithm>

#include "FuzzSupport.h"
#include "SaveTarget.h"
#include "store/DataManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static const std::vector<uint8_t> first = fuzz::soundFirstFile();
    std::vector<uint8_t> plain(kSecondBlockSize, 0);
    std::copy(data, data + std::min<size_t>(size, kSecondBlockSize), plain.begin());
    fuzz::loadSaveFiles(first, fuzz::scrambled(plain));
    return 0;
}

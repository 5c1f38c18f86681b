// "Catwalkery" as raw bytes through the game's own load; inputs of odd length also have a
// sound previous copy beside them, so the fallback of a damaged file is taken too.
#include "FuzzSupport.h"
#include "SaveTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static const std::vector<uint8_t> second = fuzz::soundSecondFile();
    static const std::vector<uint8_t> previous = fuzz::soundFirstFile();
    const std::vector<uint8_t> first(data, data + size);
    fuzz::loadSaveFiles(first, second, size % 2 == 1 ? &previous : nullptr);
    return 0;
}

// "Catwalkery2" as raw bytes beside a sound first file; odd lengths with a sound previous copy.
#include "FuzzSupport.h"
#include "SaveTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    static const std::vector<uint8_t> first = fuzz::soundFirstFile();
    static const std::vector<uint8_t> previous = fuzz::soundSecondFile();
    const std::vector<uint8_t> second(data, data + size);
    fuzz::loadSaveFiles(first, second, nullptr, size % 2 == 1 ? &previous : nullptr);
    return 0;
}

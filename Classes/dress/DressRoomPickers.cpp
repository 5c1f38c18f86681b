#include "dress/DressRoomPickers.h"

engine::RefPtr<engine::Layer> createDressTabPicker(DressTabPicker kind) {
    (void)kind;
    return nullptr;
}

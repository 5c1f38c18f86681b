#pragma once

// The wedding bouquets over the wedding gloves, two rows of three. It keeps its touches
// while the tutorial runs.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class BouquetLayer : public DressRoomPicker {
public:
    static engine::RefPtr<BouquetLayer> create();
    // Use create().
    BouquetLayer() = default;

    bool init() override { return initWithBouquet(); }
    virtual bool initWithBouquet();

    // Rebuilds a row's page.
    void setBouquetSumnail();
    void setGlovesSumnail();
};

#pragma once

// The shoes tab: a grid of six shoes, or in the hip-hop and punk themes a row of shoes over
// a row of socks.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class ShoesLayer : public DressRoomPicker {
public:
    static engine::RefPtr<ShoesLayer> create();
    // Use create().
    ShoesLayer() = default;

    bool init() override { return initWithShoes(); }
    virtual bool initWithShoes();

    // Rebuilds a row's page.
    void setShoesSumnail();
    void setSocksSumnail();
};

#pragma once

// The bags of the street themes in a grid of six: the twelve hip-hop bags, and the first
// ten of the jeans and of the punk bags (the eleventh of each is never offered). It keeps
// its touches while the tutorial runs.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class BagLayer : public DressRoomPicker {
public:
    static engine::RefPtr<BagLayer> create();
    // Use create().
    BagLayer() = default;

    bool init() override { return initWithBag(); }
    virtual bool initWithBag();

    // Rebuilds a row's page.
    void setBagSumnail();
    static constexpr int kBagsOffered = 10;
};

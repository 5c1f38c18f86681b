#pragma once

// The couture masks, and the hats of the hip-hop and punk themes (worn in the mask slot),
// in a grid of six.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class MaskLayer : public DressRoomPicker {
public:
    static engine::RefPtr<MaskLayer> create();
    // Use create().
    MaskLayer() = default;

    bool init() override { return initWithMask(); }
    virtual bool initWithMask();

    // Rebuilds a row's page.
    void setMaskSumnail();
};

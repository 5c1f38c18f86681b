#pragma once

// The sunglasses of the street themes in a grid of six.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class GlassesLayer : public DressRoomPicker {
public:
    static engine::RefPtr<GlassesLayer> create();
    // Use create().
    GlassesLayer() = default;

    bool init() override { return initWithGlasses(); }
    virtual bool initWithGlasses();

    // Rebuilds a row's page.
    void setGlassesSumnail();
};

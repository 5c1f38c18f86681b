#pragma once

// The couture tiaras in a grid of six; in the wedding theme a row of tiaras over a row of
// veils.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class CrownLayer : public DressRoomPicker {
public:
    static engine::RefPtr<CrownLayer> create();
    // Use create().
    CrownLayer() = default;

    bool init() override { return initWithCrown(); }
    virtual bool initWithCrown();

    // Rebuilds a row's page.
    void setCrownSumnail();
    void setVeilSumnail();
};

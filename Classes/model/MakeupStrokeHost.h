#pragma once

#include "store/ModelSprite.h"

// What the makeup room does for the model layer when a face colour is picked: take the
// stick away, arm the stroke for a face zone and hand the player a stick of that colour.
// The room that paints the face implements it; a model layer whose parent does not is
// simply not in the makeup room and skips these calls.
class MakeupStrokeHost {
public:
    virtual void removeMakeup() = 0;
    virtual void touchMakeup(ModelSprite slot) = 0;
    virtual void createMakeUpStick(ModelSprite slot, int item) = 0;

protected:
    ~MakeupStrokeHost() = default;
};

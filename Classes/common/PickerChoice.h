#pragma once

// What the purchase popup asks of the picker that opened it once an item is bought: the
// bought item becomes the picker's choice for its slot, as if it had been tapped while
// owned. Pickers implement it; a purchase opened from anywhere else skips the call.

#include "store/ModelSprite.h"

class PickerChoice {
public:
    virtual void rememberChoice(ModelSprite slot, int index) = 0;

protected:
    ~PickerChoice() = default;
};

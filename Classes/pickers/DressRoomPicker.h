#pragma once

// What the dress room's eight pickers share on top of the picker mechanism: their panel
// layouts (a grid of six, two rows of three, three rows of three) with the arrows of each
// row, the selection frame that goes with each purchase code, the paging and touch rules of
// the room, and the paging names of a first and a second row.

#include "engine/Ref.h"
#include "pickers/PickerLayer.h"

enum class DressRowLayout { Grid, TwoRows, ThreeRows };

class DressRoomPicker : public PickerLayer {
public:
    // Paging of the first row and of the second ("2"), and the greyed twins' sound.
    void leftButtonSelect(engine::Ref* sender = nullptr);
    void rightButtonSelect(engine::Ref* sender = nullptr);
    void leftButtonSelect2(engine::Ref* sender = nullptr);
    void rightButtonSelect2(engine::Ref* sender = nullptr);
    void leftButtonDisable(engine::Ref* sender = nullptr);
    void rightButtonDisable(engine::Ref* sender = nullptr);
    void leftButtonDisable2(engine::Ref* sender = nullptr);
    void rightButtonDisable2(engine::Ref* sender = nullptr);

    // The theme whose items the pickers show (the current one, 0 when it is not wearable).
    [[nodiscard]] static int pickerTheme();

    // A dress-room picker listening on `tab`, asking the purchase popup as `purchaseKind`.
    [[nodiscard]] static PickerSpec roomSpec(const char* name, int tag, int tab, int purchaseKind,
                                             bool touchesDuringTutorial);
    // Adds line `line` (0 the top one) of `layout`, showing the items `slot` wears in the
    // picker's theme, at most `itemLimit` of them when it is above 0. Its frame follows from
    // the purchase code, as the purchase popup redraws it. Nothing when the theme has no
    // items for the slot.
    static void addRow(PickerSpec& spec, ModelSprite slot, DressRowLayout layout, int line, int purchaseHighlight,
                       int itemLimit = 0);

protected:
    DressRoomPicker() = default;

    // The row the paging names of row `n` (0 unsuffixed, 1 the "2" names) page.
    [[nodiscard]] virtual int pagedRow(int n) const { return n; }
};

#pragma once

// The dress room's first tab: the couture and wedding dresses in a grid of six, or in the
// street themes three rows of three: outer tops, tops and lower wear.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class DressLayer : public DressRoomPicker {
public:
    static engine::RefPtr<DressLayer> create();
    // Use create().
    DressLayer() = default;

    bool init() override { return initWithDress(); }
    virtual bool initWithDress();

    // Rebuild a row's page: the dress or top row, the upper-wear row, the lower-wear row.
    void setDressSumnail();
    void setUppercloSumnail();
    void setDowncloSumnail();

    // The unsuffixed paging names page the dress or top row, "2" the upper wear, "3" the
    // lower wear.
    void leftButtonSelect3(engine::Ref* sender = nullptr);
    void rightButtonSelect3(engine::Ref* sender = nullptr);
    void leftButtonDisable3(engine::Ref* sender = nullptr);
    void rightButtonDisable3(engine::Ref* sender = nullptr);

protected:
    [[nodiscard]] int pagedRow(int n) const override;
};

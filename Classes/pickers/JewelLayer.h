/*
 * Declares a picker whose rows are addressed by the three constants at its end. init() forwards to
 * initWithJewel(), and a setter called before that finds no rows and does nothing.
 */
#pragma once

// The jewel tab: three rows of three, earrings, necklaces and bracelets of the theme.

#include "engine/Ref.h"
#include "pickers/DressRoomPicker.h"

class JewelLayer : public DressRoomPicker {
public:
    static engine::RefPtr<JewelLayer> create();
    // Use create().
    JewelLayer() = default;

    bool init() override { return initWithJewel(); }
    // Virtual, so a derived picker can set up other rows while init() stays the same entry.
    virtual bool initWithJewel();

    void setEarringSumnail();
    void setNecklaceSumnail();
    void setBraceletSumnail();

    void EarringLeftButtonSelect(engine::Ref* sender = nullptr);
    void EarringRightButtonSelect(engine::Ref* sender = nullptr);
    void NecklaceLeftButtonSelect(engine::Ref* sender = nullptr);
    void NecklaceRightButtonSelect(engine::Ref* sender = nullptr);
    void BraceletLeftButtonSelect(engine::Ref* sender = nullptr);
    void BraceletRightButtonSelect(engine::Ref* sender = nullptr);
    void EarringLeftButtonDisable(engine::Ref* sender = nullptr);
    void EarringRightButtonDisable(engine::Ref* sender = nullptr);
    void NecklaceLeftButtonDisable(engine::Ref* sender = nullptr);
    void NecklaceRightButtonDisable(engine::Ref* sender = nullptr);
    void BraceletLeftButtonDisable(engine::Ref* sender = nullptr);
    void BraceletRightButtonDisable(engine::Ref* sender = nullptr);

    // Row numbers in the picker's row list; they must match the order in which initWithJewel adds
    // the rows.
    static constexpr int kEarringRow = 0;
    static constexpr int kNecklaceRow = 1;
    static constexpr int kBraceletRow = 2;
};

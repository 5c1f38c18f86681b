#pragma once

// The hair room's picker: one grid of six hair styles of the current theme per page. A tap
// wears the style through the model layer, a second tap takes it off.

#include "engine/Ref.h"
#include "pickers/PickerLayer.h"

class HairLayer : public PickerLayer {
public:
    static engine::RefPtr<HairLayer> create();
    // Use create().
    HairLayer() = default;

    bool init() override { return initWithHair(); }
    bool initWithHair();

    // Rebuilds the page on screen.
    void setHairSumnail();

    void leftButtonSelect(engine::Ref* sender = nullptr);
    void rightButtonSelect(engine::Ref* sender = nullptr);
    void leftButtonDisable(engine::Ref* sender = nullptr);
    void rightButtonDisable(engine::Ref* sender = nullptr);

    // The hair room on the running scene, or null.
    [[nodiscard]] static engine::Node* getHairRoom();

    // The page state of the one row.
    [[nodiscard]] int itemsPerPage() const { return row(0).spec.perPage; }
    [[nodiscard]] int currentPage() const { return row(0).currentPage; }
    [[nodiscard]] int pageCount() const { return row(0).pageCount; }
    [[nodiscard]] int firstVisible() const { return row(0).firstVisible; }
    [[nodiscard]] int itemCount() const { return row(0).spec.itemCount; }
    [[nodiscard]] int firstCatalogueId() const { return row(0).firstCatalogId; }
    // The style chosen last and still worn, or -1.
    [[nodiscard]] int lastChosen() const { return row(0).selected; }
};

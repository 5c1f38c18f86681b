#pragma once

// The makeup room's picker: three rows of six colours (eyes, eyebrows, lips), three to a
// page. A colour that is owned hands the makeup room a stick of it rather than painting the
// face at once; item 0 of a row is the bare face and takes that makeup off. It also builds
// the face sprites of a model for the model layer.

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "pickers/PickerLayer.h"

class MakeupLayer : public PickerLayer {
public:
    static engine::RefPtr<MakeupLayer> create();
    // Use create().
    MakeupLayer() = default;

    bool init() override { return initWithMakeup(); }
    bool initWithMakeup();

    // Rebuilds the pages of the three rows.
    void setSumnail();

    // Paging: eyes, eyebrows (2) and lips (3), and the greyed twins.
    void leftButtonSelect(engine::Ref* sender = nullptr);
    void rightButtonSelect(engine::Ref* sender = nullptr);
    void leftButtonSelect2(engine::Ref* sender = nullptr);
    void rightButtonSelect2(engine::Ref* sender = nullptr);
    void leftButtonSelect3(engine::Ref* sender = nullptr);
    void rightButtonSelect3(engine::Ref* sender = nullptr);
    void leftButtonDisable(engine::Ref* sender = nullptr);
    void rightButtonDisable(engine::Ref* sender = nullptr);
    void leftButtonDisable2(engine::Ref* sender = nullptr);
    void rightButtonDisable2(engine::Ref* sender = nullptr);
    void leftButtonDisable3(engine::Ref* sender = nullptr);
    void rightButtonDisable3(engine::Ref* sender = nullptr);

    // The makeup room on the running scene, or null.
    [[nodiscard]] static engine::Node* getMakeupRoom();

    // Face sprites of model `model` in colour `item`, placed in model space at z 2 and not
    // attached; each stores `item` as the worn colour first.
    static engine::RefPtr<engine::Sprite> setMasqueradeEyes(int model, int item);
    static engine::RefPtr<engine::Sprite> setMasqueradeEyebrows(int model, int item);
    static engine::RefPtr<engine::Sprite> setMasqueradeLips(int model, int item);

    static constexpr int kEyesRow = 0;
    static constexpr int kEyebrowsRow = 1;
    static constexpr int kLipsRow = 2;

protected:
    // The purchase popup must cover the stick.
    void willOfferPurchase() override;
};

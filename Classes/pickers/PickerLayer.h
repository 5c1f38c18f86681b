#pragma once

// The one picker mechanism: rows of paged thumbnails with their price marks, previous and
// next arrows that swap with greyed twins, a selection frame per row, a tap that wears or
// takes off an item through the model layer (or hands the makeup room a stick), and a tap
// on an item not yet owned that opens the purchase popup. PickerSpec.h says what each part
// of a spec means.
//
// A picker class derives from PickerLayer, fills a PickerSpec in its own initialisation
// (initWithDress, initWithHair...) and calls build(). Its named operations stay thin:
//     void JewelLayer::setEarringSumnail() { buildPage(0); }
//     void JewelLayer::EarringRightButtonSelect(engine::Ref*) { nextPage(0); }
//     void JewelLayer::EarringRightButtonDisable(engine::Ref*) { pageEndReached(); }
// The arrows call nextPage / previousPage / pageEndReached themselves, so the named
// operations are there for the tutorial and for readers who know the pickers by them.

#include <array>
#include <vector>

#include "common/PickerChoice.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "pickers/PickerSpec.h"

class ModelLayer;

class PickerLayer : public engine::Layer, public PickerChoice {
public:
    // The four arrows of a row, in the order the pickers keep them.
    enum Arrow { kNextArrow = 0, kNextGreyed, kPreviousArrow, kPreviousGreyed, kArrowCount };

    struct Row {
        PickerRowSpec spec;
        int firstCatalogId = -1;
        int currentPage = 1; // 1-based
        int pageCount = 1;
        int firstVisible = 0; // index of the page's first item
        // The page's thumbnails by column; children of the picker (null past the last item).
        std::vector<engine::Sprite*> thumbnails;
        // All four arrow menus, attached or not; exactly one of each twin pair is attached.
        std::array<engine::RefPtr<engine::Menu>, kArrowCount> arrows;
        // The item the row regards as chosen (-1 none).
        int selected = -1;
    };

    ~PickerLayer() override;

    // Rebuilds a row's page: thumbnails with their marks, and the frame where the tap rule
    // puts one.
    void buildPage(int row);
    // Pages a row (the live arrows). Ignored while a page blocker is set or at the end.
    void nextPage(int row);
    void previousPage(int row);
    // The greyed arrows: only their sound.
    void pageEndReached();

    // What a tap on the thumbnail at `column` of the page does (touches come here).
    void tapThumbnail(int row, int column);

    // The purchase popup wore `index` in `slot` after buying it: the row of that slot takes
    // it as its choice. A slot no row shows changes nothing.
    void rememberChoice(ModelSprite slot, int index) override;

    // The model layer of the picker's room, or null.
    [[nodiscard]] ModelLayer* getModelLayer() const;

    [[nodiscard]] const PickerSpec& spec() const { return m_spec; }
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    [[nodiscard]] const Row& row(int i) const { return m_rows[size_t(i)]; }
    // The row that wears `slot`, or -1.
    [[nodiscard]] int rowOfSlot(ModelSprite slot) const;
    [[nodiscard]] engine::Sprite* thumbnailAt(int row, int column) const;
    // The row's selection frame on the picker, or null.
    [[nodiscard]] engine::Node* frameOf(int row) const;

    bool onTouchBegan(engine::Touch* touch) override;
    // A picker is built before its room attaches it, when the running scene may still hold
    // another room of the same kind (one dress room replacing another): on stage it frames
    // again what its own room's model wears.
    void onEnter() override;

protected:
    PickerLayer() = default;

    // Lays the picker out from `spec`: its tag, every row's first page and arrows, and its
    // touch handling.
    bool build(PickerSpec spec);

    // Runs just before the purchase popup opens over the picker.
    virtual void willOfferPurchase() {}

private:
    void buildArrows(int row);
    void updateArrows(int row);
    void removeThumbnails(Row& row);
    void removeFrame(const Row& row);
    void placeFrame(const Row& row, engine::Vec2 at);
    void offerPurchase(int row, int column);
    // The item of the row the model shows worn, or -1.
    [[nodiscard]] int wornIndex(const Row& row) const;

    PickerSpec m_spec;
    std::vector<Row> m_rows;
};

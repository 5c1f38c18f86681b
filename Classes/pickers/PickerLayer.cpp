/*
 * Turns a PickerSpec into rows of thumbnails, arrows and frames, then answers touches on them.
 * build() copies each row's spec into m_rows, and drawing, paging and taps work from that state:
 * firstVisible + column is the item's index, and firstCatalogId + index its catalog id. A touch
 * goes from onTouchBegan to tapThumbnail, which either offers a purchase or calls the model layer
 * and updates the frame. build() must come first, and onEnter() corrects the worn choice once the
 * picker is on stage.
 */
#include "pickers/PickerLayer.h"

#include "common/GameTags.h"
#include "common/SceneHolding.h"
#include "common/SpriteHelpers.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "model/ModelLayer.h"
#include "office/PopUpInApp.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

// Pickers hear a touch after their room, which keeps touches that start on its own nodes
// (the makeup stick dropped over a thumbnail).
constexpr int kPickerTouchPriority = 1;

// Arrow images by Arrow: normal and pressed.
constexpr const char* kArrowImages[PickerLayer::kArrowCount][2] = {
    {"bg_4_button.png", "bg_4_button_down.png"},
    {"bg_4_button_g.png", "bg_4_button_down_g.png"},
    {"bg_4_button2.png", "bg_4_button2_down.png"},
    {"bg_4_button2_g.png", "bg_4_button2_down_g.png"},
};

} // namespace

// Detached arrow menus are not children of the picker, so the rows' references to them are dropped
// by hand before releaseArt is called.
PickerLayer::~PickerLayer() {
    for (Row& r : m_rows) {
        for (RefPtr<Menu>& arrow : r.arrows) arrow = nullptr;
    }
    releaseArt(*this);
}

bool PickerLayer::build(PickerSpec spec) {
    if (!Layer::init()) return false;
    m_spec = std::move(spec);
    setTag(m_spec.tag);
    m_rows.clear();
    for (const PickerRowSpec& rs : m_spec.rows) {
        Row r;
        r.spec = rs;
        r.firstCatalogId = firstItemId(rs.runTheme, rs.runSlot);
        // A perPage of zero or less counts as 1 here, which keeps the division defined. The page
        // count rounds up: 11 items at 6 per page give (11 + 5) / 6 = 2, and an empty row still
        // has one page.
        const int perPage = rs.perPage > 0 ? rs.perPage : 1;
        r.pageCount = rs.itemCount > 0 ? (rs.itemCount + perPage - 1) / perPage : 1;
        r.thumbnails.assign(size_t(perPage), nullptr);
        m_rows.push_back(std::move(r));
    }
    for (int i = 0; i < rowCount(); ++i) {
        Row& r = m_rows[size_t(i)];
        if (m_spec.tapRule == TapRule::HandStick) {
            if (const int32_t* saved = ModelLayer::outfitField(r.spec.slot)) r.selected = *saved;
        } else {
            r.selected = wornIndex(r);
        }
        // buildPage clears the row's frame, so the saved colour's frame has to be placed after it.
        // With 3 per page a saved 1 is framed on column 1, while a saved 4 lies outside 0 .. 2 and
        // gets none.
        buildPage(i);
        buildArrows(i);
        // The saved colour is framed where it is shown: a colour of the second page gets its
        // frame when it is chosen there, not on the column it would have on the first page.
        if (m_spec.tapRule == TapRule::HandStick && r.selected >= r.firstVisible &&
            r.selected < r.firstVisible + r.spec.perPage) {
            if (Sprite* thumb = thumbnailAt(i, r.selected - r.firstVisible)) placeFrame(r, thumb->getPosition());
        }
    }
    const DataManager* dm = DataManager::getInstance();
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kPickerTouchPriority);
    // The tutorial flag is read here at build time, so a picker built during the tutorial starts
    // with touches off unless its spec allows them.
    setTouchEnabled(!dm->tutorialActive || m_spec.touchesDuringTutorial);
    return true;
}

// Creates the four menus up front and lets updateArrows attach one of each pair. The callbacks
// capture the row number rather than a Row reference, so each press looks the row up in m_rows. An
// arrow that cannot be created leaves a null entry, which updateArrows skips.
void PickerLayer::buildArrows(int row) {
    Row& r = m_rows[size_t(row)];
    for (int a = 0; a < kArrowCount; ++a) {
        const bool next = a == kNextArrow || a == kNextGreyed;
        const bool live = a == kNextArrow || a == kPreviousArrow;
        MenuItem::Callback onPress;
        if (!live) {
            onPress = [this](Ref*) { pageEndReached(); };
        } else if (next) {
            onPress = [this, row](Ref*) { nextPage(row); };
        } else {
            onPress = [this, row](Ref*) { previousPage(row); };
        }
        RefPtr<MenuItemImage> item = MenuItemImage::create(kArrowImages[a][0], kArrowImages[a][1], std::move(onPress));
        if (!item) continue;
        item->setPosition(next ? r.spec.nextArrow : r.spec.previousArrow);
        RefPtr<Menu> menu = Menu::create({item.get()});
        if (!menu) continue;
        menu->setPosition(0, 0);
        r.arrows[size_t(a)] = menu;
    }
    updateArrows(row);
}

// Decides from currentPage and pageCount, so it must run after the page number changes. On page 1
// of 2 the live next and greyed previous arrows are attached; on page 2 it is the other two. The
// row's RefPtr keeps a menu alive while a press on it detaches it.
void PickerLayer::updateArrows(int row) {
    Row& r = m_rows[size_t(row)];
    const bool hasPrevious = r.currentPage > 1;
    const bool hasNext = r.currentPage < r.pageCount;
    const bool attach[kArrowCount] = {hasNext, !hasNext, hasPrevious, !hasPrevious};
    for (int a = 0; a < kArrowCount; ++a) {
        Menu* menu = r.arrows[size_t(a)].get();
        if (!menu) continue;
        const bool attached = menu->getParent() == this;
        if (attach[a] && !attached) {
            addChild(menu, r.spec.arrowZ);
        } else if (!attach[a] && attached) {
            menu->removeFromParent(true);
        }
    }
}

// The pointers do not own the sprites, so each is cleared once its sprite is detached. The vector
// keeps its size, one entry per column.
void PickerLayer::removeThumbnails(Row& r) {
    for (Sprite*& thumb : r.thumbnails) {
        if (thumb) thumb->removeFromParent(true);
        thumb = nullptr;
    }
}

void PickerLayer::removeFrame(const Row& r) {
    // The tutorial and the purchase popup may have put frames of their own under the tag.
    while (Node* frame = getChildByTag(r.spec.frameTag)) frame->removeFromParent(true);
}

void PickerLayer::placeFrame(const Row& r, Vec2 at) {
    if (RefPtr<Sprite> frame = selectLine(at, r.spec.frameType)) addChild(frame, kFrameZ, r.spec.frameTag);
}

int PickerLayer::wornIndex(const Row& r) const {
    const int32_t* field = ModelLayer::outfitField(r.spec.slot);
    if (!field || *field < 0) return -1;
    // Hair and garments keep their index after they were taken off, so what the model shows
    // decides; without a model there is only the record.
    if (ModelLayer* model = getModelLayer()) {
        const Sprite* worn = model->getSlot(r.spec.slot);
        if (!worn || !worn->isVisible()) return -1;
    }
    return *field;
}

void PickerLayer::buildPage(int row) {
    if (row < 0 || row >= rowCount()) return;
    Row& r = m_rows[size_t(row)];
    const DataManager* dm = DataManager::getInstance();
    removeFrame(r);
    removeThumbnails(r);

    // A stick's frame only follows taps; a worn item is framed wherever its page is built.
    const int framed = (m_spec.tapRule == TapRule::Wear && !dm->fittingMode) ? wornIndex(r) : -1;

    for (int k = 0; k < r.spec.perPage; ++k) {
        const int index = r.firstVisible + k;
        // The last page may be short: with 11 items and firstVisible 6, columns 0 to 4 are filled
        // and column 5 stays null. A thumbnail that fails to load also leaves its column null,
        // without shifting the others.
        if (index >= r.spec.itemCount) break;
        RefPtr<Sprite> thumb = Sprite::create(itemThumbnailName(r.spec.runTheme, r.spec.runSlot, index));
        if (!thumb) continue;
        const Vec2 at = r.spec.thumbnailPosition ? r.spec.thumbnailPosition(k) : Vec2{};
        thumb->setPosition(at);
        ItemPriceID(r.firstCatalogId + index, thumb.get());
        addChild(thumb, kThumbnailZ);
        r.thumbnails[size_t(k)] = thumb.get();
        if (index == framed) placeFrame(r, at);
    }
}

void PickerLayer::nextPage(int row) {
    if (row < 0 || row >= rowCount() || modalBlocked(m_spec.pageBlockers)) return;
    Row& r = m_rows[size_t(row)];
    if (r.currentPage >= r.pageCount) return;
    playButtonSound();
    removeFrame(r);
    removeThumbnails(r);
    // The page number and firstVisible move together, and before updateArrows and buildPage, which
    // read them. With 6 per page, page 2 starts at index 6. The row's selected item is left alone.
    r.currentPage += 1;
    r.firstVisible += r.spec.perPage;
    updateArrows(row);
    buildPage(row);
}

void PickerLayer::previousPage(int row) {
    if (row < 0 || row >= rowCount() || modalBlocked(m_spec.pageBlockers)) return;
    Row& r = m_rows[size_t(row)];
    if (r.currentPage <= 1) return;
    playButtonSound();
    removeFrame(r);
    removeThumbnails(r);
    r.currentPage -= 1;
    r.firstVisible -= r.spec.perPage;
    updateArrows(row);
    buildPage(row);
}

void PickerLayer::pageEndReached() { playEffect("button_end.ogg"); }

int PickerLayer::rowOfSlot(ModelSprite slot) const {
    for (int i = 0; i < rowCount(); ++i) {
        if (m_rows[size_t(i)].spec.slot == slot) return i;
    }
    return -1;
}

Sprite* PickerLayer::thumbnailAt(int row, int column) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    const Row& r = m_rows[size_t(row)];
    if (column < 0 || size_t(column) >= r.thumbnails.size()) return nullptr;
    return r.thumbnails[size_t(column)];
}

Node* PickerLayer::frameOf(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return getChildByTag(m_rows[size_t(row)].spec.frameTag);
}

// The picker's own parent is asked first; the running scene is the fallback for a picker not
// attached yet, as can happen during build(). A node of another type under the tag gives null
// through the dynamic_cast.
ModelLayer* PickerLayer::getModelLayer() const {
    if (Node* parent = getParent()) {
        if (auto* model = dynamic_cast<ModelLayer*>(parent->getChildByTag(kModelLayerTag))) return model;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    Node* room = running ? running->getChildByTag(m_spec.roomTag) : nullptr;
    return room ? dynamic_cast<ModelLayer*>(room->getChildByTag(kModelLayerTag)) : nullptr;
}

void PickerLayer::rememberChoice(ModelSprite slot, int index) {
    const int i = rowOfSlot(slot);
    if (i >= 0) m_rows[size_t(i)].selected = index;
}

bool PickerLayer::onTouchBegan(Touch* touch) {
    if (modalBlocked(m_spec.touchBlockers)) return false;
    // A picker bound to a tab ignores touches when there is no model layer, as there is no open
    // tab to compare with.
    if (m_spec.tab >= 0) {
        const ModelLayer* model = getModelLayer();
        if (!model || model->dressRoomTab != m_spec.tab) return false;
    }
    const Vec2 p = convertTouchToNodeSpace(touch);
    for (int i = 0; i < rowCount(); ++i) {
        const Row& r = m_rows[size_t(i)];
        for (size_t k = 0; k < r.thumbnails.size(); ++k) {
            if (isTouchSprite(r.thumbnails[k], p)) {
                tapThumbnail(i, int(k));
                return true;
            }
        }
    }
    return false;
}

void PickerLayer::onEnter() {
    Layer::onEnter();
    if (m_spec.tapRule != TapRule::Wear) return;
    const bool fitting = DataManager::getInstance()->fittingMode;
    for (int i = 0; i < rowCount(); ++i) {
        Row& r = m_rows[size_t(i)];
        const int worn = wornIndex(r);
        if (worn == r.selected) continue;
        r.selected = worn;
        removeFrame(r);
        if (fitting) continue;
        // An item worn on another page gives a column outside the row and so no frame: with
        // firstVisible 6, worn 8 asks for column 2, but worn 2 asks for column -4. Nothing worn
        // also ends up negative.
        if (Sprite* thumb = thumbnailAt(i, worn - r.firstVisible)) placeFrame(r, thumb->getPosition());
    }
}

void PickerLayer::tapThumbnail(int row, int column) {
    Sprite* thumb = thumbnailAt(row, column);
    if (!thumb) return;
    Row& r = m_rows[size_t(row)];
    DataManager* dm = DataManager::getInstance();
    playEffect("button.ogg");

    const int index = r.firstVisible + column;
    const int id = r.firstCatalogId + index;
    // The range test must stay ahead of the items lookup, which it guards. An id outside the
    // catalog takes the purchase path, like an item not owned.
    if (id < 0 || id >= kItemCount || dm->items[id].state != kItemOwned) {
        offerPurchase(row, column);
        return;
    }

    ModelLayer* model = getModelLayer();
    removeFrame(r);
    if (m_spec.tapRule == TapRule::HandStick) {
        placeFrame(r, thumb->getPosition());
        r.selected = index;
        if (model) model->setMakeup(r.spec.slot, index);
        return;
    }

    if (model) model->setMakeup(r.spec.slot, index);
    if (dm->fittingMode) {
        const int entry = ModelLayer::slotThemeIndex(r.spec.slot);
        if (entry >= 0) dm->slotTheme[entry] = dm->currentTheme;
    }
    // The model layer decides between wearing and taking off; the row follows what it shows,
    // so the frame never marks an item the model does not wear.
    const bool worn = wornIndex(r) == index;
    r.selected = worn ? index : -1;
    if (worn && !dm->fittingMode) placeFrame(r, thumb->getPosition());
}

// Fills the store's purchase fields before creating the popup. purchaseItem counts within the row
// while id counts in the catalog: with firstCatalogId 40, firstVisible 6 and column 2 they are 8
// and 48.
void PickerLayer::offerPurchase(int row, int column) {
    Row& r = m_rows[size_t(row)];
    DataManager* dm = DataManager::getInstance();
    dm->purchaseHighlight = r.spec.purchaseHighlight;
    dm->purchaseThumb = thumbnailAt(row, column);
    dm->purchaseItem = r.firstVisible + column;
    dm->purchaseItemPart = int(r.spec.slot);
    const int id = r.firstCatalogId + r.firstVisible + column;
    const Size win = Director::getInstance()->getWinSize();
    RefPtr<PopUpInApp> popup = PopUpInApp::create(id, m_spec.purchaseKind, {win.width / 2, win.height / 2});
    // Without a popup the hook below is not run, so a derived picker prepares its room only when a
    // popup is about to be shown.
    if (!popup) return;
    willOfferPurchase();
    addChild(popup, kPurchasePopupZ);
}

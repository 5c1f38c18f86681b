/*
 * Shows the store's quests as bars in a scroll list and carries out a press on a bar's go button.
 * build counts the records, places a bar for each and lets buildBar fill it; the record's index
 * travels as the button's tag and is what goButton expects back. goButton then writes its choice
 * (selected quest, model, kind of show) into DataManager before it calls on the popup to open the
 * next step. The quest records are shared state and are not merely read: both buildBar and
 * goButton rewrite fields of some quest types.
 */
#include "office/QuestListPopup.h"

#include <cstdio>
#include <string>

#include "common/ButtonGuard.h"
#include "common/SpriteHelpers.h"
#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/RenderTexture.h"
#include "office/PopupLayer.h"
#include "office/ScrollLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"
#include "store/_PreDefine.h"

using namespace engine;

namespace {

constexpr int kModelTextBlock = 20;
constexpr int kPortraitZ = 1000;
constexpr int kTextZ = 1002;
// Above the portrait and the text of the same bar, so that the cleared mark covers them.
constexpr int kClearedMarkZ = 10001;
constexpr int kErrorWindowZ = 1005;
const Color3B kTextColour{103, 103, 103};
const Vec2 kCornerIcon{59, 31.5f};

std::string formatted(const char* pattern, int value) {
    // A longer name would be cut to 63 characters and still be terminated, so patterns must stay
    // short enough for the buffer.
    char name[64];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

const char* themeIcon(int theme) {
    switch (theme) {
    case 0: return "pop_questlist_dress.png";
    case 1: return "pop_questlist_jeans.png";
    case 2: return "pop_questlist_hip.png";
    case 3: return "pop_questlist_punk.png";
    case 4: return "pop_questlist_wedding.png";
    // An unknown theme still yields an image name, so callers need no check of their own.
    default: return "minirect.png";
    }
}

struct ItemRow {
    const char* icon;
    int textOffset; // -1: no text
};

// The accessory an item show asks for: its icon, and which text of the model block says it.
ItemRow itemRow(int slot, int theme) {
    // Theme 2 has its own wording for slots 3 and 6; the other themes share one. The slots of the
    // jewel case choose their text by theme instead.
    switch (slot) {
    case 2: return {"pop_quest_item_mask.png", 26};
    case 3: return {"pop_quest_item_sunglasses.png", theme == 2 ? 24 : 25};
    case 4: return {"pop_quest_item_bag.png", 27};
    case 5:
    case 9:
    case 10: {
        constexpr int kJewelText[4] = {30, 31, 28, 29};
        // Theme 0 gives 30 and theme 2 gives 28. Theme 4 lies outside the table and gets the icon
        // without a text.
        return {"pop_quest_item_jewel.png", theme >= 0 && theme < 4 ? kJewelText[theme] : -1};
    }
    case 6: return {"pop_quest_item_hat.png", theme == 2 ? 32 : 33};
    case 7: return {"pop_quest_item_bouquet.png", 34};
    case 8:
    case 18: return {"pop_quest_item_veil.png", 35};
    default: return {"pop_model_sub_00_c.png", -1};
    }
}

// An image that cannot be loaded is left out, and the rest of the bar is still built.
void addImage(Node* parent, const std::string& image, Vec2 at, int z = 0) {
    if (RefPtr<Sprite> s = Sprite::create(image)) {
        s->setPosition(at);
        parent->addChild(s, z);
    }
}

// The small round portrait for quests tied to an item slot, else the masked upper body.
void addPortrait(Node* bar, const QuestRecord& q, int variant, bool alwaysUpperBody) {
    // Slot 0 means that the quest is tied to no item. `alwaysUpperBody` overrides the slot for
    // quest types that show the larger picture in either case.
    if (!alwaysUpperBody && q.slot != 0) {
        addImage(bar, formatted("pop_model_sub_%d_c.png", q.model), {23, 41}, kPortraitZ);
        return;
    }
    if (RefPtr<Sprite> body = QuestListPopup::createModelUpperBody(q.model, variant)) bar->addChild(body, kPortraitZ);
}

// The offsets in use run from 16 to 35, exactly one block of 20, so the models' ranges meet
// without overlapping: model 0 ends at entry 35 and model 1 begins at 36. A new offset outside
// that range would show another model's text.
int modelText(const QuestRecord& q, int offset) { return kModelTextBlock * q.model + offset; }

void buildBar(PopupLayer& popup, Sprite* bar, int index) {
    DataManager* dm = DataManager::getInstance();
    QuestRecord& q = dm->quests[index];
    const auto type = static_cast<QuestType>(q.type);
    // An item show without a slot is turned into slot 5 of theme 0 in the store's record itself,
    // so goButton later sees the same values. This must come before the slot is used below: for
    // model 2 it leads to the jewel icon and text 2 * 20 + 30 = 70.
    if (type == QuestType::ItemShow && q.slot == 0) {
        q.theme = 0;
        q.slot = 5;
    }
    if (type == QuestType::FashionShow) dm->currentTheme = q.theme;

    if (RefPtr<Sprite> light = Sprite::create("pop_questlist_light.png")) {
        const Size l = light->getContentSize();
        light->setPosition(l.width / 2, l.height / 2 + 3);
        bar->addChild(light);
    }

    // -1 stands for none. A type that the switch does not handle keeps both, and its bar gets no
    // title and an empty label.
    int title = -1;
    int text = -1;
    // With a slot set, the small portrait takes the left of the bar, so the theme icon moves from
    // the corner to a place beneath it.
    const Vec2 themeIconAt = q.slot != 0 ? Vec2{43.5f, 17.5f} : kCornerIcon;
    switch (type) {
    case QuestType::ModelHire:
        title = 8;
        addPortrait(bar, q, 0, false);
        text = modelText(q, 16);
        break;
    case QuestType::ModelSelection:
        title = 9;
        addPortrait(bar, q, 0, true);
        text = modelText(q, 17);
        break;
    case QuestType::Makeup:
        title = 11;
        addImage(bar, "pop_questlist_makeup.png", kCornerIcon);
        addPortrait(bar, q, 1, false);
        text = 15;
        break;
    case QuestType::FashionShow:
        title = 10;
        addImage(bar, themeIcon(q.theme), themeIconAt, 999);
        addPortrait(bar, q, 1, false);
        // Themes 0 to 4 take offsets 19 to 23, just below the item texts that start at 24. Model 1
        // with theme 2 reads entry 20 + 21 = 41.
        text = modelText(q, 19 + q.theme);
        break;
    case QuestType::ThemeShow:
        title = 10;
        addImage(bar, themeIcon(q.theme), kCornerIcon, 999);
        addPortrait(bar, q, 1, true);
        text = modelText(q, 19 + q.theme);
        break;
    case QuestType::PhotoShoot:
    case QuestType::SpecialPhotoShoot:
        title = 12;
        addImage(bar, "pop_questlist_camera.png", kCornerIcon);
        addPortrait(bar, q, 1, true);
        text = modelText(q, 18);
        break;
    case QuestType::FrameChange:
        title = 14;
        addImage(bar, "pop_questlist_frame.png", {33, 41.5f});
        text = 496;
        break;
    case QuestType::ItemShow: {
        title = 13;
        const ItemRow item = itemRow(q.slot, q.theme);
        // Drawn above the portrait, which it partly overlaps.
        addImage(bar, themeIcon(q.theme), themeIconAt, 1004);
        addImage(bar, item.icon, {63, 41});
        addImage(bar, formatted("pop_model_sub_%d_c.png", q.model), {23, 41}, kPortraitZ);
        if (item.textOffset >= 0) text = modelText(q, item.textOffset);
        break;
    }
    default: break;
    }

    if (title >= 0) {
        // The title is a picture: the string table supplies its file name, not words to print.
        if (RefPtr<Sprite> t = Sprite::create(stringType(title))) {
            t->setAnchorPoint({0, 0.5f});
            t->setPosition(95, 53);
            bar->addChild(t);
        }
    }
    if (RefPtr<Label> label = Label::create(text >= 0 ? stringType(text) : "", "Verdana", 9)) {
        label->setColor(kTextColour);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(95, 38);
        bar->addChild(label, kTextZ);
    }
    if (RefPtr<Sprite> box = Sprite::create("pop_questlist_bar_rewardbg.png")) {
        box->setAnchorPoint({0, 0.5f});
        box->setPosition(93, 18);
        bar->addChild(box);
        QuestListPopup::rewardNumberSetting(q.rewardCoins, q.rewardExperience, box);
    }

    // A cleared quest gets the mark in place of a go button, so it cannot be started from its bar;
    // goButton tests the flag again.
    if (q.cleared) {
        addImage(bar, "pop_questlist_namebar_complete.png", {21.5f, 41.5f}, kClearedMarkZ);
        return;
    }
    // The callback keeps a plain pointer to the popup. That holds because the button sits inside
    // the popup's own list and goes with it.
    PopupLayer* target = &popup;
    RefPtr<MenuItemImage> go = MenuItemImage::create(
        stringType(640), stringType(639), [target](Ref* sender) { target->QuestListGoButtonClicked(sender); });
    if (!go) return;
    // The tag is how the click handler learns which quest was pressed.
    go->setTag(index);
    go->setPosition(373, 31);
    if (RefPtr<Menu> menu = Menu::create({go.get()})) {
        menu->setPosition(0, 0);
        menu->setEnabled(!dm->tutorialActive);
        bar->addChild(menu, 1);
    }
}

} // namespace

int QuestListPopup::questCount() {
    const DataManager* dm = DataManager::getInstance();
    // The size test comes first, so a full list is not read past its end. A record behind an empty
    // one is not counted, so quests must be stored without gaps.
    int n = 0;
    while (n < kQuestListSize && dm->quests[n].type != static_cast<int32_t>(QuestType::None)) ++n;
    return n;
}

// Bars are 1.25 heights apart, with bar 0 on top. For 4 bars of height 60 the first stands at 170
// + 60 * 2 = 290, the next at 215 and the last at 65. The last place is 170 - 1.75 * h whatever
// the count, which would put a lone bar near the bottom; hence the fixed 170 for one.
float QuestListPopup::barY(int i, int count, float h) {
    if (count == 1) return 170;
    return 170 + h * (1.25f * float(count) - 3) - 1.25f * h * float(i);
}

void QuestListPopup::build(PopupLayer& popup) {
    Sprite* window = popup.makeWindow("pop_questlist_bg_.png");
    if (!window) return;
    if (RefPtr<Sprite> title = Sprite::create(stringType(638))) {
        title->setPosition(228.5f, 252.5f);
        window->addChild(title, 1);
    }
    ScrollLayer* list = popup.addList(Rect(15, 20, 424, 205), 1);
    if (!list) return;
    const int n = questCount();
    float h = 0;
    for (int i = 0; i < n; ++i) {
        RefPtr<Sprite> bar = Sprite::create("pop_questlist_bar.png");
        if (!bar) continue;
        h = bar->getContentSize().height;
        bar->setAnchorPoint({0, 0.5f});
        bar->setPosition(10, barY(i, n, h));
        bar->setTag(i);
        list->contentLayer->addChild(bar);
        buildBar(popup, bar, i);
    }
    // Without a bar to measure, one is loaded just for its height, because the content size below
    // depends on it.
    if (h == 0) {
        if (RefPtr<Sprite> bar = Sprite::create("pop_questlist_bar.png")) h = bar->getContentSize().height;
    }
    // Leaves 45 points above the centre of the top bar: 4 bars of height 60 give 335, with bar 0
    // at 290. The width of 10 and heights below the list's own are raised to the list's size by
    // setContentLayerSize.
    list->setContentLayerSize({10, 215 + h * (1.25f * float(n) - 3)});
}

void QuestListPopup::goButton(PopupLayer& popup, int index) {
    DataManager* dm = DataManager::getInstance();
    // The list may still be on screen beneath a purchase offer or a reward, so a press is ignored
    // while either is open.
    if (dm->purchasePopupOpen || dm->rewardOpen) return;
    if (index < 0 || index >= kQuestListSize) return;
    QuestRecord& q = dm->quests[index];
    if (q.cleared) return;
    // The tutorial accepts the first quest alone, and the switch below further turns away a hire
    // quest.
    if (dm->tutorialActive && index != 0) return;
    dm->selectedQuest = index;

    const auto type = static_cast<QuestType>(q.type);
    // Shared by the quests that need their own model. If that model is the current one, the popup
    // goes straight on; otherwise the wanted model is stored first and the notice opens. `show` is
    // false for makeup and photo quests, which leave `currentTheme` alone.
    auto modelTest = [&](bool show) {
        if (q.model == dm->currentModel) {
            popup.attendFashionShow();
            return;
        }
        dm->restoreQuestListPage = 1;
        dm->questModel = q.model;
        if (show) dm->currentTheme = q.theme;
        popup.ModelAccessError();
    };
    switch (type) {
    case QuestType::ModelHire:
        if (dm->tutorialActive) return;
        [[fallthrough]];
    case QuestType::ModelSelection:
        dm->restoreQuestListPage = 1;
        dm->questModel = q.model;
        // Set before the model popup is opened, so that the popup can know it was opened for a
        // quest.
        popup.forQuestPick = true;
        popup.ModelPopupAccess();
        break;
    case QuestType::FashionShow:
        // Must precede modelTest, which may start the show at once.
        dm->showKind = 1;
        modelTest(true);
        break;
    case QuestType::ThemeShow:
        dm->showKind = 2;
        modelTest(true);
        break;
    case QuestType::ItemShow:
        dm->showKind = 3;
        modelTest(true);
        break;
    case QuestType::PhotoShoot:
    case QuestType::SpecialPhotoShoot:
        // Changes the stored quest, not a copy.
        q.theme = 0;
        modelTest(false);
        break;
    case QuestType::Makeup: modelTest(false); break;
    case QuestType::FrameChange:
        playButtonSound();
        SceneFactory::crossFadeTo(SceneId::PhotoFrames, 0.5f);
        popup.closePopup();
        break;
    default: popup.closePopup(); break;
    }
}

void QuestListPopup::modelAccessError(PopupLayer& popup) {
    // One notice at a time: while the flag is set, a further call returns before it plays a sound
    // or opens a second window.
    if (popup.errorShown) return;
    popup.errorShown = 1;
    playEffect("alert.mp3");
    playButtonSound();
    RefPtr<Sprite> notice = Sprite::create("pop_window_0.png");
    if (!notice) return;
    const Size size = notice->getContentSize();
    notice->setPosition(popup.centre());
    if (RefPtr<Label> text = Label::create(stringType(518), "Verdana", 14, Size{}, TextAlignment::Center)) {
        text->setColor(Color3B::black());
        text->setPosition(size.width / 2, size.height / 2 + 18);
        notice->addChild(text, 10);
    }
    PopupLayer* target = &popup;
    RefPtr<MenuItemImage> ok =
        MenuItemImage::create(stringType(618), stringType(619), [target](Ref*) { target->ModelPopupAccess(); });
    if (ok) {
        ok->setTag(kPopupOkTag);
        ok->setPosition(size.width / 2, 32.5f);
        if (RefPtr<Menu> menu = Menu::create({ok.get()})) {
            menu->setPosition(0, 0);
            // From here on the popup's `closeMenu` is the menu of the notice instead of the one
            // set earlier.
            popup.closeMenu = menu.get();
            notice->addChild(menu, 3);
        }
    }
    popup.addChild(notice, kErrorWindowZ);
}

// Draws the model's base picture and its five parts into a texture of the mask's size, then cuts
// that texture with the mask. Returns null for a model out of range, or when the base, the mask or
// the texture is not to be had; a missing part is just left out.
RefPtr<Sprite> QuestListPopup::createModelUpperBody(int model, int variant) {
    if (model < 0 || model >= kModelCount) return nullptr;
    RefPtr<Sprite> root = Sprite::create(formatted(spriteStandard[0], model));
    RefPtr<Sprite> mask = Sprite::create(kGuestMask);
    if (!root || !mask) return nullptr;
    // Part 3 is drawn over part 4 although it is added first; the first three share the lowest
    // level.
    constexpr int kPartZ[5] = {1, 1, 1, 3, 2};
    for (int i = 0; i < 5; ++i) {
        if (RefPtr<Sprite> part = Sprite::create(formatted(spriteStandard[i + 1], model))) {
            part->setPosition(_PreDefine::ModelPosition(i));
            root->addChild(part, kPartZ[i]);
        }
    }
    root->setAnchorPoint({0, 0});
    // With its anchor in the corner, the figure sinks 20 points below the texture, which cuts off
    // that strip.
    root->setPosition(0, -20);
    const Size maskSize = mask->getContentSize();
    RefPtr<RenderTexture> target = RenderTexture::create(int(maskSize.width), int(maskSize.height));
    if (!target) return nullptr;
    // Cleared to full transparency, so the area around the figure stays see-through. Drawing has
    // to be closed with end() before the texture is used.
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(root);
    target->end();

    const float x = variant == 1 ? 30 : 35;
    RefPtr<Sprite> body;
    float y = -70;
    // These two models' pictures are drawn whole, cut at the picture's edge instead of masked.
    if (model == 12 || model == 18) {
        body = Sprite::createWithTexture(target->getTexture(), Rect(0, 0, 228, 768));
        y = -71.5f;
    } else if (RefPtr<Sprite> picture = Sprite::createWithTexture(target->getTexture())) {
        body = maskedSpriteWithSprite(picture, mask);
    }
    if (!body) return nullptr;
    body->setPosition(x, y);
    // At this scale the 228 points of an unmasked picture come to about 80 in the bar.
    body->setScale(0.35f);
    return body;
}

// Writes both amounts digit by digit, from the ones leftwards. For 250 the 0 goes to the ones
// place, the 5 one advance to its left and the 2 two advances; from three digits on, the ones
// place itself moves 8 points right to keep the number near its icon.
void QuestListPopup::rewardNumberSetting(int coins, int experience, Node* box) {
    if (!box) return;
    const Size size = box->getContentSize();
    auto place = [&](int value, float unitsX) {
        // A negative amount is shown as 0, which also keeps a minus sign out of the digit atlas.
        const std::string digits = std::to_string(value < 0 ? 0 : value);
        const float ones = digits.size() >= 3 ? unitsX + 8 : unitsX;
        for (size_t i = 0; i < digits.size(); ++i) {
            const char d[2] = {digits[digits.size() - 1 - i], 0};
            if (RefPtr<LabelAtlas> label = LabelAtlas::create(d, kDigitAtlas, kDigitCellWidth, kDigitCellHeight, '0')) {
                label->setAnchorPoint({0, 0.5f});
                label->setPosition(ones - kDigitAdvance * float(i), size.height / 2);
                box->addChild(label);
            }
        }
    };
    place(coins, size.width / 2 + 55);
    place(experience, size.width / 2 + 12);
}

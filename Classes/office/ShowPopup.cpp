/*
 * Fills a popup window with the theme carousel, a row of page dots and the attend button, and
 * carries out what follows a press. build() hands the highlight sprite to the popup and
 * moveHighlight() later shifts that same sprite, both placing it through dotPosition(). attend()
 * searches the store's quests, leaves a show kind there and fades to the makeup room.
 */
#include "office/ShowPopup.h"

#include "common/ButtonGuard.h"
#include "common/GameTags.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "office/ClipingLayer.h"
#include "office/PopupLayer.h"
#include "shell/SceneFactory.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

using namespace engine;

namespace {

constexpr float kDotDx[kThemeCount] = {-32, -16, 0, 15.5f, 32};
constexpr float kDotDy = -64;
constexpr float kMovedLastDotDx = 31.5f;

} // namespace

// Offsets count from the window's centre, and a theme out of range takes the first dot. In a
// window 480 wide the last of five themes sits at x 240 + 32 = 272, or at 271.5 once moved.
Vec2 ShowPopup::dotPosition(int theme, bool moved) {
    const Size w = Director::getInstance()->getWinSize();
    if (theme < 0 || theme >= kThemeCount) theme = 0;
    const float dx = (moved && theme == kThemeCount - 1) ? kMovedLastDotDx : kDotDx[theme];
    return {w.width / 2 + dx, w.height / 2 + kDotDy};
}

void ShowPopup::build(PopupLayer& popup) {
    DataManager* dm = DataManager::getInstance();
    Sprite* window = popup.makeWindow("pop_theme.png");
    if (!window) return;
    if (RefPtr<Sprite> frame = Sprite::create("pop_theme_frame.png")) {
        frame->setPosition(145.5f, 154);
        window->addChild(frame, 3);
    }
    if (popup.closeMenu) {
        if (Node* close = popup.closeMenu->getChildByTag(kPopupCloseTag)) close->setPosition(265, 233.5f);
    }

    // Building the carousel picks the theme of the quest whose go button was pressed last.
    if (RefPtr<ClipingLayer> carousel = ClipingLayer::create()) popup.addChild(carousel, 2);

    for (int t = 0; t < kThemeCount; ++t) {
        if (RefPtr<Sprite> dot = Sprite::create("pop_theme_page.png")) {
            dot->setPosition(dotPosition(t, false));
            popup.addChild(dot, 10);
        }
    }
    if (RefPtr<Sprite> highlight = Sprite::create("pop_theme_page_y.png")) {
        int theme = 0;
        // A quest index outside the list keeps theme 0, so the highlight starts on the first dot.
        const int quest = dm->selectedQuest;
        if (quest >= 0 && quest < kQuestListSize) theme = dm->quests[quest].theme;
        highlight->setPosition(dotPosition(theme >= 1 && theme <= 4 ? theme : 0, false));
        popup.themeHighlight = highlight.get();
        popup.addChild(highlight, 10);
    }

    PopupLayer* target = &popup;
    RefPtr<MenuItemImage> attend = MenuItemImage::create(stringType(604), stringType(605),
                                                         [target](Ref* sender) { target->attendButton(sender); });
    if (attend) {
        attend->setPosition(145, 46.5f);
        if (RefPtr<Menu> menu = Menu::create({attend.get()})) {
            menu->setPosition(0, 0);
            // The tutorial flag is read once here, so a popup built during the tutorial starts
            // with the button off.
            menu->setEnabled(!dm->tutorialActive);
            window->addChild(menu, 10);
        }
    }
}

void ShowPopup::moveHighlight(PopupLayer& popup, int theme) {
    if (popup.themeHighlight) popup.themeHighlight->setPosition(dotPosition(theme, true));
}

void ShowPopup::attend(PopupLayer&) {
    DataManager* dm = DataManager::getInstance();
    playButtonSound();
    dm->fittingMode = 0;
    dm->standardLook = 0;

    // The first cleared quest bounds the search: if that is index 3, entries 0 to 2 are compared,
    // and with none cleared the whole list is.
    int firstCleared = kQuestListSize;
    for (int i = 0; i < kQuestListSize; ++i) {
        if (dm->quests[i].cleared) {
            firstCleared = i;
            break;
        }
    }
    for (int i = 0; i < firstCleared; ++i) {
        const QuestRecord& q = dm->quests[i];
        if (q.model != dm->currentModel || q.theme != dm->currentTheme) continue;
        switch (static_cast<QuestType>(q.type)) {
        case QuestType::FashionShow:
        case QuestType::PhotoShoot: dm->showKind = 1; break;
        case QuestType::ThemeShow: dm->showKind = 2; break;
        case QuestType::ItemShow: dm->showKind = 3; break;
        default: break;
        }
        // This one leaves the loop, so the first quest matching both model and theme decides; with
        // no match showKind keeps its earlier value.
        break;
    }
    SceneFactory::crossFadeTo(SceneId::MakeupRoom, 0.5f);
}

/*
 * Walks the dress room through themes 0 to 4, saving one screenshot for each tab and printing the
 * first picker's rows. Like a viewer script, it leaves its output to be looked at and asserts
 * nothing itself.
 */
#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "engine/Director.h"
#include "model/ModelLayer.h"
#include "pickers/PickerLayer.h"
#include "scene_test_app.h"
#include <gtest/gtest.h>
using namespace engine;
TEST(Scratch, Shots) {
    auto h = bootScene();
    DataManager* dm = DataManager::getInstance();
    for (int theme = 0; theme < 5; ++theme) {
        dm->currentTheme = theme;
        dm->itemInit();
        dm->hairIndex = 1;
        dm->dressIndex = 1;
        // Themes 1, 2 and 3 also get a lower and an upper garment; 0 and 4 start with hair and
        // dress only.
        if (theme >= 1 && theme <= 3) {
            dm->downcloIndex = 1;
            dm->uppercloIndex = 1;
        }
        Director::getInstance()->replaceScene(DressRoom::scene());
        h->step();
        h->advance(0.5f);
        auto* room = h->find<DressRoom>(kDressRoomTag);
        h->saveScreenshot("/tmp/dr_" + std::to_string(theme) + "_tab0.png");
        if (auto* p = dynamic_cast<PickerLayer*>(room->picker))
            for (int i = 0; i < p->rowCount(); ++i)
                printf("theme %d row %d sel %d frame %p\n", theme, i, p->row(i).selected, (void*)p->frameOf(i));
        // Starts at 1 because tab 0 was captured above, before any tap. Each tap lands 8 units
        // under the tab's top edge, at its middle.
        for (int t = 1; t < room->tabCount(); ++t) {
            Rect box = room->tabs[t]->boundingBox();
            h->tap({box.midX(), box.maxY() - 8});
            h->advance(0.7f);
            h->saveScreenshot("/tmp/dr_" + std::to_string(theme) + "_tab" + std::to_string(t) + ".png");
        }
    }
}

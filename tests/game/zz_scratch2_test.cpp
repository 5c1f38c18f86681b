/*
 * Builds the dress room with theme 1 and a dress, lower and upper garment already chosen, saves a
 * screenshot, then prints the state of each picker row's frame and of three clothing sprites on
 * the model. It makes no assertions of its own: the printed lines and the picture are its result.
 */
#include "common/GameTags.h"
#include "dress/DressRoom.h"
#include "engine/Director.h"
#include "model/ModelLayer.h"
#include "pickers/DressLayer.h"
#include "scene_test_app.h"
#include <gtest/gtest.h>
using namespace engine;
TEST(Scratch, Frames) {
    auto h = bootScene();
    DataManager* dm = DataManager::getInstance();
    dm->currentTheme = 1;
    dm->dressIndex = 1;
    dm->downcloIndex = 1;
    dm->uppercloIndex = 1;
    // The choices above are stored before the scene is created, so it is built with them in place.
    Director::getInstance()->replaceScene(DressRoom::scene());
    h->step();
    h->advance(0.5f);
    auto* room = h->find<DressRoom>(kDressRoomTag);
    h->saveScreenshot("/tmp/frames.png");
    auto* p = dynamic_cast<DressLayer*>(room->picker);
    for (int i = 0; i < p->rowCount(); ++i)
        printf("row %d slot %d sel %d frame %p z %d vis %d pos %f %f\n", i, int(p->row(i).spec.slot),
               p->row(i).selected, (void*)p->frameOf(i), p->frameOf(i)->getZOrder(), p->frameOf(i)->isVisible(),
               p->frameOf(i)->getPositionX(), p->frameOf(i)->getPositionY());
    for (auto s : {ModelSprite::Dress, ModelSprite::Upperclo, ModelSprite::Downclo}) {
        auto* sp = room->modelLayer->getSlot(s);
        printf("slot %d sprite %p vis %d\n", int(s), (void*)sp, sp ? sp->isVisible() : -1);
    }
}

// The store itself: one instance, its start-up values, the outfit resets, its files' paths
// and the room lookups on the running scene.

#include <gtest/gtest.h>

#include "TestDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "common/GameTags.h"
#include "common/Room.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/RenderTexture.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "office/Office.h"
#include "scene_test_app.h"
#include "store/DataManager.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a new store over an empty directory of its own, so no file saved by one test is
// read by another.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        dir = harness::freshTestDir("glamdrift-store-");
        // The path is set before the store is reset, so that the store starts from the fresh
        // directory. TearDown keeps the opposite order and resets the store while the directory
        // still exists.
        engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
        DataManager::resetForTests();
    }
    void TearDown() override {
        DataManager::resetForTests();
        fs::remove_all(dir);
    }
    fs::path dir;
};

// Lets a test loop over the sixteen wearable fields of the store. The index must be 0 to 15, as
// nothing checks it. Eyes, eyebrows and lips are left out because the resets treat them
// differently.
int32_t* wornSlots(DataManager* dm, int i) {
    int32_t* slots[] = {&dm->hairIndex,     &dm->dressIndex,    &dm->maskIndex,     &dm->earringIndex,
                        &dm->necklaceIndex, &dm->braceletIndex, &dm->shoesIndex,    &dm->crownIndex,
                        &dm->bagIndex,      &dm->bouquetIndex,  &dm->gloveIndex,    &dm->veilIndex,
                        &dm->downcloIndex,  &dm->glassesIndex,  &dm->uppercloIndex, &dm->socksIndex};
    return slots[i];
}

// Sets all fields to values that neither reset produces. The three makeup values differ from each
// other, so a mix-up between them would show.
void wearEverything(DataManager* dm) {
    dm->eyeIndex = 2;
    dm->eyebrowIndex = 3;
    dm->lipsIndex = 4;
    for (int i = 0; i < 16; ++i) *wornSlots(dm, i) = 1;
}

TEST_F(Store, OneInstanceStartsWithTheRunFieldsReset) {
    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(DataManager::getInstance(), dm);
    // The quest template ids checked below run up to 999 and match their position, so -1 cannot be
    // mistaken for a pending reward.
    EXPECT_EQ(dm->pendingReward, -1);
    EXPECT_EQ(dm->deviceType, 3);
    EXPECT_EQ(dm->popupOpen, 0);
    EXPECT_EQ(dm->numberGateOpen, 0);
    EXPECT_EQ(dm->cameraType, 0);
    EXPECT_EQ(dm->showKind, 0);
    EXPECT_EQ(dm->mixedThemeOutfit, 0);
    EXPECT_EQ(dm->capturedTexture, nullptr);
    // The quest templates are built at every start.
    EXPECT_EQ(dm->questTemplates[0].type, static_cast<int32_t>(QuestType::ModelHire));
    EXPECT_EQ(dm->questTemplates[0].rewardCoins, 80);
    EXPECT_EQ(dm->questTemplates[999].templateId, 999);
}

TEST_F(Store, InitAppDataKeepsTheSoundOptionsAndTheCurrentTheme) {
    DataManager* dm = DataManager::getInstance();
    // The kept fields first get values other than their defaults; otherwise a field that was reset
    // could not be told from one that was left alone. Coins are the counter-check that the call
    // really clears something.
    dm->musicOn = 0;
    dm->effectsOn = 0;
    dm->currentTheme = 4;
    dm->tutorialSubStep = 9;
    dm->coins = 500;
    dm->initAppData();
    EXPECT_EQ(dm->musicOn, 0);
    EXPECT_EQ(dm->effectsOn, 0);
    EXPECT_EQ(dm->currentTheme, 4);
    EXPECT_EQ(dm->tutorialSubStep, 9);
    EXPECT_EQ(dm->coins, 0);
    // Only this separate call turns music and effects back on.
    dm->initSoundOption();
    EXPECT_EQ(dm->musicOn, 1);
    EXPECT_EQ(dm->effectsOn, 1);
}

TEST_F(Store, OutfitResetsTakeOffItemsAndOnlyOneKeepsTheMakeup) {
    DataManager* dm = DataManager::getInstance();
    wearEverything(dm);
    dm->dressRoomItemInit();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(*wornSlots(dm, i), -1) << i;
    EXPECT_EQ(dm->eyeIndex, 2);
    EXPECT_EQ(dm->eyebrowIndex, 3);
    EXPECT_EQ(dm->lipsIndex, 4);

    // The first reset took everything off, so the outfit has to be put on again. This second reset
    // also sets the makeup back, to 0 and not to -1 as for the items.
    wearEverything(dm);
    dm->itemInit();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(*wornSlots(dm, i), -1) << i;
    EXPECT_EQ(dm->eyeIndex, 0);
    EXPECT_EQ(dm->eyebrowIndex, 0);
    EXPECT_EQ(dm->lipsIndex, 0);
}

TEST_F(Store, FilePathsAppendTheNameToTheWritableDirectory) {
    DataManager* dm = DataManager::getInstance();
    // The directory already ends in a slash and a name is simply appended to it, so a writable
    // path set without one would give wrong file names.
    EXPECT_EQ(dm->getFilePath(), dir.string() + "/");
    EXPECT_EQ(dm->getFilePath("save_frame_23"), dir.string() + "/save_frame_23");
    EXPECT_TRUE(dm->existFile("Catwalkery"));
    EXPECT_FALSE(dm->existFile("save_frame_23"));
    // The stream is a temporary that closes at the end of this statement, so the file is on disk
    // for the next check.
    std::ofstream(dir / "save_frame_23") << "x";
    EXPECT_TRUE(dm->existFile("save_frame_23"));
}

TEST(StoreRooms, OfficeIsFoundOnlyWhileItsSceneRuns) {
    auto h = bootScene();
    DataManager* dm = DataManager::getInstance();
    EXPECT_EQ(dm->getOfficeRoom(), nullptr);

    engine::RefPtr<engine::Scene> scene = Office::scene();
    // The replacement takes effect when the director runs a frame, so the step must come before
    // the lookup.
    engine::Director::getInstance()->replaceScene(scene);
    h->step();
    Room* office = dm->getOfficeRoom();
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office, static_cast<Room*>(officeLayer));
    EXPECT_EQ(runningRoom(), office) << "currentRoom is the office's";
    EXPECT_EQ(dm->getMakeupRoom(), nullptr);
    EXPECT_EQ(dm->getDressRoom(), nullptr);

    // Another scene, even one with a layer carrying the office's tag, yields none.
    engine::RefPtr<engine::Scene> other = engine::Scene::create();
    // A plain layer is no Room, so finding it by tag and casting it would hand out a pointer of
    // the wrong type. The lookup has to return null instead.
    engine::RefPtr<engine::Layer> impostor = engine::Layer::create();
    other->addChild(impostor, 0, kOfficeTag);
    engine::Director::getInstance()->replaceScene(other);
    h->step();
    EXPECT_EQ(dm->getOfficeRoom(), nullptr);
}

// A saved frame picture: exactly the bytes the format asks for, on the wall at once, and
// the same picture read back at the next start.
TEST(StoreFrames, SavedPictureIsShownAtOnceAndReadBackAlike) {
    auto h = bootScene();
    ASSERT_TRUE(h->hasGL());
    DataManager* dm = DataManager::getInstance();
    const engine::Size size(20, 30); // points; 40 x 60 pixels at content scale 2

    // The picture has two bands. The y axis points up, so the layer at y 20 is the upper third:
    // pixel rows 0 to 19 from the top, with the lower band in rows 20 to 59.
    engine::RefPtr<engine::RenderTexture> rt = engine::RenderTexture::create(20, 30);
    engine::RefPtr<engine::ColorLayer> top = engine::ColorLayer::create(engine::Color4B{200, 40, 90, 255}, 20, 10);
    engine::RefPtr<engine::ColorLayer> bottom = engine::ColorLayer::create(engine::Color4B{10, 220, 30, 255}, 20, 20);
    top->setPosition(0, 20);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(bottom);
    rt->visitNode(top);
    rt->end();

    dm->saveFrame(size, 2, rt);
    const fs::path file = fs::path(dm->getFilePath("save_frame_23"));
    ASSERT_TRUE(fs::exists(file));
    // The file holds raw pixels at four bytes each and no header: 40 * 60 * 4 = 9600 bytes. Its
    // size therefore says nothing about width and height, and the reader must be given the same
    // size again.
    EXPECT_EQ(fs::file_size(file), 40u * 60u * 4u);
    EXPECT_FALSE(fs::exists(dm->getFilePath("save_frame_32")));
    ASSERT_NE(dm->savedFrameTexture23, nullptr);
    EXPECT_EQ(dm->savedFrameTexture23->getPixelsWide(), 40);
    EXPECT_EQ(dm->savedFrameTexture23->getPixelsHigh(), 60);
    EXPECT_EQ(dm->savedFrameTexture32, nullptr);

    // Rows from the top: the first row is the top band's colour, the last the bottom's.
    std::optional<engine::Image> back = dm->loadFrameImage(size, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 40);
    EXPECT_EQ(back->getHeight(), 60);
    EXPECT_EQ(back->pixelAt(5, 2), (engine::Color4B{200, 40, 90, 255}));
    EXPECT_EQ(back->pixelAt(5, 57), (engine::Color4B{10, 220, 30, 255}));

    // A second save replaces the texture; a short file reads as transparent black at the end.
    engine::Texture* first = dm->savedFrameTexture23;
    // Holding the old texture keeps its address taken. If it were freed, the new texture could
    // land at the same address and the comparison would fail although the texture was replaced.
    first->retain();
    dm->saveFrame(size, 2, rt);
    EXPECT_NE(dm->savedFrameTexture23, first);
    first->release();
    // Cuts the file to its first ten rows, 1600 bytes. Row 2 is still there, while row 30 is past
    // the end and must read as zeros instead of making the load fail.
    fs::resize_file(file, 40 * 4 * 10);
    back = dm->loadFrameImage(size, 2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelAt(5, 2), (engine::Color4B{200, 40, 90, 255}));
    EXPECT_EQ(back->pixelAt(5, 30), (engine::Color4B{0, 0, 0, 0}));
    EXPECT_FALSE(dm->loadFrameImage(size, 3)) << "no file for the other frame";
}

} // namespace

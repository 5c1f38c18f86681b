// Every step of writing the two save files and the two frame pictures (open, each write,
// sync, close, keeping the previous copy, rename, directory sync) made to fail, or the
// process killed just before it; after each, the next start loads either the game before
// that save or the one it was saving, whole, never anything less.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/MessageBox.h"
#include "engine/RenderTexture.h"
#include "fresh_game_fixture.h"
#include "scene_test_app.h"
#include "store/DataManager.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;
using Step = FileUtils::WriteStep;
using Fault = FileUtils::WriteFault;
using Bytes = std::vector<unsigned char>;

const char* stepName(Step s) {
    switch (s) {
    case Step::Open: return "open";
    case Step::Write: return "write";
    case Step::Sync: return "sync";
    case Step::Close: return "close";
    case Step::KeepPreviousLink: return "keep-previous link";
    case Step::KeepPreviousRename: return "keep-previous rename";
    case Step::Rename: return "rename";
    case Step::SyncDirectory: return "directory sync";
    }
    return "?";
}

// The steps one write of the file named `name` goes through, as the seam sees them.
std::vector<Step> stepsOf(const std::string& name, const std::function<void()>& save) {
    std::vector<Step> steps;
    FileUtils::getInstance()->setWriteFaultHookForTests([&](const std::string& path, Step step) {
        if (fs::path(path).filename() == name) steps.push_back(step);
        return Fault::None;
    });
    save();
    FileUtils::getInstance()->setWriteFaultHookForTests(nullptr);
    return steps;
}

// Makes the `index`-th step of writes of `name` meet `fault`; every other step goes ahead.
void injectAt(const std::string& name, size_t index, Fault fault) {
    auto seen = std::make_shared<size_t>(0);
    FileUtils::getInstance()->setWriteFaultHookForTests([=](const std::string& path, Step) {
        if (fs::path(path).filename() != name) return Fault::None;
        return (*seen)++ == index ? fault : Fault::None;
    });
}

Bytes blockOf(DataManager* dm) {
    Bytes b(dm->savedBlock(), dm->savedBlock() + kSavedBlockSize);
    b.insert(b.end(), dm->secondBlock(), dm->secondBlock() + kSecondBlockSize);
    return b;
}

class SaveFaults : public FreshGameFixture {
protected:
    SaveFaults() : FreshGameFixture("glamdrift-faults-") {}
    void TearDown() override {
        FileUtils::getInstance()->setWriteFaultHookForTests(nullptr);
        engine::MessageBoxes::clearShown();
        FreshGameFixture::TearDown();
    }

    DataManager* restart() {
        DataManager::resetForTests();
        return DataManager::getInstance();
    }

    // Two finished games a player may have, one saved and one being saved.
    static void before(DataManager* d) {
        d->tutorialActive = 0;
        d->fameLevel = 9;
        d->coins = 400;
        d->models[2].hired = 1;
        d->currentModel = 2;
        d->themeOpen[1] = 0;
    }
    static void after(DataManager* d) {
        before(d);
        d->fameLevel = 10;
        d->coins = 1750;
        d->diamonds = 3;
        d->models[5].hired = 1;
        d->themeOpen[1] = 1;
        d->themeOpen[4] = 0;
    }
};

TEST_F(SaveFaults, EveryStepOfBothSaveFilesFailedOrKilledLeavesAWholeGame) {
    struct File {
        const char* name;
        bool (DataManager::*save)();
    };
    const File files[] = {{kSaveFileName, &DataManager::saveAppData},
                          {kSecondSaveFileName, &DataManager::saveAppData2}};

    // The games as the store loads them, to compare whole blocks.
    before(dm);
    ASSERT_TRUE(dm->saveAppData() && dm->saveAppData2());
    const Bytes old = blockOf(restart());
    after(DataManager::getInstance());
    ASSERT_TRUE(DataManager::getInstance()->saveAppData() && DataManager::getInstance()->saveAppData2());
    const Bytes next = blockOf(restart());
    ASSERT_NE(old, next);

    int points = 0;
    for (const File& file : files) {
        // A previous game on the disk (and its own previous copy), as in play.
        auto setUpOld = [&] {
            for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
            DataManager* d = restart();
            before(d);
            d->coins = 1;
            ASSERT_TRUE(d->saveAppData() && d->saveAppData2());
            d->coins = 400;
            ASSERT_TRUE(d->saveAppData() && d->saveAppData2());
            ASSERT_EQ(blockOf(restart()), old);
        };
        setUpOld();
        DataManager* d = DataManager::getInstance();
        after(d);
        const std::vector<Step> steps = stepsOf(file.name, [&] { (d->*file.save)(); });
        ASSERT_GE(steps.size(), 7u) << file.name;
        points += static_cast<int>(steps.size());

        for (size_t i = 0; i < steps.size(); ++i) {
            for (Fault fault : {Fault::Fail, Fault::Kill}) {
                SCOPED_TRACE(std::string(file.name) + " step " + std::to_string(i) + " (" + stepName(steps[i]) + ") " +
                             (fault == Fault::Fail ? "failed" : "killed"));
                setUpOld();
                d = DataManager::getInstance();
                after(d);
                injectAt(file.name, i, fault);
                // Both files are saved in the run, as the rules do; a kill ends the run there.
                const bool savedFirst = d->saveAppData();
                if (fault != Fault::Kill || savedFirst) d->saveAppData2();
                FileUtils::getInstance()->setWriteFaultHookForTests(nullptr);

                const Bytes loaded = blockOf(restart());
                // Each file is either the old one or the new one: four whole combinations.
                Bytes mixed1 = old, mixed2 = next;
                std::memcpy(mixed1.data() + kSavedBlockSize, next.data() + kSavedBlockSize, kSecondBlockSize);
                std::memcpy(mixed2.data() + kSavedBlockSize, old.data() + kSavedBlockSize, kSecondBlockSize);
                EXPECT_TRUE(loaded == old || loaded == next || loaded == mixed1 || loaded == mixed2)
                    << "coins " << DataManager::getInstance()->coins;
                const bool firstIsOld = std::memcmp(loaded.data(), old.data(), kSavedBlockSize) == 0;
                const bool secondIsOld =
                    std::memcmp(loaded.data() + kSavedBlockSize, old.data() + kSavedBlockSize, kSecondBlockSize) == 0;
                // A killed save leaves the file it hit as the old game, unless it died only
                // after the rename. (A failed one is written again by the next save of the
                // run, which may then put the new game in place.)
                const bool hitIsOld = file.save == &DataManager::saveAppData ? firstIsOld : secondIsOld;
                if (fault == Fault::Kill && steps[i] != Step::SyncDirectory) {
                    EXPECT_TRUE(hitIsOld);
                }
            }
        }
    }
    std::printf("save file injection points: %d steps x 2 faults\n", points);
    RecordProperty("injection_points", points);
}

// The frame pictures are single files without a previous copy: after any fault the next
// start shows the old picture or the new one, each exactly as it was drawn.
TEST(SaveFaultsFrames, EveryStepOfBothFrameFilesFailedOrKilledLeavesAWholePicture) {
    auto h = bootScene();
    ASSERT_TRUE(h->hasGL());
    const engine::Size size(20, 30);
    auto picture = [&](engine::Color4B colour) {
        engine::RefPtr<engine::RenderTexture> rt = engine::RenderTexture::create(20, 30);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitNode(engine::ColorLayer::create(colour, 20, 30));
        rt->end();
        return rt;
    };
    engine::RefPtr<engine::RenderTexture> oldPicture = picture({200, 40, 90, 255});
    engine::RefPtr<engine::RenderTexture> newPicture = picture({10, 220, 30, 255});
    DataManager* dm = DataManager::getInstance();

    int points = 0;
    for (int cameraType : {2, 3}) {
        const std::string name = cameraType == 2 ? "save_frame_23" : "save_frame_32";
        dm->saveFrame(size, cameraType, oldPicture);
        const std::optional<engine::Image> oldImage = dm->loadFrameImage(size, cameraType);
        dm->saveFrame(size, cameraType, newPicture);
        const std::optional<engine::Image> newImage = dm->loadFrameImage(size, cameraType);
        ASSERT_TRUE(oldImage && newImage);
        ASSERT_NE(oldImage->getData(), newImage->getData());

        dm->saveFrame(size, cameraType, oldPicture);
        const std::vector<Step> steps = stepsOf(name, [&] { dm->saveFrame(size, cameraType, newPicture); });
        ASSERT_GE(steps.size(), 5u);
        points += static_cast<int>(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            for (Fault fault : {Fault::Fail, Fault::Kill}) {
                SCOPED_TRACE(name + " step " + std::to_string(i) + " (" + stepName(steps[i]) + ") " +
                             (fault == Fault::Fail ? "failed" : "killed"));
                dm->saveFrame(size, cameraType, oldPicture);
                injectAt(name, i, fault);
                dm->saveFrame(size, cameraType, newPicture);
                FileUtils::getInstance()->setWriteFaultHookForTests(nullptr);
                dm->pendingFrame23.clear();
                dm->pendingFrame32.clear();
                const std::optional<engine::Image> loaded = dm->loadFrameImage(size, cameraType);
                ASSERT_TRUE(loaded);
                const bool isOld = loaded->getData() == oldImage->getData();
                EXPECT_TRUE(isOld || loaded->getData() == newImage->getData());
                if (steps[i] != Step::SyncDirectory) {
                    EXPECT_TRUE(isOld);
                }
            }
        }
    }
    std::printf("frame file injection points: %d steps x 2 faults\n", points);
    RecordProperty("injection_points", points);
    engine::MessageBoxes::clearShown();
}

} // namespace

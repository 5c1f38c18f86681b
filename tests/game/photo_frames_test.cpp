// The two photo frames: the gallery with its placeholders or saved pictures, the album
// through the waiting scene, the editor's fit, pinch and release rules, the cut into the
// frame's raw RGBA file, and that picture on the office wall, at once and after a restart.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "OpenedTarget.h"
#include "engine/ColorLayer.h"
#include "engine/Director.h"
#include "engine/MenuItem.h"
#include "engine/MessageBox.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "office/Office.h"
#include "photo/FrameEditScene.h"
#include "photo/PhotoFrameScene.h"
#include "photo_fixture.h"
#include "shell/BlackScene.h"
#include "shell/SceneFactory.h"

using namespace engine;
using namespace photo_test;
namespace fs = std::filesystem;

namespace {

// Both colours are opaque and far apart in red and green, so even the widest tolerance used here,
// 30 per channel, can't take one for the other.
constexpr Color4B kGreen{40, 190, 70, 255};
constexpr Color4B kPink{230, 90, 160, 255};

// The host is a member, so its calls are registered before SetUp boots the app, and it is declared
// ahead of the harness, so it is destroyed after it.
class PhotoFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Frame pictures live in the store; each test starts from a fresh install.
        DataManager::resetForTests();
        // Boot comes after the store reset, and the DataManager pointer is fetched only then,
        // because a reset leaves earlier pointers stale.
        h = bootScene();
        dm = DataManager::getInstance();
        album = dm->getFilePath("keshTempSavePic2.png");
        win = Director::getInstance()->getWinSize();
        // The list of shown boxes is shared by the whole process, so boxes from an earlier test
        // would otherwise be counted in this one.
        MessageBoxes::clearShown();
    }
    void TearDown() override {
        // The app is torn down while the store it uses still exists; only then is the store reset.
        h.reset();
        DataManager::resetForTests();
    }

    // The frame's content sprite in the gallery: the child at the frame's place under it.
    Sprite* galleryContent(PhotoFrameScene* gallery, int tag) const {
        // The tag must exist, since the frame is used unchecked. The content sprite has no tag of
        // its own here, so it is found by depth 1 and an equal position.
        const Node* frame = gallery->getChildByTag(tag);
        for (const auto& child : gallery->getChildren()) {
            if (child->getZOrder() == 1 && child->getPosition() == frame->getPosition())
                return dynamic_cast<Sprite*>(child.get());
        }
        return nullptr;
    }
    // The office wall's photo in holder A (2x3) or B (3x2): the sprite at depth 2 in the holder.
    Sprite* wallPhoto(Office* office, int holder) const {
        // Holders are recognised by depth 3 and scale 0.52 and counted in child order. For holder
        // 1 the first match raises the count from 0 to 1 and is skipped, and the second is
        // searched. Null means no such holder, or nothing at depth 2 in it.
        int seen = 0;
        for (const auto& child : office->getChildren()) {
            if (child->getZOrder() != 3 || child->getScale() != 0.52f) continue;
            if (seen++ != holder) continue;
            for (const auto& inside : child->getChildren()) {
                if (inside->getZOrder() == 2) return dynamic_cast<Sprite*>(inside.get());
            }
        }
        return nullptr;
    }
    // Textures are compared by pointer, which works because the cache hands back the same texture
    // for the same name.
    Texture* cached(const char* name) const { return TextureCache::getInstance()->addImage(name); }

    // The picture and the camera type must be in place before the scene is created, as the editor
    // takes both from there. Type 2 edits the 2x3 frame and type 3 the 3x2 one. Width and height
    // are in pixels.
    FrameEditScene* editor(int cameraType, Color4B colour, int w, int hgt) {
        writePicture(album, colour, w, hgt);
        dm->cameraType = cameraType;
        return enter<FrameEditScene>(*h, SceneFactory::create(SceneId::FrameEdit));
    }
    // Tag 0 is the OK button, which saves the cut, and tag 1 goes back to the album. An unknown
    // tag gives null.
    MenuItem* button(FrameEditScene* e, int tag) const {
        return dynamic_cast<MenuItem*>(reinterpret_cast<Node*>(e->buttonMenu)->getChildByTag(tag));
    }
    // The item's position is used directly as the screen point. A failed assertion here leaves
    // only this helper, not the calling test. Callers step once more before they look for the next
    // scene.
    void press(FrameEditScene* e, int tag) {
        MenuItem* item = button(e, tag);
        ASSERT_NE(item, nullptr);
        h->tap(item->getPosition());
    }
    size_t frameFileLength(const char* name) const { return fs::file_size(dm->getFilePath(name)); }

    PhotoHost host;
    std::unique_ptr<harness::AppHarness> h;
    DataManager* dm = nullptr;
    std::string album;
    Size win;
};

TEST_F(PhotoFramesTest, FreshInstallShowsPlaceholdersAndASavedFrameAtOnceAndAfterARestart) {
    EXPECT_EQ(dm->frame2x3Size, Size(300, 200)) << "the line image's size, turned";
    EXPECT_EQ(dm->frame3x2Size, Size(200, 300));
    PhotoFrameScene* gallery = enter<PhotoFrameScene>(*h, SceneFactory::create(SceneId::PhotoFrames));
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(dm->currentRoom, 6);
    EXPECT_EQ(galleryContent(gallery, 0)->getTexture(), cached("frame_frame_0_image.png"));
    EXPECT_EQ(galleryContent(gallery, 1)->getTexture(), cached("frame_frame_1_image.png"));

    // The 2x3 frame asks for the album through the waiting scene.
    host.take();
    const Node* frame = gallery->getChildByTag(0);
    // The host only records the album request and answers nothing, so the test plays its part
    // below: it writes the picture first and then sets the response, since the editor reads the
    // file as soon as it opens.
    h->tap(frame->getPosition());
    h->step();
    EXPECT_EQ(dm->cameraType, 2);
    ASSERT_NE(running<BlackScene>(), nullptr);
    EXPECT_EQ(host.take(), (Calls{"startDialog", "callPhotoAlbum"}));
    writePicture(album, kGreen, 300, 400);
    dm->cameraResponse = 4;
    h->step(2);
    FrameEditScene* edit = running<FrameEditScene>();
    ASSERT_NE(edit, nullptr);

    // OK cuts the window out of the picture, keeps it as the frame's file and goes home.
    press(edit, 0);
    h->step();
    Office* office = running<Office>();
    ASSERT_NE(office, nullptr);
    // The window is 300x200 points and the content scale is 2, so the file holds 600x400 pixels of
    // four bytes, 960000 in all.
    EXPECT_EQ(frameFileLength("save_frame_23"), 600u * 400u * 4u);
    EXPECT_FALSE(fs::exists(dm->getFilePath("save_frame_32")));
    ASSERT_NE(dm->savedFrameTexture23, nullptr);
    EXPECT_EQ(wallPhoto(office, 0)->getTexture(), dm->savedFrameTexture23);
    EXPECT_EQ(wallPhoto(office, 0)->getRotation(), 90);
    EXPECT_EQ(wallPhoto(office, 1)->getTexture(), cached("frame_frame_1_image.png"));
    std::optional<Image> file = dm->loadFrameImage(dm->frame2x3Size, 2);
    ASSERT_TRUE(file);
    // The four corners and the middle are sampled, so a cut that left an uncovered strip along an
    // edge would show. The 300x400 picture lies turned as 200x150 points and is fitted at 1.5 to
    // 300x225, which covers the window.
    for (Vec2 at : {Vec2(0, 0), Vec2(599, 0), Vec2(300, 200), Vec2(0, 399), Vec2(599, 399)})
        EXPECT_TRUE(near(file->pixelAt(int(at.x), int(at.y)), kGreen, 4)) << at.x << "," << at.y;

    gallery = enter<PhotoFrameScene>(*h, SceneFactory::create(SceneId::PhotoFrames));
    EXPECT_EQ(galleryContent(gallery, 0)->getTexture(), dm->savedFrameTexture23);
    // The saved picture is 300x200 points, so at 0.35 and turned a quarter it takes up 70x105 in
    // the gallery.
    EXPECT_EQ(galleryContent(gallery, 0)->getScale(), 0.35f);
    EXPECT_EQ(galleryContent(gallery, 0)->getRotation(), 90);
    EXPECT_EQ(galleryContent(gallery, 1)->getTexture(), cached("frame_frame_1_image.png"));

    // The next start reads the file again.
    enter<Office>(*h, SceneFactory::create(SceneId::Office));
    // Dropping the store stands for a restart: the new instance has to load the texture from the
    // file, and the old pointer must not be used again.
    DataManager::resetForTests();
    dm = DataManager::getInstance();
    ASSERT_NE(dm->savedFrameTexture23, nullptr);
    EXPECT_EQ(dm->savedFrameTexture23->getPixelsWide(), 600);
    // A frame that was never saved stays null, which is what makes the wall keep its placeholder.
    EXPECT_EQ(dm->savedFrameTexture32, nullptr);
    office = enter<Office>(*h, SceneFactory::create(SceneId::Office));
    EXPECT_EQ(wallPhoto(office, 0)->getTexture(), dm->savedFrameTexture23);
    // The office starts under a cover with its background tinted black, so the pixel is read only
    // after that entrance has ended.
    h->advance(1.0f);
    // On the wall: the holder's middle is green, not the placeholder.
    const Node* holder = wallPhoto(office, 0)->getParent();
    EXPECT_TRUE(near(h->pixelAt(holder->getPosition()), kGreen, 30)) << int(h->pixelAt(holder->getPosition()).g);
}

TEST_F(PhotoFramesTest, ThePictureFirstCoversTheWindowFromItsLowerLeftCorner) {
    struct Case {
        int cameraType;
        int w, h; // pixels; the picture lies turned, so its box is h/2 wide and w/2 high
        float fit;
    };
    // Each expected fit is the larger of window width over box width and window height over box
    // height, the smallest scale that leaves no gap. For type 2 and 600x1400 the box is 700x300:
    // by width, 300/700 would make it only 129 high, so 200/300 is used and gives 467x200.
    const Case cases[] = {
        {2, 512, 512, 300.f / 256},    // square: the window's width decides
        {2, 1200, 900, 300.f / 450},   // the width again
        {2, 600, 1400, 200.f / 300},   // a wide box: the height decides
        {2, 1500, 2000, 300.f / 1000}, // a large portrait picture: by height it would fall short
        {3, 960, 640, 300.f / 480},    // by height
        {3, 400, 400, 300.f / 200},    // by height, wide enough
        {3, 1400, 600, 200.f / 300},   // by height it would be too narrow: by width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cameraType) + ": " + std::to_string(c.w) + "x" + std::to_string(c.h));
        FrameEditScene* e = editor(c.cameraType, kGreen, c.w, c.h);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->photo, nullptr);
        EXPECT_NEAR(e->fitScale, c.fit, 1e-4);
        // The quarter turn here is the opposite of the one on the wall and in the gallery, so the
        // two cancel out.
        EXPECT_EQ(e->photo->getRotation(), -90);
        const Rect P = e->photo->boundingBox();
        const Rect F = e->frameRect();
        EXPECT_NEAR(P.minX(), F.minX(), 1e-3);
        EXPECT_NEAR(P.minY(), F.minY(), 1e-3);
        EXPECT_GE(P.size.width + 1e-3, F.size.width);
        EXPECT_GE(P.size.height + 1e-3, F.size.height);
    }
    // Where the windows are: the 2x3 one 25 points left of the middle.
    auto expectRect = [](const Rect& a, const Rect& b) {
        EXPECT_NEAR(a.minX(), b.minX(), 1e-3);
        EXPECT_NEAR(a.minY(), b.minY(), 1e-3);
        EXPECT_NEAR(a.size.width, b.size.width, 1e-3);
        EXPECT_NEAR(a.size.height, b.size.height, 1e-3);
    };
    // 175 is half the window's width of 300 plus the 25 points of shift; the 3x2 window below has
    // no shift, so its offsets are plain halves.
    expectRect(editor(2, kGreen, 400, 400)->frameRect(), Rect(win.width / 2 - 175, win.height / 2 - 100, 300, 200));
    expectRect(editor(3, kGreen, 400, 400)->frameRect(), Rect(win.width / 2 - 100, win.height / 2 - 150, 200, 300));
}

TEST_F(PhotoFramesTest, ANewAlbumPictureIsReadFromDiskNotFromTheCache) {
    FrameEditScene* e = editor(2, kGreen, 300, 400);
    ASSERT_NE(e->photo, nullptr);
    EXPECT_EQ(dm->capturedTexture->getPixelsWide(), 300);
    // The path is the same as for the first picture, so a texture cached by name would still
    // report a width of 300.
    e = editor(2, kPink, 500, 700);
    ASSERT_NE(e->photo, nullptr);
    EXPECT_EQ(dm->capturedTexture->getPixelsWide(), 500);
    h->step();
    const Rect F = e->frameRect();
    EXPECT_TRUE(near(h->pixelAt({F.midX(), F.midY()}), kPink, 8));
}

// The 600x600 picture is a 300x300 box with fit 1. The fingers go from 120 points apart to 60,
// which halves it to 150x150, too small for the 300x200 window.
TEST_F(PhotoFramesTest, PinchingSmallerThanTheWindowSnapsToItsBottomCentreThenBackToTheFit) {
    FrameEditScene* e = editor(2, kGreen, 600, 600);
    const Rect F = e->frameRect();
    auto& d = h->driver();
    const Vec2 c{F.midX(), F.midY()};
    d.touchDown(1, c - Vec2(60, 0));
    d.touchDown(2, c + Vec2(60, 0));
    h->step();
    d.touchMove(1, c - Vec2(30, 0));
    d.touchMove(2, c + Vec2(30, 0));
    h->step();
    EXPECT_NEAR(e->photo->getScale(), e->fitScale / 2, 1e-4);
    // With the picture turned by -90, the middle of its own left edge is the middle of its bottom
    // edge on screen, so this anchor pins it to the window's bottom centre.
    EXPECT_EQ(e->photo->getAnchorPoint(), Vec2(0, 0.5f));
    const Rect P = e->photo->boundingBox();
    EXPECT_NEAR(P.midX(), F.midX(), 1e-3);
    EXPECT_NEAR(P.minY(), F.minY(), 1e-3);
    d.touchUp(1, c - Vec2(30, 0));
    d.touchUp(2, c + Vec2(30, 0));
    h->step();
    // Release must restore the centre anchor along with the scale; otherwise later moves would
    // work from the wrong reference point.
    EXPECT_EQ(e->photo->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(e->photo->getScale(), e->fitScale);
    EXPECT_NEAR(e->photo->boundingBox().minX(), F.minX(), 1e-3);
    EXPECT_NEAR(e->photo->boundingBox().minY(), F.minY(), 1e-3);
}

// After a pinch that leaves room all round, each drag that opens gaps is answered on release
// by the first rule that matches them.
TEST_F(PhotoFramesTest, ReleaseClosesTheGapsByTheFirstMatchingRule) {
    // Keep means that no gap opened on that axis, so the picture stays where the finger left it.
    enum Edge { Keep, Left, Right, Bottom, Top };
    struct Case {
        const char* rule;
        Vec2 drag;
        Edge horizontal, vertical; // which edge of the picture meets the window's
    };
    // The pinched picture reaches past the window by 75 points at left and right, 112.5 at the
    // bottom and 362.5 at the top. A drag of 100 sideways therefore opens a gap of 25, 130 up one
    // of 17.5 and 400 down one of 37.5, while 30 opens none.
    const Case cases[] = {
        {"2 left and bottom", {100, 130}, Left, Bottom},
        {"3 left and top", {100, -400}, Left, Top},
        {"4 right and bottom", {-100, 130}, Right, Bottom},
        {"5 right and top", {-100, -400}, Right, Top},
        {"6 right", {-100, 0}, Right, Keep},
        {"7 left", {100, 0}, Left, Keep},
        {"8 bottom", {0, 130}, Keep, Bottom},
        {"9 top", {0, -400}, Keep, Top},
        {"10 no gap", {30, -30}, Keep, Keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        FrameEditScene* e = editor(2, kGreen, 900, 600); // 300 x 450 points once turned: fit 1
        ASSERT_NEAR(e->fitScale, 1.0f, 1e-4);
        const Rect F = e->frameRect();
        // Spreading the fingers from 100 to 150 points scales by 1.5, from 300x450 to 450x675.
        h->pinch({F.midX(), F.midY()}, 100, 150);
        const Rect pinched = e->photo->boundingBox();
        ASSERT_NEAR(pinched.size.width, 450, 0.01);
        // Scaled about its middle, the picture still covers the window: nothing moved.
        ASSERT_LT(pinched.minX(), F.minX());
        ASSERT_LT(pinched.minY(), F.minY());
        ASSERT_GT(pinched.maxX(), F.maxX());
        ASSERT_GT(pinched.maxY(), F.maxY());

        h->drag({F.midX(), F.midY()}, Vec2{F.midX(), F.midY()} + c.drag);
        const Rect P = e->photo->boundingBox();
        // This is where the lower left corner would be if release corrected nothing.
        const Vec2 dragged = pinched.origin + c.drag;
        switch (c.horizontal) {
        case Keep: EXPECT_NEAR(P.minX(), dragged.x, 0.01); break;
        case Left: EXPECT_NEAR(P.minX(), F.minX(), 0.01); break;
        case Right: EXPECT_NEAR(P.maxX(), F.maxX(), 0.01); break;
        default: break;
        }
        switch (c.vertical) {
        case Keep: EXPECT_NEAR(P.minY(), dragged.y, 0.01); break;
        case Bottom: EXPECT_NEAR(P.minY(), F.minY(), 0.01); break;
        case Top: EXPECT_NEAR(P.maxY(), F.maxY(), 0.01); break;
        default: break;
        }
        // Closing a gap only moves the picture; the scale goes back to the fit only when the
        // picture was pinched smaller than the window.
        EXPECT_NEAR(P.size.width, 450, 0.01) << "the scale is kept";
    }
}

TEST_F(PhotoFramesTest, TheFrameFileIsWidthTimesHeightTimesFourBytesAtContentScaleOne) {
    ASSERT_TRUE(h->hasGL());
    // At scale 1 points and pixels agree, so 37x23 gives 3404 bytes; at scale 2 the same size
    // would give four times as many.
    Director::getInstance()->setContentScaleFactor(1);
    RefPtr<RenderTexture> rt = RenderTexture::create(37, 23);
    RefPtr<ColorLayer> fill = ColorLayer::create(kPink, 37, 23);
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(fill);
    rt->end();
    // The 3 selects the 3x2 frame's file, and saving also replaces the texture in memory, so no
    // reload is needed before the check below.
    dm->saveFrame(Size(37, 23), 3, rt);
    EXPECT_EQ(frameFileLength("save_frame_32"), 37u * 23u * 4u);
    ASSERT_NE(dm->savedFrameTexture32, nullptr);
    EXPECT_EQ(dm->savedFrameTexture32->getPixelsWide(), 37);
    // The pixel counts in the other tests, such as 600x400 for a 300x200 window, depend on a scale
    // of 2.
    Director::getInstance()->setContentScaleFactor(2);
}

TEST_F(PhotoFramesTest, ATruncatedFrameFileShowsTransparentAndIsWrittenWholeAtTheNextSave) {
    FrameEditScene* e = editor(3, kGreen, 400, 600);
    press(e, 0);
    h->step();
    const std::string file = dm->getFilePath("save_frame_32");
    const size_t whole = 400u * 600u * 4u;
    ASSERT_EQ(fs::file_size(file), whole);
    // A third of the file is 320000 bytes, which is 200 full rows of 1600. Row 10 is therefore
    // still there and row 590 is not.
    fs::resize_file(file, whole / 3);

    DataManager::resetForTests();
    dm = DataManager::getInstance();
    ASSERT_NE(dm->savedFrameTexture32, nullptr) << "what is there is still shown";
    std::optional<Image> read = dm->loadFrameImage(dm->frame3x2Size, 3);
    ASSERT_TRUE(read);
    EXPECT_TRUE(near(read->pixelAt(10, 10), kGreen, 4));
    // The comparison is exact because the rows past the end of the file must come back as zeros,
    // not as leftover memory.
    EXPECT_EQ(read->pixelAt(10, 590), (Color4B{0, 0, 0, 0}));

    e = editor(3, kPink, 400, 600);
    press(e, 0);
    h->step();
    EXPECT_EQ(fs::file_size(file), whole);
    read = dm->loadFrameImage(dm->frame3x2Size, 3);
    ASSERT_TRUE(read);
    // Row 590 lies in the part that was cut off, and pink can only come from the second save.
    EXPECT_TRUE(near(read->pixelAt(10, 590), kPink, 4));
}

TEST_F(PhotoFramesTest, ReadingAFrameKeepsNoFileOpen) {
    FrameEditScene* e = editor(2, kGreen, 600, 400);
    press(e, 0);
    h->step();
    const auto openFiles = [] {
        // On Linux this folder has one entry per open descriptor. Listing it opens one as well,
        // but that is counted both before and after and so cancels out.
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    const auto before = openFiles();
    // Every start reads both frames; many starts must not use up the process's files.
    for (int i = 0; i < 50; ++i) {
        // Both outcomes are repeated, since a descriptor could leak on the successful read as well
        // as on the one that finds no file.
        ASSERT_TRUE(dm->loadFrameImage(dm->frame2x3Size, 2));
        ASSERT_FALSE(dm->loadFrameImage(dm->frame3x2Size, 3)) << "no file, no frame";
    }
    EXPECT_EQ(openFiles(), before);
}

TEST_F(PhotoFramesTest, AnAlbumPictureThatCannotBeReadIsSaidAndTheGalleryComesBack) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "not a picture" : "no file");
        fs::remove(album);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the editor tries to read it.
        if (present) std::ofstream(album) << "not a picture";
        MessageBoxes::clearShown();
        dm->cameraType = 2;
        FrameEditScene* e = enter<FrameEditScene>(*h, SceneFactory::create(SceneId::FrameEdit));
        ASSERT_NE(e, nullptr);
        // The editor scene still comes up without a picture, and the steps that follow take it
        // back to the gallery.
        EXPECT_EQ(e->photo, nullptr);
        h->step(2);
        EXPECT_NE(running<PhotoFrameScene>(), nullptr);
        // Exactly one box: the message must not be repeated by later steps.
        ASSERT_EQ(MessageBoxes::shown().size(), 1u);
        EXPECT_EQ(MessageBoxes::shown()[0].message, "Select a different photo from Pictures.");
    }
}

TEST_F(PhotoFramesTest, BackButtonsGoHomeOrToTheAlbumAgainAndTheBackKeyAsksToQuit) {
    PhotoFrameScene* gallery = enter<PhotoFrameScene>(*h, SceneFactory::create(SceneId::PhotoFrames));
    host.take();
    h->back();
    EXPECT_EQ(host.take(), Calls{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"});
    // The back button under the 3x2 frame, to its right.
    const Node* frame = gallery->getChildByTag(1);
    harness::forgetOpened();
    // The button is reached by its offset from the frame, 60 points right of its centre and 50
    // below its bottom edge, so moving the button means changing this tap.
    h->tap({frame->getPositionX() + 60, frame->getPositionY() - frame->getContentSize().height / 2 - 50});
    EXPECT_EQ(harness::takeOpened(), SceneFactory::destinationOf(SceneId::Office));

    FrameEditScene* e = editor(3, kGreen, 400, 400);
    host.take();
    h->back();
    EXPECT_EQ(host.take(), Calls{"showYesNoBox|Game End|Are you want to quit the game?|Yes|No"});
    press(e, 1);
    h->step();
    ASSERT_NE(running<BlackScene>(), nullptr);
    // The camera type has to survive the way back, because it decides which frame the next picture
    // is cut for.
    EXPECT_EQ(dm->cameraType, 3);
    EXPECT_EQ(host.take(), (Calls{"startDialog", "callPhotoAlbum"}));
    EXPECT_FALSE(fs::exists(dm->getFilePath("save_frame_32"))) << "back keeps nothing";
}

} // namespace

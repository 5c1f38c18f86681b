/*
 * Tests the calls between the game and its host in both directions. For outgoing calls, FakeHost
 * fills the shared bridge registry with methods that write down their names, and a test compares
 * that list with what the operation should have asked for. For incoming calls, a booted game
 * receives host events, and the test looks at the store, the director, the audio or the events
 * noted by RecordingApp. The registry and the engine objects are shared by the whole process, so
 * each test sets up its own state first.
 */
#include <gtest/gtest.h>

#include "engine/ProgramName.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "HostCallLog.h"
#include "bridge/Modeljni.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Bridge.h"
#include "engine/Director.h"
#include "shell/GameApplication.h"
#include "store/DataManager.h"

using namespace engine;

namespace {

// A host activity in the bridge registry: every method the game may call, each writing
// down its name (and its int argument) when called.
class FakeHost {
public:
    // Names in `without` are left unregistered, which imitates a host lacking those methods. The
    // callbacks hold `this`, so the fake must stay in place while they are registered; the
    // destructor takes them out again.
    explicit FakeHost(std::vector<std::string> without = {}) {
        BridgeRegistry& reg = Bridge::registry();
        reg.unregisterAll();
        // This object counts as live in the registry, which is why the tests expect a count of 1
        // and not 0 after their calls.
        object = reg.newObject(kHostClass);
        auto skip = [&](const std::string& name) {
            return std::find(without.begin(), without.end(), name) != without.end();
        };
        if (!skip("cppCall")) {
            // The game asks this static method for the host object before an instance call, so
            // "cppCall" comes first in the expected lists.
            reg.registerStatic(kHostClass, "cppCall", "()Ljava/lang/Object;", [this](BridgeObject, const auto&) {
                calls.push_back("cppCall");
                return BridgeValue{object};
            });
        }
        logYesNoBox(reg, calls);
        for (const char* name :
             {"cameraStartInternal", "cameraTakePictureInternal", "cameraEndInternal", "cameraChange", "callPhotoAlbum",
              "emailContestSend", "openURL", "callWebView", "addMob", "startDialog", "endDialog"}) {
            if (skip(name)) {
                continue;
            }
            // The name is captured as a pointer, which stays valid because it points to a string
            // literal. Comparing self with the fake's object shows that the call went to the
            // object handed out by cppCall.
            reg.registerMethod(kHostClass, name, "()V", [this, name](BridgeObject self, const auto&) {
                calls.push_back(self == object ? name : std::string(name) + " on a wrong object");
                return BridgeValue{};
            });
        }
        // Registered apart from the loop because its signature takes an int. at and std::get throw
        // when the argument is missing or has another type, so a wrong call cannot be logged as a
        // right one.
        reg.registerMethod(kHostClass, "savePhotoAlbum", "(I)V",
                           [this](BridgeObject, const std::vector<BridgeValue>& a) {
                               calls.push_back("savePhotoAlbum " + std::to_string(std::get<int32_t>(a.at(0))));
                               return BridgeValue{};
                           });
        if (!skip("getAppVersion")) {
            // The version differs from the "1.0" that the game answers when it cannot ask the
            // host, so a test can tell the two apart.
            reg.registerMethod(kHostClass, "getAppVersion", "()Ljava/lang/String;", [this](BridgeObject, const auto&) {
                calls.push_back("getAppVersion");
                return BridgeValue{std::string("3.1.4")};
            });
        }
    }
    ~FakeHost() { Bridge::registry().unregisterAll(); }

    // The calls after the host object was fetched, the way a reader checks "what was asked".
    std::vector<std::string> take() { return std::exchange(calls, {}); }

    BridgeObject object = nullptr;
    // take() hands this list over and leaves it empty, so each check sees just the calls made
    // since the one before.
    std::vector<std::string> calls;
};

// The game's own application, noting when the host's pause and resume reach it.
class RecordingApp : public GameApplication {
public:
    void applicationDidEnterBackground() override {
        // The game's own handling runs first, so an event is noted once that has returned.
        GameApplication::applicationDidEnterBackground();
        events.push_back("background");
    }
    void applicationWillEnterForeground() override {
        GameApplication::applicationWillEnterForeground();
        events.push_back("foreground");
    }
    std::vector<std::string> events;
};

using Calls = std::vector<std::string>;

TEST(HostBridge, EachOperationReachesItsHostMethod) {
    FakeHost host;
    struct Case {
        const char* what;
        std::function<void()> call;
        Calls expected;
    };
    // Camera codes 0, 1 and 4 start the camera, while 2 and 3 open the photo album. YesNoBox is
    // the one case without "cppCall", as it does not fetch the host object.
    const std::vector<Case> cases = {
        {"camera_Call(1)", [] { camera_Call(1); }, {"cppCall", "cameraStartInternal"}},
        {"camera_Call(0)", [] { camera_Call(0); }, {"cppCall", "cameraStartInternal"}},
        {"camera_Call(2)", [] { camera_Call(2); }, {"cppCall", "callPhotoAlbum"}},
        {"camera_Call(3)", [] { camera_Call(3); }, {"cppCall", "callPhotoAlbum"}},
        {"camera_Call(4)", [] { camera_Call(4); }, {"cppCall", "cameraStartInternal"}},
        {"camera_Take_Picture", [] { camera_Take_Picture(); }, {"cppCall", "cameraTakePictureInternal"}},
        {"camera_rotation", [] { camera_rotation(); }, {"cppCall", "cameraChange"}},
        {"camera_Remove", [] { camera_Remove(); }, {"cppCall", "cameraEndInternal"}},
        {"savePhotoAlbum", [] { savePhotoAlbum(nullptr, 1); }, {"cppCall", "savePhotoAlbum 1"}},
        {"open_Email", [] { open_Email(nullptr, 0); }, {"cppCall", "emailContestSend"}},
        {"open_url", [] { open_url(); }, {"cppCall", "openURL"}},
        {"call_webview", [] { call_webview(); }, {"cppCall", "callWebView"}},
        {"createAdMob", [] { createAdMob(); }, {"cppCall", "addMob"}},
        {"startDialog", [] { startDialog(); }, {"cppCall", "startDialog"}},
        {"endDialog", [] { endDialog(); }, {"cppCall", "endDialog"}},
        {"YesNoBox", [] { YesNoBox("Game End", "Quit?", "Yes", "No"); }, {"showYesNoBox|Game End|Quit?|Yes|No"}},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(host.take(), c.expected) << c.what;
    }
    // Strings handed to the host are released again; only the host object stays.
    EXPECT_EQ(Bridge::registry().liveObjectCount(), 1u);
}

TEST(HostBridge, MissingHostMethodsDoNothing) {
    {
        // The registry is shared, so each fake lives in a block of its own and is gone before the
        // next one registers.
        FakeHost host({"cameraStartInternal", "getAppVersion"});
        camera_Call(1);
        // The host object is fetched before the method is looked up, so "cppCall" is logged even
        // though the method is missing.
        EXPECT_EQ(host.take(), Calls{"cppCall"});
        ANDROID_CallFuncInt("noSuchMethod", 5);
        EXPECT_EQ(host.take(), Calls{"cppCall"});
        testing::internal::CaptureStderr();
        // With no method to ask, the version falls back to "1.0" and the failed lookup is reported
        // on stderr.
        EXPECT_EQ(getAppVersion(), "1.0");
        EXPECT_NE(testing::internal::GetCapturedStderr().find("func not exist!"), std::string::npos);
        EXPECT_EQ(Bridge::registry().liveObjectCount(), 1u);
    }
    {
        // Without "cppCall" there is no activity to call anything on.
        FakeHost host({"cppCall"});
        camera_Call(2);
        savePhotoAlbum(nullptr, 0);
        EXPECT_EQ(getAppVersion(), "1.0");
        EXPECT_TRUE(host.take().empty());
    }
    {
        // With a complete host the same call gives the host's version, which shows that "1.0"
        // above was the fallback.
        FakeHost host;
        EXPECT_EQ(getAppVersion(), "3.1.4");
    }
}

// "cppCall" is there but hands back no object (an activity already gone): nothing is called
// on it, which under JNI would abort; each operation logs one line and does nothing.
TEST(HostBridge, NoHostObjectMeansNoInstanceCall) {
    FakeHost host;
    // Registering the same name and signature again replaces the fake's own cppCall. The new one
    // still logs the call but returns an empty value in place of the object.
    Bridge::registry().registerStatic(kHostClass, "cppCall", "()Ljava/lang/Object;",
                                      [&host](BridgeObject, const auto&) {
                                          host.calls.push_back("cppCall");
                                          return BridgeValue{};
                                      });
    // The three calls cover methods with and without an int argument.
    const std::vector<std::function<void()>> calls = {[] { camera_Call(1); }, [] { savePhotoAlbum(nullptr, 2); },
                                                      [] { call_webview(); }};
    for (const auto& call : calls) {
        testing::internal::CaptureStderr();
        call();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(host.take(), Calls{"cppCall"});
        EXPECT_NE(log.find("cppCall gave no host object"), std::string::npos) << log;
        // Step 04 comes after a successful method lookup, so its absence shows that the operation
        // stopped earlier. The next check makes sure that the game's own test stopped it, not the
        // bridge.
        EXPECT_EQ(log.find("ANDROID_CallFunc 04"), std::string::npos) << log;
        EXPECT_EQ(log.find("called without an object"), std::string::npos) << "left to the bridge to refuse:\n" << log;
    }
    testing::internal::CaptureStderr();
    // getAppVersion is tested separately because it has to return something: the fallback, along
    // with a log line naming the method that was not called.
    EXPECT_EQ(getAppVersion(), "1.0");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host.take(), Calls{"cppCall"});
    EXPECT_NE(log.find("cppCall gave no host object: getAppVersion not called"), std::string::npos) << log;
    EXPECT_EQ(log.find("called without an object"), std::string::npos) << log;
    EXPECT_EQ(Bridge::registry().liveObjectCount(), 1u) << "only the fake's own object";
}

TEST(HostBridge, LogsEachStepOfAnInstanceCall) {
    // One capture covers both paths: savePhotoAlbum runs through to step 07, while createAdMob
    // finds no method and stops after step 03.
    FakeHost host({"addMob"});
    testing::internal::CaptureStderr();
    savePhotoAlbum(nullptr, 0);
    createAdMob();
    std::string log = testing::internal::GetCapturedStderr();
    std::vector<std::string> expected = {
        "#savePhotoAlbum 01", "funcName : savePhotoAlbum", "ANDROID_CallFunc 01", "ANDROID_CallFunc 02",
        "ANDROID_CallFunc 03", "ANDROID_CallFunc 04", "ANDROID_CallFunc 05", "ANDROID_CallFunc 06",
        "ANDROID_CallFunc 07", "#savePhotoAlbum 02",
        // The missing method stops after the host object was fetched.
        "funcName : addMob", "ANDROID_CallFunc 01", "ANDROID_CallFunc 02", "ANDROID_CallFunc 03"};
    size_t at = 0;
    for (const std::string& line : expected) {
        // Searching from `at` enforces the order but allows other lines in between. The newline in
        // the pattern makes sure that the logged line ends there.
        size_t found = log.find(engine::programName() + ": " + line + "\n", at);
        // An ASSERT is needed here, because going on would compute the next start from npos.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\nin:\n" << log;
        // The new start lies beyond the beginning of the match, so a repeated line such as
        // "ANDROID_CallFunc 01" has to be found a second time further on.
        at = found + line.size();
    }
    // The search starts at `at` because savePhotoAlbum has logged its own step 04 earlier in the
    // same text.
    EXPECT_EQ(log.find("ANDROID_CallFunc 04", at), std::string::npos) << log;
}

TEST(HostBridge, RawCameraCodesBecomeResultCodes) {
    auto h = harness::boot<RecordingApp>();
    DataManager* store = DataManager::getInstance();
    // The codes are not simply shifted by one: 0 gives 1 and 3 gives 4, but 1 gives 3 and 2 stays
    // 2.
    const std::map<int, int> mapping = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 5}, {5, 6}};
    for (auto [raw, result] : mapping) {
        // -9 is not among the results, so a response that was never written cannot pass for a
        // right one.
        store->cameraResponse = -9;
        hostCameraResponse(raw);
        EXPECT_EQ(store->cameraResponse, result) << "raw " << raw;
    }
    // Values on both sides of the range 0 to 5 are tried. The stored 4 must survive them, so an
    // unknown code is logged but does not overwrite the last response.
    for (int raw : {6, -1, 7, 1000}) {
        store->cameraResponse = 4;
        testing::internal::CaptureStderr();
        hostCameraResponse(raw);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->cameraResponse, 4) << "raw " << raw;
        EXPECT_NE(log.find("nativeCameraReponse : " + std::to_string(raw)), std::string::npos);
    }
}

TEST(HostBridge, ResumeWaitsForTheView) {
    auto h = harness::boot<RecordingApp>();
    // The cast holds because the harness was booted with RecordingApp as its application class.
    auto* app = static_cast<RecordingApp*>(h->app());
    Director* director = Director::getInstance();
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_NE(audio->getRecorder(), nullptr);
    audio->playBackgroundMusic("title.mp3", true);

    // Backend and frame size are read before the view is detached, since both are needed to attach
    // it again below.
    RenderBackend* backend = director->getRenderBackend();
    Size frame = director->getFrameSize();
    director->detachOpenGLView();
    hostPause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    hostResume();
    EXPECT_TRUE(director->isPaused()) << "resume before the view exists must not wake the engine";
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    director->setOpenGLView(backend, frame);
    // The resume has to be sent again once the view is back; the test does not expect the earlier
    // one to be remembered.
    hostResume();
    EXPECT_FALSE(director->isPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // A single "foreground" after two resumes shows that the early one did not reach the
    // application at all.
    EXPECT_EQ(app->events, (std::vector<std::string>{"background", "foreground"}));

    hostGameEnd();
    // The end is checked after one more step of the harness, not directly after the host's
    // request.
    h->step();
    EXPECT_TRUE(director->isEnded());
}

TEST(HostBridge, PlatformAnswersInsideTheGame) {
    auto h = harness::boot<RecordingApp>();
    // The fake is created after the boot, so its list starts without any calls the start of the
    // game may have made.
    FakeHost host;
    // Cleared first, so that the 3 below must come from setDeviceType.
    DataManager::getInstance()->deviceType = 0;
    setDeviceType();
    EXPECT_EQ(DataManager::getInstance()->deviceType, 3);
    EXPECT_TRUE(isPhotoAlbum());
    setMultiTouch(true);
    // An empty list, without even "cppCall", shows that these three functions answer inside the
    // game and do not ask the host.
    EXPECT_TRUE(host.take().empty());
}

} // namespace

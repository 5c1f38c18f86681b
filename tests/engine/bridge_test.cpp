/*
 * Exercises the bridge to host methods against a registry of C++ handlers that follow JNI naming
 * and signatures. The fixture registers a small host whose handlers note what they receive in a
 * shared list. The tests then look methods up by class, name and signature, call them, and compare
 * that list. Lookup comes first, since a call needs the method handle it fills in.
 */
#include "engine/Bridge.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr const char* kHost = "com/kesh/vestorin/Glamdrift";
// JNI notation for a method taking four strings and returning void. Lookups match this text, so
// registration and call share the constant.
constexpr const char* kFourStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// A fake host registered the way the desktop program registers its answers.
class BridgeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Selects the registry backend before anything is registered in it.
        Bridge::useRegistry();
        BridgeRegistry& r = Bridge::registry();
        // The registry is shared by the whole process, so entries from elsewhere are cleared
        // first.
        r.unregisterAll();
        r.registerStatic(kHost, "cppCall", "()Ljava/lang/Object;", [this](BridgeObject, const auto&) {
            // Makes a new object on each call and keeps its plain pointer, which later handlers
            // compare with the object they are called on.
            hostObject = Bridge::registry().newObject(kHost);
            return BridgeValue(hostObject);
        });
        r.registerMethod(kHost, "cameraStartInternal", "()V", [this](BridgeObject self, const auto&) {
            calls.push_back(self == hostObject ? "camera on host" : "camera on other");
            return BridgeValue{};
        });
        r.registerMethod(kHost, "savePhotoAlbum", "(I)V", [this](BridgeObject, const std::vector<BridgeValue>& a) {
            // Both at and std::get throw if the argument is absent or of another type, so a wrong
            // conversion cannot pass unnoticed.
            calls.push_back("save " + std::to_string(std::get<int32_t>(a.at(0))));
            return BridgeValue{};
        });
        r.registerMethod(kHost, "getAppVersion", "()Ljava/lang/String;",
                         [](BridgeObject, const auto&) { return BridgeValue(std::string("2.5 베타")); });
        r.registerStatic(kHost, "showYesNoBox", kFourStrings, [this](BridgeObject, const std::vector<BridgeValue>& a) {
            std::string joined;
            for (const BridgeValue& v : a) {
                joined += std::get<std::string>(v) + "|";
            }
            calls.push_back(joined);
            return BridgeValue{};
        });
    }
    // The handlers capture this fixture and must be gone before it is destroyed.
    void TearDown() override { Bridge::registry().unregisterAll(); }

    BridgeObject hostObject = nullptr;
    std::vector<std::string> calls;
};

TEST_F(BridgeRegistryTest, CallsRegisteredMethodsInEveryForm) {
    ASSERT_STREQ(Bridge::backendName(), "registry");
    BridgeMethod cpp;
    ASSERT_TRUE(Bridge::getStaticMethodInfo(cpp, kHost, "cppCall", "()Ljava/lang/Object;"));
    // Takes a global reference on top of the one the call returned, so two have to be released at
    // the end.
    BridgeObject host = Bridge::newGlobalRef(Bridge::callObject(cpp, nullptr));
    ASSERT_NE(host, nullptr);

    BridgeMethod m;
    ASSERT_TRUE(Bridge::getMethodInfo(m, kHost, "cameraStartInternal", "()V"));
    EXPECT_TRUE(Bridge::callVoid(m, host));
    Bridge::releaseMethod(m);
    ASSERT_TRUE(Bridge::getMethodInfo(m, kHost, "savePhotoAlbum", "(I)V"));
    EXPECT_TRUE(Bridge::callVoid(m, host, 7));
    ASSERT_TRUE(Bridge::getMethodInfo(m, kHost, "getAppVersion", "()Ljava/lang/String;"));
    bool ok = false;
    EXPECT_EQ(Bridge::callString(m, host, &ok), "2.5 베타");
    EXPECT_TRUE(ok);

    ASSERT_TRUE(Bridge::getStaticMethodInfo(m, kHost, "showYesNoBox", kFourStrings));
    // Strings are passed as bridge objects here, and the handler receives them as std::string. The
    // Korean and Japanese texts check that UTF-8 arrives unchanged.
    std::vector<BridgeObject> args = {Bridge::newString("종료"), Bridge::newString("終了しますか"),
                                      Bridge::newString("Yes"), Bridge::newString("No")};
    EXPECT_TRUE(Bridge::callVoid(m, nullptr, args));
    for (BridgeObject s : args) {
        Bridge::deleteLocalRef(s);
    }
    // One list holds the notes of all handlers, so this checks the order of the calls as well as
    // their arguments.
    EXPECT_EQ(calls, (std::vector<std::string>{"camera on host", "save 7", "종료|終了しますか|Yes|No|"}));

    // The call's own reference and the kept one: once both go, nothing is left alive.
    Bridge::deleteLocalRef(host);
    Bridge::deleteGlobalRef(host);
    EXPECT_EQ(Bridge::registry().liveObjectCount(), 1u); // the reference cppCall made for itself
}

TEST_F(BridgeRegistryTest, MissingMethodsAreReportedNotCalled) {
    BridgeMethod m;
    struct Case {
        const char* cls;
        const char* name;
        const char* sig;
        bool isStatic;
    };
    const Case cases[] = {
        {kHost, "noSuchMethod", "()V", false},
        {kHost, "savePhotoAlbum", "()V", false},           // right name, other signature
        {kHost, "cppCall", "()Ljava/lang/Object;", false}, // static registered, asked as instance
        {"com/other/Host", "cppCall", "()Ljava/lang/Object;", true},
        {kHost, "cppCall", "bad signature", true},
    };
    for (const Case& c : cases) {
        bool found = c.isStatic ? Bridge::getStaticMethodInfo(m, c.cls, c.name, c.sig)
                                : Bridge::getMethodInfo(m, c.cls, c.name, c.sig);
        EXPECT_FALSE(found) << c.cls << "." << c.name << c.sig;
        // The same handle is used for each case; a failed lookup must leave it empty, so that the
        // call below has nothing to run.
        EXPECT_FALSE(m.found());
        EXPECT_FALSE(Bridge::callVoid(m, hostObject));
    }
}

TEST_F(BridgeRegistryTest, WrongCallFormIsRefused) {
    BridgeMethod m;
    ASSERT_TRUE(Bridge::getMethodInfo(m, kHost, "savePhotoAlbum", "(I)V"));
    BridgeObject host = Bridge::registry().newObject(kHost);
    EXPECT_FALSE(Bridge::callVoid(m, host));       // no int given
    EXPECT_FALSE(Bridge::callVoid(m, nullptr, 3)); // instance method without an object
    // The method returns void, so asking it for an object is refused as well, even with a proper
    // host.
    EXPECT_EQ(Bridge::callObject(m, host), nullptr);
    // Refusal has to come before the handler runs: savePhotoAlbum would have left a note here.
    EXPECT_TRUE(calls.empty());
}

} // namespace

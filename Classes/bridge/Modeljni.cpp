#include "bridge/Modeljni.h"

#include "store/DataManager.h"
#include "store/StringTotal.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"

using engine::Bridge;
using engine::BridgeMethod;
using engine::BridgeObject;

namespace {

constexpr const char* kCppCallSignature = "()Ljava/lang/Object;";

// The host object behind every instance call, fetched fresh through "cppCall". Null when the
// host has no "cppCall" or it handed back nothing; `cppCall` then holds no class reference.
BridgeObject hostObject(BridgeMethod& cppCall) {
    if (!Bridge::getStaticMethodInfo(cppCall, kHostClass, "cppCall", kCppCallSignature)) {
        return nullptr;
    }
    return Bridge::callObject(cppCall, nullptr);
}

// Shared body of the "()V" and "(I)V" calls; `value` is passed only for the int form.
void callHostMethod(const char* name, const char* signature, const int* value) {
    engine::log("funcName : %s", name);
    engine::log("ANDROID_CallFunc 01");

    BridgeMethod cppCall;
    if (!Bridge::getStaticMethodInfo(cppCall, kHostClass, "cppCall", kCppCallSignature)) {
        return;
    }
    engine::log("ANDROID_CallFunc 02");
    BridgeObject host = Bridge::callObject(cppCall, nullptr);
    engine::log("ANDROID_CallFunc 03");
    if (!host) {
        // Under JNI an instance call on a null object aborts the process.
        engine::log("cppCall gave no host object: %s not called", name);
        Bridge::releaseMethod(cppCall);
        return;
    }

    BridgeMethod method;
    if (!Bridge::getMethodInfo(method, kHostClass, name, signature)) {
        Bridge::deleteLocalRef(host);
        Bridge::releaseMethod(cppCall);
        return;
    }
    engine::log("ANDROID_CallFunc 04");
    if (value) {
        Bridge::callVoid(method, host, *value);
    } else {
        Bridge::callVoid(method, host);
    }
    engine::log("ANDROID_CallFunc 05");

    Bridge::releaseMethod(method);
    engine::log("ANDROID_CallFunc 06");
    Bridge::releaseMethod(cppCall);
    engine::log("ANDROID_CallFunc 07");
    // The activity's object is a local reference too; left alone it would pile up while the
    // game runs inside one long native call.
    Bridge::deleteLocalRef(host);
}

} // namespace

Modeljni* Modeljni::getInstance() {
    static Modeljni* instance = new Modeljni();
    return instance;
}

Modeljni::Modeljni() {
    BridgeMethod lookup;
    if (!Bridge::getStaticMethodInfo(lookup, kHostClass, "cppCall", kCppCallSignature)) {
        return;
    }
    BridgeObject host = Bridge::callObject(lookup, nullptr);
    if (host) {
        // A local reference dies when the native call that made it returns; the bridge
        // object outlives the launch step.
        jobj = Bridge::newGlobalRef(host);
        Bridge::deleteLocalRef(host);
    }
    minfo = lookup;
    Bridge::releaseMethod(lookup);
    minfo.classRef = nullptr;
}

void ANDROID_CallFunc(const char* name) { callHostMethod(name, "()V", nullptr); }

void ANDROID_CallFuncInt(const char* name, int value) { callHostMethod(name, "(I)V", &value); }

void YesNoBox(const std::string& title, const std::string& message, const std::string& yes, const std::string& no) {
    BridgeMethod method;
    if (!Bridge::getStaticMethodInfo(method, kHostClass, "showYesNoBox",
                                     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")) {
        return;
    }
    BridgeObject strings[4] = {Bridge::newString(title), Bridge::newString(message), Bridge::newString(yes),
                               Bridge::newString(no)};
    Bridge::callVoid(method, nullptr, {strings[0], strings[1], strings[2], strings[3]});
    for (BridgeObject s : strings) {
        Bridge::deleteLocalRef(s);
    }
    Bridge::releaseMethod(method);
}

void camera_Call(int cameraType) {
    if (cameraType == 2 || cameraType == 3) {
        ANDROID_CallFunc("callPhotoAlbum");
    } else {
        ANDROID_CallFunc("cameraStartInternal");
    }
}

void camera_Take_Picture() { ANDROID_CallFunc("cameraTakePictureInternal"); }

void camera_rotation() { ANDROID_CallFunc("cameraChange"); }

void camera_Remove() { ANDROID_CallFunc("cameraEndInternal"); }

void savePhotoAlbum(engine::Image*, int kind) {
    engine::log("#savePhotoAlbum 01");
    ANDROID_CallFuncInt("savePhotoAlbum", kind);
    engine::log("#savePhotoAlbum 02");
}

void open_Email(engine::Image*, int) { ANDROID_CallFunc("emailContestSend"); }

void open_url() { ANDROID_CallFunc("openURL"); }

void call_webview() { ANDROID_CallFunc("callWebView"); }

void createAdMob() { ANDROID_CallFunc("addMob"); }

void startDialog() { ANDROID_CallFunc("startDialog"); }

void endDialog() { ANDROID_CallFunc("endDialog"); }

std::string getAppVersion() {
    std::string version = "1.0";
    BridgeMethod cppCall;
    BridgeObject host = hostObject(cppCall);
    if (cppCall.found() && !host) {
        engine::log("cppCall gave no host object: getAppVersion not called");
        Bridge::releaseMethod(cppCall);
        return version;
    }
    BridgeMethod method;
    if (cppCall.found() && Bridge::getMethodInfo(method, kHostClass, "getAppVersion", "()Ljava/lang/String;")) {
        bool ok = false;
        std::string text = Bridge::callString(method, host, &ok);
        if (ok) {
            version = text;
        }
        Bridge::releaseMethod(method);
    } else {
        engine::log("func not exist!");
    }
    Bridge::deleteLocalRef(host);
    Bridge::releaseMethod(cppCall);
    return version;
}

bool isPhotoAlbum() { return true; }

void setDeviceType() { DataManager::getInstance()->deviceType = 3; }

void setMultiTouch(bool) {}

int cameraResultForRawCode(int rawCode) {
    switch (rawCode) {
    case 0: return 1; // picture taken
    case 1: return 3; // switched to the other camera
    case 2: return 2; // camera closed
    case 3: return 4; // album picture ready
    case 4: return 5; // album closed without a choice
    case 5: return 6; // there is no other camera
    default: return -1;
    }
}

void hostCameraResponse(int rawCode) {
    engine::log("nativeCameraReponse : %d", rawCode);
    int result = cameraResultForRawCode(rawCode);
    if (result >= 0) {
        DataManager::getInstance()->cameraResponse = result;
    }
}

void hostPause() {
    if (engine::Application* app = engine::Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
}

void hostResume() {
    if (!engine::Director::getInstance()->hasOpenGLView()) {
        return;
    }
    if (engine::Application* app = engine::Application::getInstance()) {
        app->applicationWillEnterForeground();
    }
}

void hostGameEnd() { engine::Director::getInstance()->end(); }

void askToQuit() { YesNoBox(stringType(578), stringType(577), stringType(0), stringType(1)); }

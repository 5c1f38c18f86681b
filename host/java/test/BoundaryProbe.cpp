// Test-only natives for the JNI boundary test. Linked against libglamdrift.so, so they look
// at the very store, director and bridge the entry points work on.

#include "bridge/Modeljni.h"
#include "store/DataManager.h"
#include "store/StringTotal.h"

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FrameDriver.h"
#include "engine/GLES2Backend.h"
#include "engine/HeadlessGLContext.h"
#include "engine/RenderBackend.h"

#include <jni.h>

#include <memory>
#include <string>

namespace {

// Kept until the process is gone: the JVM exits with them still in use, and tearing a
// context down after EGL's own exit handlers ran only fails.
engine::HeadlessGLContext* g_context = nullptr;
// Made once by createView from g_context, so it can exist only after that does. Later calls reuse
// it, and like the context it is never deleted.
engine::GLES2Backend* g_backend = nullptr;
// One driver serves every step call, so whatever it keeps between frames carries over from one
// call to the next.
engine::FrameDriver g_driver;

// Copies a Java string into a std::string. A null reference gives an empty string, so callers
// can't tell null from "". The bytes are JNI's modified UTF-8, which differs from standard UTF-8
// for U+0000 and for characters beyond U+FFFF.
std::string utf8(JNIEnv* env, jstring s) {
    if (!s) {
        return {};
    }
    // GetStringUTFChars returns null when it fails; the result is then empty and there is nothing
    // to release. Otherwise the copy must be made before the release, which ends the life of
    // chars.
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(s, chars);
    }
    return out;
}

} // namespace

extern "C" {

// Sets up process-wide singletons, so the settings hold for every later call. The recorder
// switched on here is what backgroundMusicState reads.
JNIEXPORT void JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_prepare(JNIEnv* env, jclass, jstring writable,
                                                                            jstring assets) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(utf8(env, writable));
    files->setAssetsRoot(utf8(env, assets));
    engine::Device::setLanguageCode("en");
    engine::AudioEngine::getInstance()->useRecorder();
}

// Can be called again: the context and backend are made once and reused. Only the call that
// creates the context gives it w and h, while the Director is handed the size of each successful
// call.
JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_createView(JNIEnv*, jclass, jint w, jint h) {
    if (!g_context) {
        // If creation fails, release() yields null, g_context stays null and the next call tries
        // again.
        g_context = engine::HeadlessGLContext::create(w, h).release();
    }
    // The context must be current on this thread before the backend is built, since GL calls act
    // on the thread's current context.
    if (!g_context || !g_context->makeCurrent()) {
        return JNI_FALSE;
    }
    if (!g_backend) {
        g_backend = new engine::GLES2Backend(*g_context);
    }
    if (!g_backend->isValid()) {
        return JNI_FALSE;
    }
    engine::Director::getInstance()->setOpenGLView(g_backend, engine::Size(float(w), float(h)));
    return JNI_TRUE;
}

// False when there is no Application instance as well as when launching itself reports failure.
JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_launch(JNIEnv*, jclass) {
    engine::Application* app = engine::Application::getInstance();
    return app && app->applicationDidFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_step(JNIEnv*, jclass, jint frames) {
    g_driver.step(frames);
}

// Reads the store's field directly, so the test sees what an entry point left there without going
// through the bridge.
JNIEXPORT jint JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_cameraResponse(JNIEnv*, jclass) {
    return DataManager::getInstance()->cameraResponse;
}

JNIEXPORT void JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_setCameraResponse(JNIEnv*, jclass, jint v) {
    DataManager::getInstance()->cameraResponse = v;
}

JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_directorPaused(JNIEnv*, jclass) {
    return engine::Director::getInstance()->isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_directorEnded(JNIEnv*, jclass) {
    return engine::Director::getInstance()->isEnded() ? JNI_TRUE : JNI_FALSE;
}

// True only when both hold: the method lookup succeeded and the bridge has a non-null host object.
JNIEXPORT jboolean JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_hostObjectKept(JNIEnv*, jclass) {
    Modeljni* bridge = Modeljni::getInstance();
    return bridge->minfo.found() && bridge->jobj ? JNI_TRUE : JNI_FALSE;
}

// Works out the music state by replaying the recorded calls in order, the last music call winning:
// PlayMusic, PauseMusic, ResumeMusic goes "playing", "paused", "playing". With no recorder, or no
// music call yet, it stays "none".
JNIEXPORT jstring JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_backgroundMusicState(JNIEnv* env, jclass) {
    engine::AudioRecorder* recorder = engine::AudioEngine::getInstance()->getRecorder();
    const char* state = "none";
    if (recorder) {
        for (const engine::AudioCall& call : recorder->calls()) {
            switch (call.kind) {
            case engine::AudioCall::Kind::PlayMusic:
            case engine::AudioCall::Kind::ResumeMusic: state = "playing"; break;
            case engine::AudioCall::Kind::PauseMusic: state = "paused"; break;
            case engine::AudioCall::Kind::StopMusic: state = "stopped"; break;
            // Calls of other kinds leave the state as it was.
            default: break;
            }
        }
    }
    return env->NewStringUTF(state);
}

// Calls the bridge function whose name is op, on the calling thread. Only camera_Call,
// savePhotoAlbum, open_Email and ANDROID_CallFuncInt use arg. The answer is empty except for
// getAppVersion and for a name that matches nothing, so a misspelt op shows up in the result.
JNIEXPORT jstring JNICALL Java_com_kesh_vestorin_GlamdriftBoundaryTest_callGame(JNIEnv* env, jclass, jstring op,
                                                                                jint arg) {
    std::string name = utf8(env, op);
    std::string result;
    if (name == "camera_Call") {
        camera_Call(arg);
    } else if (name == "camera_Take_Picture") {
        camera_Take_Picture();
    } else if (name == "camera_rotation") {
        camera_rotation();
    } else if (name == "camera_Remove") {
        camera_Remove();
    } else if (name == "savePhotoAlbum") {
        savePhotoAlbum(nullptr, arg);
    } else if (name == "open_Email") {
        open_Email(nullptr, arg);
    } else if (name == "open_url") {
        open_url();
    } else if (name == "call_webview") {
        call_webview();
    } else if (name == "createAdMob") {
        createAdMob();
    } else if (name == "startDialog") {
        startDialog();
    } else if (name == "endDialog") {
        endDialog();
    } else if (name == "getAppVersion") {
        result = getAppVersion();
    } else if (name == "ANDROID_CallFunc") {
        // The method name is fixed here, so the test cannot choose another through op or arg.
        ANDROID_CallFunc("noSuchHostMethod");
    } else if (name == "ANDROID_CallFuncInt") {
        ANDROID_CallFuncInt("noSuchHostMethod", arg);
    } else if (name == "YesNoBox") {
        // The four texts are looked up by number through stringType, and arg is ignored.
        YesNoBox(stringType(578), stringType(577), stringType(0), stringType(1));
    } else {
        result = "unknown operation";
    }
    return env->NewStringUTF(result.c_str());
}

} // extern "C"

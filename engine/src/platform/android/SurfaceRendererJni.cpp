/*
 * Binds the native methods of a Java renderer class to one process-wide SurfaceRenderer.
 * Registration hands the JVM a table of functions; each of them converts its JNI arguments to
 * plain C++ values and calls the renderer directly, on whatever thread the host called from.
 * Nothing is queued or locked here, and nativeInit needs the GL context to be current on its
 * thread.
 */
#include "engine/SurfaceRendererJni.h"

#include "engine/Log.h"
#include "engine/SurfaceRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

// Android's KeyEvent codes.
constexpr jint kKeyCodeBack = 4;
constexpr jint kKeyCodeMenu = 82;

// One per process, like the director it drives; never destroyed, since the host's renderer
// thread may still call in while the process exits.
SurfaceRenderer& renderer() {
    static SurfaceRenderer* instance = new SurfaceRenderer();
    return *instance;
}

// Owned copies of the Java arrays, so nothing refers to JVM memory once fingers() returns.
struct Fingers {
    std::vector<int> ids;
    std::vector<float> xs, ys;
};

// Only as many fingers as all three arrays hold; a null array means none.
Fingers fingers(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Fingers f;
    if (!ids || !xs || !ys) {
        return f;
    }
    // The shortest array decides: 3 ids with 2 xs and 3 ys give 2 fingers. It also keeps the
    // region copies below within bounds, so they raise no exception.
    jsize n = env->GetArrayLength(ids);
    n = std::min(n, env->GetArrayLength(xs));
    n = std::min(n, env->GetArrayLength(ys));
    if (n <= 0) {
        return f;
    }
    // The JNI call writes jint, so the ids go through a buffer of that type before they become
    // int.
    std::vector<jint> rawIds(static_cast<size_t>(n));
    f.xs.resize(static_cast<size_t>(n));
    f.ys.resize(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, rawIds.data());
    env->GetFloatArrayRegion(xs, 0, n, f.xs.data());
    env->GetFloatArrayRegion(ys, 0, n, f.ys.data());
    f.ids.assign(rawIds.begin(), rawIds.end());
    return f;
}

// A null string, or one whose characters cannot be obtained, comes back empty, which configure()
// takes as "leave this setting alone".
std::string utf8(JNIEnv* env, jstring s) {
    if (!s) {
        return {};
    }
    const char* chars = env->GetStringUTFChars(s, nullptr);
    // Copied before the release below, after which the pointer is no longer valid.
    std::string out = chars ? chars : "";
    if (chars) {
        env->ReleaseStringUTFChars(s, chars);
    }
    return out;
}

// Static, so it does not create the renderer; calling it before nativeInit puts the paths and
// language in place before the application launches.
void JNICALL nativeConfigure(JNIEnv* env, jclass, jstring writableDir, jstring assetsRoot, jstring languageCode) {
    SurfaceRenderer::configure(utf8(env, writableDir), utf8(env, assetsRoot), utf8(env, languageCode));
}

// False covers a missing GL context, shaders that did not build and an application that did not
// launch; only the log tells them apart.
jboolean JNICALL nativeInit(JNIEnv*, jclass, jint w, jint h) {
    return renderer().surfaceCreated(w, h) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL nativeResize(JNIEnv*, jclass, jint w, jint h) { renderer().surfaceChanged(w, h); }

jboolean JNICALL nativeRender(JNIEnv*, jclass) { return renderer().drawFrame() ? JNI_TRUE : JNI_FALSE; }

// Null or empty arrays are still forwarded, as a touch call with no fingers.
void JNICALL nativeTouchesBegin(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Fingers f = fingers(env, ids, xs, ys);
    renderer().touchesBegan(f.ids, f.xs, f.ys);
}

void JNICALL nativeTouchesMove(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Fingers f = fingers(env, ids, xs, ys);
    renderer().touchesMoved(f.ids, f.xs, f.ys);
}

void JNICALL nativeTouchesEnd(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Fingers f = fingers(env, ids, xs, ys);
    renderer().touchesEnded(f.ids, f.xs, f.ys);
}

void JNICALL nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    Fingers f = fingers(env, ids, xs, ys);
    renderer().touchesCancelled(f.ids, f.xs, f.ys);
}

// True tells the host that the key was consumed, whatever the Director did with it; other keys are
// left to the host.
jboolean JNICALL nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    switch (keyCode) {
    case kKeyCodeBack: renderer().backKey(); return JNI_TRUE;
    case kKeyCodeMenu: renderer().menuKey(); return JNI_TRUE;
    default: return JNI_FALSE;
    }
}

void JNICALL nativeOnPause(JNIEnv*, jclass) { renderer().pause(); }

void JNICALL nativeOnResume(JNIEnv*, jclass) { renderer().resume(); }

} // namespace

// Each entry must match the Java declaration in name and signature: "([I[F[F)V" is an int array
// and two float arrays, returning void. The functions take a jclass, so the Java methods are
// static.
bool registerSurfaceRendererNatives(JNIEnv* env, const char* className) {
    static const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeConfigure"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(nativeConfigure)},
        {const_cast<char*>("nativeInit"), const_cast<char*>("(II)Z"), reinterpret_cast<void*>(nativeInit)},
        {const_cast<char*>("nativeResize"), const_cast<char*>("(II)V"), reinterpret_cast<void*>(nativeResize)},
        {const_cast<char*>("nativeRender"), const_cast<char*>("()Z"), reinterpret_cast<void*>(nativeRender)},
        {const_cast<char*>("nativeTouchesBegin"), const_cast<char*>("([I[F[F)V"),
         reinterpret_cast<void*>(nativeTouchesBegin)},
        {const_cast<char*>("nativeTouchesMove"), const_cast<char*>("([I[F[F)V"),
         reinterpret_cast<void*>(nativeTouchesMove)},
        {const_cast<char*>("nativeTouchesEnd"), const_cast<char*>("([I[F[F)V"),
         reinterpret_cast<void*>(nativeTouchesEnd)},
        {const_cast<char*>("nativeTouchesCancel"), const_cast<char*>("([I[F[F)V"),
         reinterpret_cast<void*>(nativeTouchesCancel)},
        {const_cast<char*>("nativeKeyDown"), const_cast<char*>("(I)Z"), reinterpret_cast<void*>(nativeKeyDown)},
        {const_cast<char*>("nativeOnPause"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeOnPause)},
        {const_cast<char*>("nativeOnResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(nativeOnResume)},
    };
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed lookup leaves a Java exception pending, which would restrict further JNI calls
        // and be thrown on return to Java; clearing it makes false the only sign of failure.
        env->ExceptionClear();
        log("the renderer class %s is not there; its natives stay unbound", className);
        return false;
    }
    // The count comes from the table itself, so a new entry needs no other change here.
    bool ok = env->RegisterNatives(cls, methods, jint(sizeof methods / sizeof methods[0])) == JNI_OK;
    if (!ok) {
        env->ExceptionClear();
        log("the renderer class %s lacks one of its native methods", className);
    }
    // On a native thread attached to the JVM, a local reference would otherwise last until the
    // thread detaches.
    env->DeleteLocalRef(cls);
    return ok;
}

} // namespace engine

#include "JavaHost.h"

#include "bridge/Modeljni.h"

#include "engine/Bridge.h"

#include <jni.h>

#include <cstdlib>
#include <vector>

namespace {

// The game's entry points, as libglamdrift.so exports them for the activity.
void JNICALL nativeCameraReponse(JNIEnv*, jobject, jint rawCode) { hostCameraResponse(rawCode); }
void JNICALL nativeOnPause(JNIEnv*, jobject) { hostPause(); }
void JNICALL nativeOnResume(JNIEnv*, jobject) { hostResume(); }
void JNICALL nativeGameEnd(JNIEnv*, jobject) { hostGameEnd(); }

// Describes and clears a pending exception; true when there was one.
bool failed(JNIEnv* env) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

} // namespace

std::optional<std::string> JavaHost::start(const std::string& classPath, const std::string& writableDir) {
#ifdef GLAMDRIFT_BUILD_JAVA_HOME
    // The bridge opens the libjvm of $JAVA_HOME first; without one, the JDK this program was
    // built against is the one known to be there and to match the compiled classes.
    if (const char* home = std::getenv("JAVA_HOME"); !home || !*home) {
        setenv("JAVA_HOME", GLAMDRIFT_BUILD_JAVA_HOME, 1);
    }
#endif
    const std::vector<std::string> options{
        // The window is SDL's; the class draws its pictures off screen.
        "-Djava.awt.headless=true",
        // Ctrl-C and the termination signals stay this program's, not the VM's.
        "-Xrs",
        // The natives are registered below; the game must not be loaded a second time.
        "-Dglamdrift.library=",
        "-Dglamdrift.printCalls=true",
    };
    if (!engine::Bridge::startJavaVM(classPath, options)) {
        return std::string("no Java VM could be started (is JAVA_HOME a JDK 17 or later?)");
    }
    auto* env = static_cast<JNIEnv*>(engine::Bridge::currentJNIEnv());
    if (!env) {
        return std::string("the Java VM gave this thread no JNI environment");
    }

    jclass cls = env->FindClass(kHostClass);
    if (failed(env) || !cls) {
        return "the Java host class com.kesh.vestorin.Glamdrift is not on the class path " + classPath;
    }
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeCameraReponse"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&nativeCameraReponse)},
        {const_cast<char*>("nativeOnPause"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeOnPause)},
        {const_cast<char*>("nativeOnResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeOnResume)},
        {const_cast<char*>("nativeGameEnd"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeGameEnd)},
    };
    if (env->RegisterNatives(cls, natives, jint(std::size(natives))) != JNI_OK || failed(env)) {
        env->DeleteLocalRef(cls);
        return std::string("the Java host class does not declare the game's native methods");
    }

    // The activity: the class hands the newest one out through "cppCall" and keeps it.
    jmethodID construct = env->GetMethodID(cls, "<init>", "()V");
    jobject activity = construct && !failed(env) ? env->NewObject(cls, construct) : nullptr;
    if (failed(env) || !activity) {
        env->DeleteLocalRef(cls);
        return std::string("the Java host class could not be created");
    }
    // Camera and album report back as a phone would, with pictures where the game reads them.
    jfieldID answer = env->GetFieldID(cls, "answerLikeDevice", "Z");
    jfieldID dir = answer && !failed(env) ? env->GetFieldID(cls, "writableDir", "Ljava/lang/String;") : nullptr;
    std::optional<std::string> error;
    if (failed(env) || !dir) {
        error = "the Java host class lacks its answerLikeDevice and writableDir settings";
    } else {
        env->SetBooleanField(activity, answer, JNI_TRUE);
        // The bridge converts from UTF-8 proper, which NewStringUTF does not take.
        auto path = reinterpret_cast<jstring>(engine::Bridge::newString(writableDir));
        env->SetObjectField(activity, dir, path);
        env->DeleteLocalRef(path);
    }
    env->DeleteLocalRef(activity);
    env->DeleteLocalRef(cls);
    return error;
}

void JavaHost::stop() {
    auto* env = static_cast<JNIEnv*>(engine::Bridge::currentJNIEnv());
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        return;
    }
    // The JNI backend lets go of its references while the VM can still take them back.
    engine::Bridge::useRegistry();
    vm->DestroyJavaVM();
}

// The native methods of the host class com.kesh.vestorin.Glamdrift, and the library's load
// hook. This is the one file of the game that speaks JNI: the entry points hand their work
// to the bridge's host-to-game operations, so the desktop host takes the same paths.

#include "bridge/Modeljni.h"
#include "shell/GameApplication.h"

#include "engine/Bridge.h"
#include "engine/Log.h"
#include "engine/ProgramName.h"
#include "engine/SurfaceRendererJni.h"

#include <jni.h>

extern "C" {

// The activity loads the library before it creates its view; the application object has to
// exist by then so the platform finds it when the surface is ready.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::setProgramName("glamdrift");
    if (!engine::Bridge::setJavaVM(vm)) {
        engine::log("JNI_OnLoad: the bridge could not take the Java VM");
        return JNI_ERR;
    }
    if (!engine::Application::getInstance()) {
        // Lives as long as the process, like the activity's view of it.
        new GameApplication();
    }
    // The activity's GLSurfaceView renderer drives the engine through these; a host that
    // has no renderer class still gets the entry points above.
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        engine::registerSurfaceRendererNatives(env, "com/kesh/vestorin/GlamdriftRenderer");
    }
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_com_kesh_vestorin_Glamdrift_nativeCameraReponse(JNIEnv*, jobject, jint rawCode) {
    hostCameraResponse(rawCode);
}

JNIEXPORT void JNICALL Java_com_kesh_vestorin_Glamdrift_nativeOnPause(JNIEnv*, jobject) { hostPause(); }

JNIEXPORT void JNICALL Java_com_kesh_vestorin_Glamdrift_nativeOnResume(JNIEnv*, jobject) { hostResume(); }

JNIEXPORT void JNICALL Java_com_kesh_vestorin_Glamdrift_nativeGameEnd(JNIEnv*, jobject) { hostGameEnd(); }

} // extern "C"

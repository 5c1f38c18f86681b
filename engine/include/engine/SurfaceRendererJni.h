#pragma once

#include <jni.h>

namespace engine {

// Binds the native methods of a host's renderer class (slash-separated name, e.g.
// "org/example/GameRenderer") to the process's SurfaceRenderer. The class declares:
//   static native void nativeConfigure(String writableDir, String assetsRoot, String languageCode);
//   static native boolean nativeInit(int widthPixels, int heightPixels);
//   static native void nativeResize(int widthPixels, int heightPixels);
//   static native boolean nativeRender();
//   static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);  (and
//       nativeTouchesMove, nativeTouchesEnd, nativeTouchesCancel alike)
//   static native boolean nativeKeyDown(int keyCode);  (Android key codes; true for the
//       back and menu keys, which the engine takes)
//   static native void nativeOnPause();
//   static native void nativeOnResume();
// Called from JNI_OnLoad, whose class loader finds the host's classes. False (with a log
// line and no Java exception left pending) when the class or one of its methods is missing.
bool registerSurfaceRendererNatives(JNIEnv* env, const char* className);

} // namespace engine

package com.kesh.vestorin;

import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * Drives libglamdrift.so through the host class under a real JVM: every entry point the
 * activity calls, and every host method the game calls back. The probe library answers
 * questions about the game's state that the activity itself cannot see.
 */
public final class GlamdriftBoundaryTest {
    // Probe: test-only natives, linked against libglamdrift.so so they see its store and director.
    static native void prepare(String writableDir, String assetsRoot);
    static native boolean createView(int widthPixels, int heightPixels);
    static native boolean launch();
    static native void step(int frames);
    static native int cameraResponse();
    static native void setCameraResponse(int value);
    static native boolean directorPaused();
    static native boolean directorEnded();
    static native boolean hostObjectKept();
    static native String backgroundMusicState();
    /** Calls one of the game's host operations by its game-side name. */
    static native String callGame(String operation, int argument);

    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
            System.err.println("FAILED: " + what);
        }
    }

    private static void expectCalls(String what, List<String> expected) {
        List<String> got = Glamdrift.takeCalls();
        check(got.equals(expected), what + ": expected " + expected + " but the host saw " + got);
    }

    public static void main(String[] args) throws Exception {
        // Loading the host class loads libglamdrift.so; the probe comes second so it binds to it.
        Glamdrift host = new Glamdrift();
        System.loadLibrary("glamdrift_probe");

        File dir = Files.createTempDirectory("glamdrift-jni").toFile();
        host.writableDir = dir.getAbsolutePath() + "/";
        prepare(host.writableDir, System.getenv("GLAMDRIFT_ASSETS"));

        // Before the view exists: pausing pauses, resuming must not wake the engine.
        host.nativeOnPause();
        check(directorPaused(), "nativeOnPause pauses the director");
        host.nativeOnResume();
        check(directorPaused(), "nativeOnResume before the view exists leaves the director paused");

        check(createView(960, 640), "a headless view can be made");
        check(launch(), "the launch step succeeds");
        check(hostObjectKept(), "Modeljni kept the object cppCall returned");
        expectCalls("launch asks the host for its object once", List.of("cppCall"));
        step(10);

        // With the view, pause and resume reach the director and the music.
        host.nativeOnPause();
        check(directorPaused(), "nativeOnPause pauses the director");
        check(backgroundMusicState().equals("paused"), "nativeOnPause pauses the music, got " + backgroundMusicState());
        host.nativeOnResume();
        check(!directorPaused(), "nativeOnResume after the view exists resumes the director");
        check(!backgroundMusicState().equals("paused"), "nativeOnResume resumes the music");

        // Raw camera codes to result codes; unknown codes leave the last result in place.
        int[][] codes = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {4, 5}, {5, 6}};
        for (int[] c : codes) {
            setCameraResponse(-7);
            host.nativeCameraReponse(c[0]);
            check(cameraResponse() == c[1], "raw " + c[0] + " gives " + c[1] + ", got " + cameraResponse());
        }
        for (int raw : new int[] {6, -1, 100}) {
            setCameraResponse(4);
            host.nativeCameraReponse(raw);
            check(cameraResponse() == 4, "raw " + raw + " is ignored, got " + cameraResponse());
        }

        // Game to host: names, signatures and arguments as the Java side receives them.
        Glamdrift.takeCalls();
        callGame("camera_Call", 1);
        expectCalls("camera_Call(1) starts the camera", List.of("cppCall", "cameraStartInternal"));
        callGame("camera_Call", 2);
        expectCalls("camera_Call(2) opens the album", List.of("cppCall", "callPhotoAlbum"));
        callGame("camera_Call", 3);
        expectCalls("camera_Call(3) opens the album", List.of("cppCall", "callPhotoAlbum"));
        callGame("camera_Take_Picture", 0);
        expectCalls("camera_Take_Picture", List.of("cppCall", "cameraTakePictureInternal"));
        callGame("camera_rotation", 0);
        expectCalls("camera_rotation", List.of("cppCall", "cameraChange"));
        callGame("camera_Remove", 0);
        expectCalls("camera_Remove", List.of("cppCall", "cameraEndInternal"));
        callGame("savePhotoAlbum", 2);
        expectCalls("savePhotoAlbum passes its kind", List.of("cppCall", "savePhotoAlbum(2)"));
        callGame("open_Email", 0);
        expectCalls("open_Email", List.of("cppCall", "emailContestSend"));
        callGame("open_url", 0);
        expectCalls("open_url", List.of("cppCall", "openURL"));
        callGame("call_webview", 0);
        expectCalls("call_webview", List.of("cppCall", "callWebView"));
        callGame("createAdMob", 0);
        expectCalls("createAdMob", List.of("cppCall", "addMob"));
        callGame("startDialog", 0);
        check(host.isWaitingShown(), "startDialog shows the waiting indicator");
        callGame("endDialog", 0);
        check(!host.isWaitingShown(), "endDialog removes it");
        expectCalls("dialogs", List.of("cppCall", "startDialog", "cppCall", "endDialog"));

        host.versionName = "2.3.1";
        String version = callGame("getAppVersion", 0);
        check(version.equals("2.3.1"), "getAppVersion returns the host's text, got " + version);
        expectCalls("getAppVersion", List.of("cppCall", "getAppVersion"));

        // A method the host does not have: nothing happens and no Java exception is left behind
        // (the JVM would throw it at the next Java call if one were pending).
        callGame("ANDROID_CallFunc", 0);
        expectCalls("a missing host method calls nothing but cppCall", List.of("cppCall"));
        callGame("ANDROID_CallFuncInt", 0);
        expectCalls("a missing (I)V host method calls nothing but cppCall", List.of("cppCall"));

        callGame("YesNoBox", 0);
        List<String> box = Glamdrift.takeCalls();
        check(box.size() == 1 && box.get(0).equals("showYesNoBox(Game End|Are you want to quit the game?|Yes|No)"),
              "the quit box reaches showYesNoBox with its four texts, got " + box);

        // A host that answers: the album writes its picture and reports it; the game sees result 4.
        host.answerLikeDevice = true;
        setCameraResponse(0);
        callGame("camera_Call", 2);
        check(cameraResponse() == 4, "the album's answer arrives as result 4, got " + cameraResponse());
        check(new File(dir, "keshTempSavePic2.png").length() > 0, "the album picture is in the writable directory");
        host.answerLikeDevice = false;
        Glamdrift.takeCalls();

        // Game end: the player confirms the quit box.
        check(!directorEnded(), "the director runs before game end");
        Glamdrift.yesNoAnswer = true;
        callGame("YesNoBox", 0);
        step(2);
        check(directorEnded(), "confirming the quit box ends the director through nativeGameEnd");

        if (!failures.isEmpty()) {
            System.err.println(failures.size() + " check(s) failed");
            System.exit(1);
        }
        System.out.println("JNI boundary: all checks passed");
    }
}

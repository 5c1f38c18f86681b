package com.kesh.vestorin;

import java.awt.Color;
import java.awt.GradientPaint;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.List;

import javax.imageio.ImageIO;

/**
 * The host activity of the game on a plain JVM. The native library looks this class up by
 * name and calls its methods; every call is written down in {@link #calls} so a program
 * driving the library can see what the game asked for. There is no camera, album or mail
 * client here: when {@link #answerLikeDevice} is on, the camera and album methods write a
 * generated picture into the writable directory and report the raw code a phone would.
 */
public class Glamdrift {
    static {
        // Empty when the program that started this JVM is the game itself and has registered
        // the native methods already.
        String library = System.getProperty("glamdrift.library", "glamdrift");
        if (!library.isEmpty()) {
            System.loadLibrary(library);
        }
    }

    /** Also prints every call as it is recorded, e.g. "host call: savePhotoAlbum(2)". */
    private static final boolean printCalls = Boolean.getBoolean("glamdrift.printCalls");

    private static Glamdrift current;

    /** Every host call the game made, oldest first, e.g. "savePhotoAlbum(2)". */
    public static final List<String> calls = new ArrayList<>();

    /**
     * The quit dialog's answer: null leaves it open, true confirms (the game ends), false declines.
     * A JVM started with -Dglamdrift.yesNoAnswer=yes (or =no) begins with that answer.
     */
    public static Boolean yesNoAnswer = answerNamed(System.getProperty("glamdrift.yesNoAnswer"));

    /** Reports camera and album results back to the game as a phone would. */
    public boolean answerLikeDevice = false;
    /** Where the game reads the pictures the host writes; must end in "/" like the game's own path. */
    public String writableDir = "";
    public String versionName = "1.0";
    /** Whether a second (front) camera exists; decides what cameraChange reports. */
    public boolean hasOtherCamera = false;
    private boolean waitingShown = false;

    public Glamdrift() {
        current = this;
    }

    private static Boolean answerNamed(String answer) {
        if ("yes".equals(answer)) {
            return Boolean.TRUE;
        }
        return "no".equals(answer) ? Boolean.FALSE : null;
    }

    public static synchronized List<String> takeCalls() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    private static synchronized void record(String call) {
        calls.add(call);
        if (printCalls) {
            System.out.println("host call: " + call);
        }
    }

    public boolean isWaitingShown() {
        return waitingShown;
    }

    // Called by the game once at start-up and again before every instance call: it hands out
    // the activity the instance methods run on.
    public static Object cppCall() {
        record("cppCall");
        return current;
    }

    public static void showYesNoBox(String title, String message, String yes, String no) {
        record("showYesNoBox(" + title + "|" + message + "|" + yes + "|" + no + ")");
        if (Boolean.TRUE.equals(yesNoAnswer) && current != null) {
            current.nativeGameEnd();
        }
    }

    public void cameraStartInternal() {
        record("cameraStartInternal");
    }

    public void cameraTakePictureInternal() {
        record("cameraTakePictureInternal");
        if (answerLikeDevice && writePicture("keshTempSavePic.png")) {
            nativeCameraReponse(0);
        }
    }

    public void cameraEndInternal() {
        record("cameraEndInternal");
        if (answerLikeDevice) {
            nativeCameraReponse(2);
        }
    }

    public void cameraChange() {
        record("cameraChange");
        if (answerLikeDevice) {
            nativeCameraReponse(hasOtherCamera ? 1 : 5);
        }
    }

    public void callPhotoAlbum() {
        record("callPhotoAlbum");
        if (answerLikeDevice) {
            // The waiting indicator the game asked for goes away once the album has answered.
            waitingShown = false;
            nativeCameraReponse(writePicture("keshTempSavePic2.png") ? 3 : 4);
        }
    }

    public void savePhotoAlbum(int kind) {
        record("savePhotoAlbum(" + kind + ")");
    }

    public void emailContestSend() {
        record("emailContestSend");
    }

    public void openURL() {
        record("openURL");
    }

    public void callWebView() {
        record("callWebView");
    }

    public void addMob() {
        record("addMob");
    }

    public void startDialog() {
        record("startDialog");
        waitingShown = true;
    }

    public void endDialog() {
        record("endDialog");
        waitingShown = false;
    }

    public String getAppVersion() {
        record("getAppVersion");
        return versionName;
    }

    private boolean writePicture(String name) {
        BufferedImage image = new BufferedImage(640, 480, BufferedImage.TYPE_INT_ARGB);
        Graphics2D g = image.createGraphics();
        g.setPaint(new GradientPaint(0, 0, new Color(0xf7, 0xb2, 0xd0), 640, 480, new Color(0x6a, 0x4c, 0x93)));
        g.fillRect(0, 0, 640, 480);
        g.dispose();
        try {
            return ImageIO.write(image, "png", new File(writableDir + name));
        } catch (IOException e) {
            return false;
        }
    }

    public native void nativeCameraReponse(int code);

    public native void nativeOnPause();

    public native void nativeOnResume();

    public native void nativeGameEnd();
}

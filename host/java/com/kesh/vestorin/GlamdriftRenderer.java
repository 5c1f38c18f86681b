package com.kesh.vestorin;

import java.util.concurrent.ConcurrentLinkedQueue;

/**
 * Drives the game on the activity's GLSurfaceView. It has the shape of a
 * GLSurfaceView.Renderer without depending on Android: the activity subclasses it, adds
 * "implements GLSurfaceView.Renderer" and forwards the three callbacks to
 * {@link #onSurfaceCreated()}, {@link #onSurfaceChanged(int, int)} and {@link #onDrawFrame()}.
 *
 * Touches and keys may be passed from the UI thread: they wait in a queue and reach the game
 * on the renderer thread at the start of the next frame. {@link #onPause()} belongs after
 * GLSurfaceView.onPause() (the renderer thread has stopped by then) and {@link #onResume()}
 * before GLSurfaceView.onResume().
 */
public class GlamdriftRenderer {
    static {
        // The host class's library (loading it again is a no-op); empty when the program that
        // started this JVM is the game itself.
        String library = System.getProperty("glamdrift.library", "glamdrift");
        if (!library.isEmpty()) {
            System.loadLibrary(library);
        }
    }

    /** Android's KeyEvent.KEYCODE_BACK and KEYCODE_MENU. */
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    private final ConcurrentLinkedQueue<Runnable> input = new ConcurrentLinkedQueue<>();
    private boolean surfaceIsNew = false;
    private boolean running = false;
    private boolean ended = false;

    /**
     * @param writableDir where the game keeps its saves and reads the pictures the host
     *     writes (the activity's files directory); must end in "/" like the host's writableDir
     * @param assetsRoot the directory the game's assets were unpacked into (its "hd" folder inside)
     * @param languageCode the device's language, e.g. "ko" or "ja_JP"
     * Null or empty values leave the engine's own choice.
     */
    public GlamdriftRenderer(String writableDir, String assetsRoot, String languageCode) {
        nativeConfigure(writableDir, assetsRoot, languageCode);
    }

    /** A new GL context is current on the renderer thread; its size follows. */
    public void onSurfaceCreated() {
        surfaceIsNew = true;
    }

    /** The launch step needs the surface's size, so a new surface starts the engine here. */
    public void onSurfaceChanged(int widthPixels, int heightPixels) {
        if (surfaceIsNew) {
            surfaceIsNew = false;
            running = nativeInit(widthPixels, heightPixels);
        } else {
            nativeResize(widthPixels, heightPixels);
        }
    }

    public void onDrawFrame() {
        for (Runnable r; (r = input.poll()) != null;) {
            r.run();
        }
        if (!running || ended) {
            return;
        }
        if (!nativeRender()) {
            ended = true;
            onGameEnded();
        }
    }

    /** Whether the game started on the current surface and has not ended. */
    public boolean isRunning() {
        return running && !ended;
    }

    /**
     * Called once on the renderer thread when the game has ended (the player confirmed the
     * quit dialog); an activity finishes itself here.
     */
    protected void onGameEnded() {}

    /** Pointer ids and positions in surface pixels, top-left origin, as a MotionEvent gives them. */
    public void touchesBegin(int[] ids, float[] xs, float[] ys) {
        int[] i = ids.clone();
        float[] x = xs.clone(), y = ys.clone();
        input.add(() -> nativeTouchesBegin(i, x, y));
    }

    public void touchesMove(int[] ids, float[] xs, float[] ys) {
        int[] i = ids.clone();
        float[] x = xs.clone(), y = ys.clone();
        input.add(() -> nativeTouchesMove(i, x, y));
    }

    public void touchesEnd(int[] ids, float[] xs, float[] ys) {
        int[] i = ids.clone();
        float[] x = xs.clone(), y = ys.clone();
        input.add(() -> nativeTouchesEnd(i, x, y));
    }

    public void touchesCancel(int[] ids, float[] xs, float[] ys) {
        int[] i = ids.clone();
        float[] x = xs.clone(), y = ys.clone();
        input.add(() -> nativeTouchesCancel(i, x, y));
    }

    /** True for the keys the game takes (back and menu); the activity handles the others. */
    public boolean onKeyDown(int keyCode) {
        if (keyCode != KEYCODE_BACK && keyCode != KEYCODE_MENU) {
            return false;
        }
        input.add(() -> nativeKeyDown(keyCode));
        return true;
    }

    public void onPause() {
        nativeOnPause();
    }

    public void onResume() {
        nativeOnResume();
    }

    static native void nativeConfigure(String writableDir, String assetsRoot, String languageCode);
    static native boolean nativeInit(int widthPixels, int heightPixels);
    static native void nativeResize(int widthPixels, int heightPixels);
    static native boolean nativeRender();
    static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    static native boolean nativeKeyDown(int keyCode);
    static native void nativeOnPause();
    static native void nativeOnResume();
}

package com.kesh.vestorin;

import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;

/**
 * Runs the game the way an activity's GLSurfaceView does: a GL context current on this
 * thread, then the renderer's surface callbacks, frames at the display's pace, touches,
 * keys, pause and resume. The probe makes the context and reports what the game shows.
 */
public final class GlamdriftRendererTest {
    /** Sounds go to the engine's recorder instead of a sound card. */
    static native void recordAudio();
    static native boolean makeContextCurrent(int widthPixels, int heightPixels);
    /** "logo", "title", "office", "transition", "other" or "none". */
    static native String scene();
    static native float[] startButtonPixels();
    /** Distinct colours in the drawn frame; writes it as a PNG when a path is given. */
    static native int frameColours(String pngPath);
    static native boolean directorPaused();
    static native double gameSeconds();
    static native long frames();

    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
            System.err.println("FAILED: " + what);
        }
    }

    static final class Renderer extends GlamdriftRenderer {
        int endings = 0;

        Renderer(String writableDir, String assetsRoot) {
            super(writableDir, assetsRoot, "en");
        }

        @Override
        protected void onGameEnded() {
            ++endings;
        }
    }

    /** Frames at about 60 a second, as GLSurfaceView asks for them. */
    private static void renderFor(Renderer r, double seconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (seconds * 1e9);
        while (System.nanoTime() < end) {
            r.onDrawFrame();
            Thread.sleep(16);
        }
    }

    private static boolean renderUntil(Renderer r, String wanted, double maxSeconds) throws InterruptedException {
        long end = System.nanoTime() + (long) (maxSeconds * 1e9);
        while (!scene().equals(wanted) && System.nanoTime() < end) {
            r.onDrawFrame();
            Thread.sleep(16);
        }
        return scene().equals(wanted);
    }

    public static void main(String[] args) throws Exception {
        new Glamdrift();
        System.loadLibrary("glamdrift_probe");
        File dir = Files.createTempDirectory("glamdrift-renderer").toFile();
        recordAudio();
        String shots = System.getenv("GLAMDRIFT_RENDERER_SHOTS");
        String shotDir = shots != null && !shots.isEmpty() ? shots + "/" : dir.getAbsolutePath() + "/";

        Renderer r = new Renderer(dir.getAbsolutePath() + "/", System.getenv("GLAMDRIFT_ASSETS"));
        r.onDrawFrame();
        check(!r.isRunning() && frames() == 0, "no frame runs before there is a surface");

        check(makeContextCurrent(960, 640), "a GL context can be made current");
        r.onSurfaceCreated();
        r.onSurfaceChanged(960, 640);
        check(r.isRunning(), "the first surface runs the launch step");
        check(scene().equals("logo"), "the launch step starts the logo scene, got " + scene());
        check(Glamdrift.takeCalls().contains("cppCall"), "the launch step asked the host for its object");
        String[] saves = dir.list();
        check(saves != null && saves.length > 0, "the game keeps its saves in the writable directory it was given");

        // Game time follows the clock on the wall.
        long wallStart = System.nanoTime();
        renderFor(r, 1.5);
        double wall = (System.nanoTime() - wallStart) / 1e9;
        double game = gameSeconds();
        check(game > wall * 0.6 && game < wall + 0.1, "game time " + game + " s follows " + wall + " s of frames");
        check(frameColours(shotDir + "renderer-logo.png") > 16, "the first logo is drawn");

        check(renderUntil(r, "title", 30), "the logo gives way to the title, got " + scene());
        renderFor(r, 0.5);
        int titleColours = frameColours(shotDir + "renderer-title.png");
        check(titleColours > 200, "the title is drawn, " + titleColours + " colours");

        // Pause and resume: the background time does not count as game time.
        r.onPause();
        check(directorPaused(), "onPause pauses the director");
        Thread.sleep(600);
        r.onResume();
        check(!directorPaused(), "onResume resumes it");
        double before = gameSeconds();
        r.onDrawFrame();
        double step = gameSeconds() - before;
        check(step > 0 && step < 0.1, "the first frame after resuming is one frame long, got " + step + " s");

        // The back key asks the quit question; keys the game does not take stay the activity's.
        Glamdrift.takeCalls();
        check(r.onKeyDown(GlamdriftRenderer.KEYCODE_BACK), "the back key is the game's");
        check(!r.onKeyDown(24), "the volume key is not");
        r.onDrawFrame();
        List<String> calls = Glamdrift.takeCalls();
        check(calls.contains("showYesNoBox(Game End|Are you want to quit the game?|Yes|No)"),
              "back on the title asks to quit, the host saw " + calls);

        // A finger that is cancelled presses nothing.
        float[] start = startButtonPixels();
        check(start != null, "the title has its start button");
        if (start != null) {
            int[] id = {3};
            float[] xs = {start[0]}, ys = {start[1]};
            r.touchesBegin(id, xs, ys);
            r.onDrawFrame();
            r.touchesCancel(id, xs, ys);
            renderFor(r, 0.2);
            check(scene().equals("title"), "a cancelled touch leaves the title, got " + scene());

            // The arrays are the activity's to reuse as soon as the call returns.
            r.touchesBegin(id, xs, ys);
            xs[0] = 0;
            ys[0] = 0;
            r.onDrawFrame();
            xs[0] = start[0];
            ys[0] = start[1];
            r.touchesMove(id, xs, ys);
            r.touchesEnd(id, xs, ys);
            check(renderUntil(r, "office", 5), "tapping start opens the office, got " + scene());
            renderFor(r, 0.3);
            check(frameColours(shotDir + "renderer-office.png") > 200, "the office is drawn");
        }

        // A new size for the same surface keeps the game running.
        r.onSurfaceChanged(900, 600);
        long framesBefore = frames();
        r.onDrawFrame();
        check(frames() == framesBefore + 1 && r.isRunning(), "a resized surface goes on drawing");

        // Confirming the quit question ends the game; the activity hears it once.
        Glamdrift.yesNoAnswer = true;
        r.onKeyDown(GlamdriftRenderer.KEYCODE_BACK);
        renderFor(r, 0.2);
        check(r.endings == 1, "the game's end is reported once, got " + r.endings);
        check(!r.isRunning(), "an ended game is not running");
        long framesAtEnd = frames();
        r.onDrawFrame();
        check(frames() == framesAtEnd, "no frame runs after the end");

        if (!failures.isEmpty()) {
            System.err.println(failures.size() + " check(s) failed");
            System.exit(1);
        }
        System.out.println("renderer: all checks passed");
    }
}

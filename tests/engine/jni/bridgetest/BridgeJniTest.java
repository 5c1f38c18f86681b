package bridgetest;

// Drives the native bridge from a real JVM: the probe library (loaded below) looks these
// methods up by name and signature and calls them; this side checks what arrived.
public final class BridgeJniTest {
    static int pings;
    static int lastValue;
    static String[] lastStrings;
    static final String NAME = "모델 モデル \uD83D\uDE00";

    private final String label;

    private BridgeJniTest(String label) {
        this.label = label;
    }

    static Object make() {
        return new BridgeJniTest("host");
    }

    void ping() {
        if (label.equals("host")) {
            pings++;
        }
    }

    void setValue(int value) {
        lastValue = value;
    }

    String name() {
        return NAME;
    }

    static void four(String a, String b, String c, String d) {
        lastStrings = new String[] {a, b, c, d};
    }

    static void thrower() {
        throw new IllegalStateException("thrown on purpose");
    }

    private static native String runChecks();

    private static void expect(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            System.exit(1);
        }
    }

    public static void main(String[] args) {
        System.loadLibrary("engine_bridge_jni_probe");
        String problems = runChecks();
        expect(problems.isEmpty(), "native side: " + problems);
        expect(pings == 1, "ping reached the host object once, got " + pings);
        expect(lastValue == 42, "setValue(42), got " + lastValue);
        expect(lastStrings != null && lastStrings.length == 4, "four strings arrived");
        expect(lastStrings[0].equals("종료할까요?") && lastStrings[1].equals("終了しますか")
                   && lastStrings[2].equals("Yes") && lastStrings[3].equals("\uD83D\uDE00"),
               "four strings kept their text");
        System.out.println("bridge JNI checks passed");
    }
}

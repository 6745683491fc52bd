package org.zol.host.test;

import org.zol.host.GameActivity;
import org.zol.host.NativeApp;
import org.zol.host.OrvanBridge;

/**
 * Loads the native library given as the first argument, drives its application through the
 * lifecycle natives as a GL view would, calls the bridge's native methods from threads of its own
 * while this thread drains the engine's main-thread queue, and asks the library to call the stand-in
 * activity. Exits 0 when every check holds.
 */
public final class BridgeHarness {
    static native void begin();

    static native int drain();

    static native boolean requestHost(String name, String signature);

    static native String verify(int threads, int perThread, String unicode);

    static native String lifecycle();

    private static final int THREADS = 4;
    private static final int PER_THREAD = 300;
    private static final String UNICODE = "caf\u00e9 \ud83d\ude00";

    private static int passed = 0;
    private static int failed = 0;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    private static int drainUntil(int count, long deadline) throws InterruptedException {
        int seen = drain();
        while (seen < count && System.nanoTime() < deadline) {
            Thread.sleep(1);
            seen = drain();
        }
        return seen;
    }

    /** The platform's calls out of order and repeated; the application sees them once each, in order. */
    private static void driveLifecycle() {
        check(NativeApp.onDrawFrame(), "a frame before the surface: the game has not ended");
        NativeApp.onPause();
        NativeApp.onResume();
        check(lifecycle().equals("frames 0"), "nothing reaches the application before its surface: " + lifecycle());
        check(NativeApp.onSurfaceCreated(800, 480), "the launch worked");
        check(NativeApp.onSurfaceCreated(800, 480), "a surface made again");
        NativeApp.onSurfaceChanged(1280, 720);
        NativeApp.onSurfaceChanged(0, 720);
        check(NativeApp.onDrawFrame() && NativeApp.onDrawFrame(), "two frames");
        NativeApp.onPause();
        NativeApp.onPause();
        check(NativeApp.onDrawFrame(), "a frame in the background");
        NativeApp.onResume();
        NativeApp.onResume();
        check(NativeApp.onDrawFrame(), "a frame after coming back");
        String expected = "launch 800x480;resized 800x480;resized 1280x720;background;foreground;frames 3";
        check(lifecycle().equals(expected), "lifecycle: " + lifecycle() + ", expected " + expected);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        begin();
        driveLifecycle();
        long deadline = System.nanoTime() + 30_000_000_000L;

        Thread[] senders = new Thread[THREADS];
        for (int t = 0; t < THREADS; t++) {
            final int id = t;
            senders[t] = new Thread(() -> {
                for (int j = 0; j < PER_THREAD; j++) {
                    String text = "t" + id + ":" + j;
                    switch (j % 3) {
                        case 0 -> OrvanBridge.ReturnInfo(text);
                        case 1 -> OrvanBridge.QuitInfo(text);
                        default -> OrvanBridge.SoundInfo(text);
                    }
                }
            }, "sender-" + t);
            senders[t].start();
        }
        Thread unicode = new Thread(() -> OrvanBridge.SoundInfo(UNICODE), "sound-setting");
        unicode.start();
        // Drain like the director, once per "frame", while the senders run.
        int expected = THREADS * PER_THREAD + 1;
        int seen = drainUntil(expected, deadline);
        for (Thread t : senders) t.join();
        unicode.join();
        seen = drainUntil(expected, deadline);
        check(seen == expected, "replies handled: " + seen + " of " + expected);

        check(requestHost("quitGame", "()V"), "quitGame was called");
        check(GameActivity.quitRequests.get() == 1, "the stand-in activity saw one quit request");
        check(!requestHost("noSuchMethod", "()V"), "a missing method does nothing");
        check(!requestHost("quitGame", "(Ljava/lang/String;)V"), "a method with another signature does nothing");
        check(GameActivity.quitRequests.get() == 1, "no further quit request");
        // The activity answers from its own thread; the answer comes back through the queue.
        seen = drainUntil(expected + 1, deadline);
        check(seen == expected + 1, "the quit answer was handled");

        String failures = verify(THREADS, PER_THREAD, UNICODE);
        check(failures.isEmpty(), "native checks:\n" + failures);

        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}

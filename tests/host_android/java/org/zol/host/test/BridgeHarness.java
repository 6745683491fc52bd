package org.zol.host.test;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import org.zol.host.AssetInstaller;
import org.zol.host.GameActivity;
import org.zol.host.NativeApp;
import org.zol.host.OrvanBridge;

/**
 * Loads the native library given as the first argument, names its folders as the activity does
 * (assets unpacked by the installer), drives its application through the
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

    static native byte[] assetRootBytes();

    static native byte[] assetBytes(String name);

    static native byte[] writablePathBytes();

    private static String assetRoot() {
        return new String(assetRootBytes(), StandardCharsets.UTF_8);
    }

    private static String assetText(String name) {
        return new String(assetBytes(name), StandardCharsets.UTF_8);
    }

    private static String writablePath() {
        return new String(writablePathBytes(), StandardCharsets.UTF_8);
    }

    private static final int THREADS = 4;
    private static final int PER_THREAD = 300;
    private static final String UNICODE = "caf\u00e9 \ud83d\ude00";

    private static final Checks CHECKS = new Checks();

    private static void check(boolean ok, String what) {
        CHECKS.check(ok, what);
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

    /**
     * The folders, set before the surface: refused ones change nothing; the unpacked assets are read
     * through the engine. The names are not ASCII, so they cross the JVM's modified UTF-8.
     */
    private static void setFolders(File work) throws IOException {
        File apk = new File(work, "apk");
        new File(apk, "data").mkdirs();
        Files.write(new File(apk, "data/probe.txt").toPath(), "probe caf\u00e9".getBytes(StandardCharsets.UTF_8));
        Files.write(new File(apk, AssetInstaller.INDEX).toPath(), "data/probe.txt\n".getBytes(StandardCharsets.UTF_8));
        File assets = new File(work, "files caf\u00e9 \ud83d\ude00/assets");
        assets.getParentFile().mkdirs();
        check(AssetInstaller.install(name -> new FileInputStream(new File(apk, name)), assets, "1/1") == 1,
                "the assets were unpacked");

        String rootBefore = assetRoot();
        String[] refused = {null, "", "relative/assets", new File(work, "missing").getAbsolutePath()};
        for (String folder : refused) {
            check(!NativeApp.setAssetRoot(folder), "asset folder " + folder + " is refused");
        }
        check(assetRoot().equals(rootBefore), "a refused asset folder changes nothing: " + assetRoot());
        check(NativeApp.setAssetRoot(assets.getAbsolutePath()), "the unpacked assets are the asset folder");
        check(assetRoot().equals(assets.getAbsolutePath() + "/"), "asset root: " + assetRoot());
        check(assetText("data/probe.txt").equals("probe caf\u00e9"), "an asset read through the engine: " + assetText("data/probe.txt"));

        String writableBefore = writablePath();
        check(!NativeApp.setWritablePath(null) && !NativeApp.setWritablePath("save"), "relative writable folders are refused");
        check(writablePath().equals(writableBefore), "a refused writable folder changes nothing: " + writablePath());
        File save = new File(assets.getParentFile(), "save");
        check(NativeApp.setWritablePath(save.getAbsolutePath()), "the writable folder was taken");
        check(writablePath().equals(save.getAbsolutePath() + "/"), "writable folder: " + writablePath());
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        file.delete();
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        begin();
        File work = Files.createTempDirectory("zol-harness").toFile();
        try {
            setFolders(work);
        } finally {
            deleteTree(work);
        }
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

        CHECKS.finish();
    }
}

package org.zol.host;

/**
 * The game's native side as the activity and its GL view drive it. The two folders are set by the
 * activity before its GL view exists; every other method is called on the GL thread: the renderer's
 * callbacks directly, the activity's pause and resume through the view's event queue.
 */
public final class NativeApp {
    private NativeApp() {}

    /**
     * The folder the game's files are read from: the APK's assets unpacked. Called before the first
     * surface. False, with a log line, when the path is not absolute or the folder does not exist.
     */
    public static native boolean setAssetRoot(String folder);

    /** The folder the game writes its saves to. Called before the first surface. False when not absolute. */
    public static native boolean setWritablePath(String folder);

    /** The GL surface exists; the first call launches the game. False when the game cannot start. */
    public static native boolean onSurfaceCreated(int width, int height);

    public static native void onSurfaceChanged(int width, int height);

    /** One frame. False once the game has ended: the activity finishes then. */
    public static native boolean onDrawFrame();

    public static native void onPause();

    public static native void onResume();
}

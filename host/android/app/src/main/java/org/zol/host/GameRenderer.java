package org.zol.host;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/** The GL view's callbacks, on the GL thread, into the native side. */
final class GameRenderer implements GLSurfaceView.Renderer {
    private final GameActivity activity;
    /** The native side takes the surface with its size, which the first onSurfaceChanged brings. */
    private boolean surfaceSent;
    private boolean finished;

    GameRenderer(GameActivity activity) {
        this.activity = activity;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        surfaceSent = false;
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (finished) return;
        if (surfaceSent) {
            NativeApp.onSurfaceChanged(width, height);
            return;
        }
        surfaceSent = true;
        if (!NativeApp.onSurfaceCreated(width, height)) {
            finish();
            return;
        }
        // The game listens for the sound setting once it has launched.
        activity.sendSoundSetting();
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (finished || !surfaceSent) return;
        if (!NativeApp.onDrawFrame()) finish();
    }

    private void finish() {
        finished = true;
        activity.gameFinished();
    }
}

package org.zol.host;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.IntentFilter;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.media.AudioManager;
import android.opengl.GLSurfaceView;
import android.os.Bundle;
import android.view.View;
import android.widget.Toast;
import java.io.File;

/**
 * The game's one activity: unpacks the assets, names the game's folders to the native side, then
 * runs the game in a GL view. It answers the game's quit request with the system dialog and sends
 * the system sound setting.
 */
public final class GameActivity extends Activity {
    /** The activity showing the game, for the native side's static requests. */
    private static volatile GameActivity current;

    private GLSurfaceView view;
    private boolean resumed;
    private BroadcastReceiver ringerReceiver;
    private AlertDialog quitDialog;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        // The native library's JNI_OnLoad registers the natives of the bridge classes.
        System.loadLibrary("c++_shared");
        System.loadLibrary("zol_android");
        // Unpacking takes a while the first time after an install or update: off the UI thread.
        new Thread(this::installAssets, "asset-install").start();
    }

    private void installAssets() {
        File assets = new File(getFilesDir(), "assets");
        int copied = AssetInstaller.install(name -> getAssets().open(name), assets, appVersion());
        runOnUiThread(() -> {
            if (isFinishing() || isDestroyed()) return;
            if (copied < 0 || !NativeApp.setAssetRoot(assets.getAbsolutePath())) {
                Toast.makeText(this, R.string.no_assets, Toast.LENGTH_LONG).show();
                finish();
                return;
            }
            NativeApp.setWritablePath(new File(getFilesDir(), "save").getAbsolutePath());
            startGame();
        });
    }

    /** Changes with every install, so a reinstall of the same version unpacks again. */
    private String appVersion() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.versionCode + "/" + info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return "";
        }
    }

    private void startGame() {
        view = new GLSurfaceView(this);
        view.setEGLContextClientVersion(2);
        // The engine cannot make its GL objects again in a new context.
        view.setPreserveEGLContextOnPause(true);
        view.setRenderer(new GameRenderer(this));
        setContentView(view);
        if (!resumed) view.onPause();

        ringerReceiver = new BroadcastReceiver() {
            @Override
            public void onReceive(Context context, Intent intent) {
                sendSoundSetting();
            }
        };
        registerReceiver(ringerReceiver, new IntentFilter(AudioManager.RINGER_MODE_CHANGED_ACTION));
    }

    @Override
    protected void onPause() {
        super.onPause();
        resumed = false;
        if (view != null) {
            view.queueEvent(NativeApp::onPause);
            view.onPause();
        }
    }

    @Override
    protected void onResume() {
        super.onResume();
        resumed = true;
        if (view != null) {
            view.onResume();
            view.queueEvent(NativeApp::onResume);
        }
    }

    @Override
    protected void onDestroy() {
        if (ringerReceiver != null) unregisterReceiver(ringerReceiver);
        if (current == this) current = null;
        super.onDestroy();
        // The native application runs once per process and its GL objects belong to this activity's
        // context: a later start must be a new process.
        if (isFinishing()) System.exit(0);
    }

    /** Back asks the same question as the game's own quit button. */
    @Override
    @SuppressWarnings("deprecation")
    public void onBackPressed() {
        askToQuit();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();
    }

    @SuppressWarnings("deprecation")
    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                | View.SYSTEM_UI_FLAG_LAYOUT_STABLE);
    }

    /** The ringer on normal is sound on; silent and vibrate are sound off. Any thread. */
    void sendSoundSetting() {
        AudioManager audio = (AudioManager) getSystemService(Context.AUDIO_SERVICE);
        boolean on = audio != null && audio.getRingerMode() == AudioManager.RINGER_MODE_NORMAL;
        OrvanBridge.SoundInfo(on ? "1" : "0");
    }

    /** From the GL thread: the game could not start, or it has ended. */
    void gameFinished() {
        runOnUiThread(this::finish);
    }

    /** The game asks whether to leave (on the GL thread); the answer goes back as QuitInfo. */
    public static void quitGame() {
        GameActivity activity = current;
        if (activity == null) {
            OrvanBridge.QuitInfo("0");
            return;
        }
        activity.runOnUiThread(activity::askToQuit);
    }

    private void askToQuit() {
        if (isFinishing()) {
            OrvanBridge.QuitInfo("0");
            return;
        }
        // A second request while the question is up gets its answer.
        if (quitDialog != null && quitDialog.isShowing()) return;
        quitDialog = new AlertDialog.Builder(this)
                .setMessage(R.string.quit_question)
                .setPositiveButton(R.string.quit_yes, (dialog, which) -> OrvanBridge.QuitInfo("1"))
                .setNegativeButton(R.string.quit_no, (dialog, which) -> OrvanBridge.QuitInfo("0"))
                .setOnCancelListener(dialog -> OrvanBridge.QuitInfo("0"))
                .show();
    }
}

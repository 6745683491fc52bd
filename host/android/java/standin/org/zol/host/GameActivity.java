package org.zol.host;

import java.util.concurrent.atomic.AtomicInteger;

/**
 * Stands in for the app's activity in tests on a desktop JVM: it has the static methods the game
 * calls and answers the way the real one does, from a thread of its own.
 */
public final class GameActivity {
    public static final AtomicInteger quitRequests = new AtomicInteger();
    /** What the confirmation "answers"; the real activity asks the player. */
    public static volatile String quitAnswer = "1";

    private GameActivity() {}

    public static void quitGame() {
        quitRequests.incrementAndGet();
        Thread dialog = new Thread(() -> OrvanBridge.QuitInfo(quitAnswer), "quit-dialog");
        dialog.start();
    }
}

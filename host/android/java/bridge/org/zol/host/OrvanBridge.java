package org.zol.host;

/** Replies from the host activity to the game's native library; each may be called from any thread. */
public final class OrvanBridge {
    private OrvanBridge() {}

    /** The device identifier. */
    public static native void ReturnInfo(String info);

    /** The player's answer to the quit confirmation: "1" quits, "0" stays. */
    public static native void QuitInfo(String info);

    /** The system sound setting: "1" on, "0" off. */
    public static native void SoundInfo(String info);
}

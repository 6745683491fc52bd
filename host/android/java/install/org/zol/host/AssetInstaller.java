package org.zol.host;

import java.io.BufferedReader;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Unpacks the packaged assets into a folder once per app version, because the native side reads
 * files from a folder and the APK's assets are none. The package lists its files in {@link #INDEX}
 * (written by the build), so nothing has to walk the asset tree at run time. The copy goes to a
 * staging folder that replaces the old one only when complete, and the folder names the version it
 * holds last: an interrupted copy is made again on the next start.
 */
public final class AssetInstaller {
    /** Where the packaged files come from: the APK's assets on the device, a folder in tests. */
    public interface Source {
        InputStream open(String name) throws IOException;
    }

    /** The packaged list of asset files, one name a line, relative and with forward slashes. */
    public static final String INDEX = "zol-assets.index";
    /** Inside the installed folder: the version it holds. */
    static final String STAMP = ".installed-version";

    private AssetInstaller() {}

    /**
     * Makes {@code target} hold the assets of {@code version}. Returns the number of files copied
     * (0 when the folder already held this version), or -1 when the copy failed; the old folder is
     * then left as it was.
     */
    public static int install(Source source, File target, String version) {
        if (version.equals(installedVersion(target))) return 0;
        File staging = new File(target.getParentFile(), target.getName() + ".partial");
        try {
            deleteTree(staging);
            List<String> names = readIndex(source);
            for (String name : names) copy(source, name, new File(staging, name));
            writeText(new File(staging, STAMP), version);
            deleteTree(target);
            if (!staging.renameTo(target)) throw new IOException("cannot move " + staging + " to " + target);
            return names.size();
        } catch (IOException e) {
            System.err.println("[host] assets not installed: " + e.getMessage());
            try {
                deleteTree(staging);
            } catch (IOException ignored) {
                // The next start clears it.
            }
            return -1;
        }
    }

    /** The version the folder holds, or "" when it holds none (or an interrupted copy). */
    static String installedVersion(File target) {
        File stamp = new File(target, STAMP);
        if (!stamp.isFile()) return "";
        try (InputStream in = new FileInputStream(stamp)) {
            return new String(readAll(in), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return "";
        }
    }

    static List<String> readIndex(Source source) throws IOException {
        List<String> names = new ArrayList<>();
        try (BufferedReader in = new BufferedReader(new InputStreamReader(source.open(INDEX), StandardCharsets.UTF_8))) {
            for (String line = in.readLine(); line != null; line = in.readLine()) {
                if (line.isEmpty()) continue;
                if (!isSafeName(line)) throw new IOException(INDEX + ": \"" + line + "\" leaves the asset folder");
                names.add(line);
            }
        }
        if (names.isEmpty()) throw new IOException(INDEX + " lists no files");
        return names;
    }

    /** Relative, forward slashes, no empty, "." or ".." part. */
    static boolean isSafeName(String name) {
        if (name.startsWith("/") || name.indexOf('\\') >= 0) return false;
        for (String part : name.split("/", -1)) {
            if (part.isEmpty() || part.equals(".") || part.equals("..")) return false;
        }
        return true;
    }

    private static void copy(Source source, String name, File to) throws IOException {
        File parent = to.getParentFile();
        if (!parent.isDirectory() && !parent.mkdirs()) throw new IOException("cannot make " + parent);
        try (InputStream in = source.open(name); OutputStream out = new FileOutputStream(to)) {
            byte[] buffer = new byte[64 * 1024];
            for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) out.write(buffer, 0, n);
        }
    }

    private static void writeText(File file, String text) throws IOException {
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.getBytes(StandardCharsets.UTF_8));
        }
    }

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        for (int n = in.read(buffer); n >= 0; n = in.read(buffer)) out.write(buffer, 0, n);
        return out.toByteArray();
    }

    static void deleteTree(File file) throws IOException {
        File[] children = file.isDirectory() ? file.listFiles() : null;
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        if (file.exists() && !file.delete()) throw new IOException("cannot delete " + file);
    }
}

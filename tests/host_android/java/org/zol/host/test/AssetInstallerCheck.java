package org.zol.host.test;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileNotFoundException;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import org.zol.host.AssetInstaller;

/**
 * The asset installer on a desktop JVM, with a folder standing in for the APK's assets: what it
 * copies, when it copies again, and that a failed copy leaves the installed folder as it was.
 * Exits 0 when every check holds.
 */
public final class AssetInstallerCheck {
    private static final Checks CHECKS = new Checks();

    private static void check(boolean ok, String what) {
        CHECKS.check(ok, what);
    }

    /** A folder read the way the activity reads the APK's assets. */
    private static AssetInstaller.Source folder(File root) {
        return name -> new FileInputStream(new File(root, name));
    }

    private static void write(File file, String text) throws IOException {
        file.getParentFile().mkdirs();
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.getBytes(StandardCharsets.UTF_8));
        }
    }

    private static String read(File file) throws IOException {
        return file.isFile() ? new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8) : "<missing>";
    }

    private static File packaged(File root, String index, String... files) throws IOException {
        for (int i = 0; i + 1 < files.length; i += 2) write(new File(root, files[i]), files[i + 1]);
        write(new File(root, AssetInstaller.INDEX), index);
        return root;
    }

    private static void install(File work) throws IOException {
        File apk = packaged(new File(work, "apk"), "data/preLoad.json\nsound/hit.ogg\ntop.txt\n",
                "data/preLoad.json", "{}", "sound/hit.ogg", "hit", "top.txt", "top", "unlisted.txt", "not copied");
        File target = new File(work, "files/assets");
        // A folder left by a copy that crashed is cleared, not taken for the new one.
        write(new File(work, "files/assets.partial/stale.txt"), "stale");

        check(AssetInstaller.install(folder(apk), target, "1/100") == 3, "the first start copies the three listed files");
        check(read(new File(target, "data/preLoad.json")).equals("{}") && read(new File(target, "sound/hit.ogg")).equals("hit")
                && read(new File(target, "top.txt")).equals("top"), "the copies hold what was packaged");
        check(!new File(target, "unlisted.txt").exists(), "a file the index does not list is not copied");
        check(!new File(work, "files/assets.partial").exists(), "no staging folder is left");

        write(new File(target, "top.txt"), "changed by hand");
        check(AssetInstaller.install(folder(apk), target, "1/100") == 0, "the same version copies nothing");
        check(read(new File(target, "top.txt")).equals("changed by hand"), "the installed files were not touched");

        write(new File(apk, "top.txt"), "top v2");
        check(AssetInstaller.install(folder(apk), target, "2/200") == 3, "a new version copies again");
        check(read(new File(target, "top.txt")).equals("top v2"), "the new version's file is installed");

        // Failed copies: the installed version stays whole and in place.
        String[][] broken = {
            {"data/preLoad.json\nmissing.txt\n", "a listed file that is not packaged"},
            {"../outside.txt\n", "a name leaving the folder"},
            {"/etc/passwd\n", "an absolute name"},
            {"data//preLoad.json\n", "an empty part"},
            {"data\\preLoad.json\n", "a backslash"},
            {"./top.txt\n", "a dot part"},
            {"\n\n", "an index listing nothing"},
        };
        for (String[] c : broken) {
            write(new File(apk, AssetInstaller.INDEX), c[0]);
            check(AssetInstaller.install(folder(apk), target, "3/300") == -1, c[1] + ": the copy fails");
            check(read(new File(target, "top.txt")).equals("top v2") && read(new File(target, "data/preLoad.json")).equals("{}"),
                    c[1] + ": the installed files stay");
            check(!new File(work, "files/assets.partial").exists(), c[1] + ": no staging folder is left");
            check(AssetInstaller.install(folder(apk), target, "2/200") == 0, c[1] + ": the installed version is still known");
        }

        AssetInstaller.Source noIndex = name -> {
            throw new FileNotFoundException(name);
        };
        check(AssetInstaller.install(noIndex, new File(work, "files/other"), "1/1") == -1, "no index: the copy fails");
        check(!new File(work, "files/other").exists(), "no index: nothing is made");

        // A folder that holds files but no finished copy (an older app, a copy cut off) is replaced.
        File old = new File(work, "files/old");
        write(new File(old, "top.txt"), "old");
        write(new File(apk, AssetInstaller.INDEX), "top.txt\n");
        check(AssetInstaller.install(folder(apk), old, "1/100") == 1, "a folder without a finished copy is copied again");
        check(read(new File(old, "top.txt")).equals("top v2"), "and holds the packaged file");
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        file.delete();
    }

    public static void main(String[] args) throws Exception {
        File work = Files.createTempDirectory("zol-assets").toFile();
        try {
            install(work);
        } finally {
            deleteTree(work);
        }
        CHECKS.finish();
    }
}

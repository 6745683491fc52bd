#!/usr/bin/env python3
"""The project check finds each kind of broken reference: a copy of host/android, one change a case."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_android_project as check  # noqa: E402

REPO = os.environ.get("ZOL_SOURCE_DIR") or os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))

# (file under host/android, text, replacement, expected fragment of a problem line)
CASES = [
    ("settings.gradle", "include ':app'", "include ':game'", "module 'game' has no build.gradle"),
    ("app/build.gradle", "path '../../../CMakeLists.txt'", "path '../../CMakeLists.txt'", "is not the repository's CMakeLists.txt"),
    ("app/build.gradle", "targets 'zol_android'", "targets 'zol_android_glue'", "is no shared library"),
    ("app/build.gradle", "abiFilters 'arm64-v8a', 'armeabi-v7a'", "abiFilters 'arm64-v8a'", "abiFilters are"),
    ("app/build.gradle", "'../java/install'", "'../java/installer'", "Java source folder '../java/installer'"),
    ("app/build.gradle", "'../java/install'", "'../java/install', '../java/standin'", "stand-in activity is in the app"),
    ("app/build.gradle", "file('../../..')", "file('../..')", "repoRoot is not"),
    ("app/build.gradle", "'zol-assets.index'", "'assets.index'", "asset index"),
    ("app/proguard-rules.pro", "org.zol.host.NativeApp", "org.zol.host.NativeSide", "keeps org.zol.host.NativeSide"),
    ("app/src/main/AndroidManifest.xml", "\".GameActivity\"", "\".MainActivity\"", "activity org.zol.host.MainActivity has no source"),
    ("app/src/main/AndroidManifest.xml", "sensorLandscape", "portrait", "not landscape"),
    ("src/JniBridge.cpp", "\"org/zol/host/OrvanBridge\"", "\"org/zol/game/OrvanBridge\"", "class org/zol/game/OrvanBridge"),
]


class CheckAndroidProjectTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="zol-android-project")
        shutil.copytree(os.path.join(REPO, "host", "android"), os.path.join(self.root, "host", "android"),
                        ignore=shutil.ignore_patterns("build", ".gradle"))
        shutil.copy(os.path.join(REPO, "CMakeLists.txt"), self.root)

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_the_repository_has_no_problems(self):
        self.assertEqual(check.problems(REPO), [])

    def test_each_broken_reference_is_found(self):
        self.assertEqual(check.problems(self.root), [])
        for name, text, replacement, expected in CASES:
            with self.subTest(name=name, replacement=replacement):
                path = os.path.join(self.root, "host", "android", name)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                self.assertIn(text, original)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(original.replace(text, replacement))
                try:
                    found = check.problems(self.root)
                    self.assertTrue(any(expected in line for line in found), found)
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)

    def test_a_missing_module_file_is_found(self):
        os.remove(os.path.join(self.root, "host", "android", "app", "build.gradle"))
        self.assertTrue(any("app/build.gradle: missing" in line for line in check.problems(self.root)))


if __name__ == "__main__":
    unittest.main()

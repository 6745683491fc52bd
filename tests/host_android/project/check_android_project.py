#!/usr/bin/env python3
"""The Android app's Gradle and manifest files refer to what the repository holds.

No Android SDK runs here, so this reads the files instead: the module Gradle includes, the CMake
file, target and ABIs of the native build, the Java source folders, the shrinker rules, the
manifest's activity, the classes the JNI glue looks up by name and the asset index name the
installer reads. Usage: check_android_project.py REPO_ROOT. Prints one line per problem; exit 1.
"""
import os
import re
import sys

ANDROID = os.path.join("host", "android")


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


def quoted(text, keyword):
    """The quoted arguments after each `keyword` (a Gradle call with or without parentheses)."""
    values = []
    for m in re.finditer(r"\b" + keyword + r"\b\s*(?:\(|\+=|=)?\s*\[?([^\n]*)", text):
        values += re.findall(r"'([^']*)'|\"([^\"]*)\"", m.group(1))
    return [a or b for a, b in values]


def problems(root):
    out = []
    android = os.path.join(root, ANDROID)

    def need(cond, where, what):
        if not cond:
            out.append(f"{where}: {what}")

    settings = read(os.path.join(android, "settings.gradle"))
    if settings is None:
        return [f"{ANDROID}/settings.gradle: missing"]
    modules = [m.lstrip(":") for m in quoted(settings, "include")]
    need(modules, "settings.gradle", "includes no module")
    for module in modules:
        need(os.path.isfile(os.path.join(android, module, "build.gradle")), "settings.gradle",
             f"module '{module}' has no build.gradle")

    app_dir = os.path.join(android, "app")
    app = read(os.path.join(app_dir, "build.gradle"))
    if app is None:
        return out + [f"{ANDROID}/app/build.gradle: missing"]

    cmake = quoted(app, "path")
    need(len(cmake) == 1, "app/build.gradle", "externalNativeBuild names no single CMake path")
    for path in cmake:
        full = os.path.normpath(os.path.join(app_dir, path))
        need(full == os.path.join(os.path.normpath(root), "CMakeLists.txt") and os.path.isfile(full),
             "app/build.gradle", f"CMake path '{path}' is not the repository's CMakeLists.txt")

    repo = re.search(r"repoRoot\s*=\s*file\('([^']*)'\)", app)
    need(repo and os.path.normpath(os.path.join(app_dir, repo.group(1))) == os.path.normpath(root),
         "app/build.gradle", "repoRoot is not the repository's root")

    glue = read(os.path.join(android, "CMakeLists.txt")) or ""
    for target in quoted(app, "targets"):
        need(re.search(r"add_library\(" + re.escape(target) + r"\s+SHARED", glue), "app/build.gradle",
             f"target '{target}' is no shared library of {ANDROID}/CMakeLists.txt")
    need(quoted(app, "targets"), "app/build.gradle", "the native build names no target")
    abis = quoted(app, "abiFilters")
    need(sorted(abis) == ["arm64-v8a", "armeabi-v7a"], "app/build.gradle", f"abiFilters are {abis}")

    java_dirs = [os.path.join(app_dir, "src", "main", "java")]
    for d in quoted(app, r"java\.srcDirs"):
        java_dirs.append(os.path.normpath(os.path.join(app_dir, d)))
        need(os.path.isdir(java_dirs[-1]), "app/build.gradle", f"Java source folder '{d}' does not exist")
    need("standin" not in " ".join(java_dirs), "app/build.gradle", "the JVM tests' stand-in activity is in the app")

    def java_class(name):
        rel = name.replace(".", os.sep) + ".java"
        return any(os.path.isfile(os.path.join(d, rel)) for d in java_dirs)

    # The SDK's own rules file is not the repository's.
    for rules in quoted(re.sub(r"getDefaultProguardFile\([^)]*\)", "", app), "proguardFiles"):
        need(os.path.isfile(os.path.join(app_dir, rules)), "app/build.gradle", f"shrinker rules '{rules}' missing")
        for kept in re.findall(r"-keep class (\S+)", read(os.path.join(app_dir, rules)) or ""):
            need(java_class(kept), rules, f"keeps {kept}, which the app does not have")

    manifest = read(os.path.join(app_dir, "src", "main", "AndroidManifest.xml"))
    need(manifest is not None, "app", "no src/main/AndroidManifest.xml")
    namespace = re.search(r"\bnamespace\s+'([^']+)'", app)
    need(namespace, "app/build.gradle", "no namespace")
    if manifest and namespace:
        activities = re.findall(r"<activity\b[^>]*android:name=\"([^\"]+)\"", manifest)
        need(activities, "AndroidManifest.xml", "declares no activity")
        for name in activities:
            full = namespace.group(1) + name if name.startswith(".") else name
            need(java_class(full), "AndroidManifest.xml", f"activity {full} has no source")
        need("screenOrientation=\"sensorLandscape\"" in manifest or "screenOrientation=\"landscape\"" in manifest,
             "AndroidManifest.xml", "the activity is not landscape")

    bridge = read(os.path.join(android, "src", "JniBridge.cpp")) or ""
    classes = re.findall(r"#define ZOL_JNI_\w+_CLASS \"([^\"]+)\"", bridge)
    need(len(classes) == 3, "JniBridge.cpp", "the three JNI class names were not found")
    for jni in classes:
        need(java_class(jni.replace("/", ".")), "JniBridge.cpp", f"class {jni} is not among the app's sources")

    installer = read(os.path.join(android, "java", "install", "org", "zol", "host", "AssetInstaller.java")) or ""
    index = re.search(r"INDEX\s*=\s*\"([^\"]+)\"", installer)
    need(index and f"'{index.group(1)}'" in app, "app/build.gradle",
         "the asset index it writes is not the one AssetInstaller reads")
    return out


def main():
    if len(sys.argv) != 2:
        print("usage: check_android_project.py REPO_ROOT")
        return 2
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    print(f"{len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

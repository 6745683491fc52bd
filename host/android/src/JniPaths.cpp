// Where the engine finds the game's files on the device: the activity unpacks the APK's assets into
// a folder of its own and names it here, with the folder the game may write to.
#include "JniPaths.h"

#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>

#include "JniStrings.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace zolhost {

namespace {

// An absolute path, read from Java; empty when it is none.
std::string absolutePath(JNIEnv* env, jstring folder, const char* what) {
    std::string path;
    if (!utf8FromJava(env, folder, path)) return "";
    if (!engine::FileUtils::isAbsolutePath(path)) {
        engine::log("host: %s \"%s\" is not an absolute path; ignored", what, path.c_str());
        return "";
    }
    return path;
}

// The unpacked assets must already be there: a missing folder would only show later, file by file.
jboolean JNICALL setAssetRoot(JNIEnv* env, jclass, jstring folder) {
    const std::string path = absolutePath(env, folder, "asset folder");
    if (path.empty()) return JNI_FALSE;
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        engine::log("host: asset folder \"%s\" does not exist; ignored", path.c_str());
        return JNI_FALSE;
    }
    engine::FileUtils::getInstance()->setAssetRoot(path);
    return JNI_TRUE;
}

// The engine makes the writable folder on first use.
jboolean JNICALL setWritablePath(JNIEnv* env, jclass, jstring folder) {
    const std::string path = absolutePath(env, folder, "writable folder");
    if (path.empty()) return JNI_FALSE;
    engine::FileUtils::getInstance()->setWritablePath(path);
    return JNI_TRUE;
}

}  // namespace

bool registerPathNatives(JNIEnv* env, jclass nativeAppClass) {
    char sig[] = "(Ljava/lang/String;)Z";
    JNINativeMethod methods[] = {
        {const_cast<char*>("setAssetRoot"), sig, reinterpret_cast<void*>(setAssetRoot)},
        {const_cast<char*>("setWritablePath"), sig, reinterpret_cast<void*>(setWritablePath)},
    };
    if (env->RegisterNatives(nativeAppClass, methods, jint(std::size(methods))) == JNI_OK) return true;
    env->ExceptionClear();
    return false;
}

}  // namespace zolhost

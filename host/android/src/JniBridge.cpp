// The library's JNI entry points: JNI_OnLoad, the native reply methods of the bridge class and the
// lifecycle and folder natives of the native-side class.
#include <jni.h>

#include <memory>

#include "AndroidLogSink.h"
#include "JniHost.h"
#include "JniLifecycle.h"
#include "JniPaths.h"
#include "JniStrings.h"
#include "app/HostReplies.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"

// The host app's classes, in JNI's slash form. The app may build with its own package.
#ifndef ZOL_JNI_BRIDGE_CLASS
#define ZOL_JNI_BRIDGE_CLASS "org/zol/host/OrvanBridge"
#endif
#ifndef ZOL_JNI_ACTIVITY_CLASS
#define ZOL_JNI_ACTIVITY_CLASS "org/zol/host/GameActivity"
#endif
#ifndef ZOL_JNI_NATIVE_APP_CLASS
#define ZOL_JNI_NATIVE_APP_CLASS "org/zol/host/NativeApp"
#endif

namespace {

using engine::HostBridge;

// Takes the string's characters, hands a copy over to the main thread, and gives them back.
void forward(JNIEnv* env, jstring text, const char* channel) {
    std::string copy;
    if (!zolhost::utf8FromJava(env, text, copy)) return;  // out of memory: the reply is lost, the host goes on
    HostBridge::instance().postReply(channel, std::move(copy));
}

// Each bridge method answers on the game's channel of the same name.
void JNICALL returnInfo(JNIEnv* env, jclass, jstring text) { forward(env, text, zol::hostreply::RETURN_INFO); }
void JNICALL quitInfo(JNIEnv* env, jclass, jstring text) { forward(env, text, zol::hostreply::QUIT_INFO); }
void JNICALL soundInfo(JNIEnv* env, jclass, jstring text) { forward(env, text, zol::hostreply::SOUND_INFO); }

jclass globalClass(JNIEnv* env, const char* name) {
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return global;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    zolhost::AndroidLogSink::install();
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;

    if (jclass bridge = globalClass(env, ZOL_JNI_BRIDGE_CLASS)) {
        char sig[] = "(Ljava/lang/String;)V";
        JNINativeMethod methods[] = {
            {const_cast<char*>(zol::hostreply::RETURN_INFO), sig, reinterpret_cast<void*>(returnInfo)},
            {const_cast<char*>(zol::hostreply::QUIT_INFO), sig, reinterpret_cast<void*>(quitInfo)},
            {const_cast<char*>(zol::hostreply::SOUND_INFO), sig, reinterpret_cast<void*>(soundInfo)},
        };
        if (env->RegisterNatives(bridge, methods, 3) != JNI_OK) {
            env->ExceptionClear();
            engine::log("host: cannot register the native methods of %s", ZOL_JNI_BRIDGE_CLASS);
        }
        env->DeleteGlobalRef(bridge);
    } else {
        engine::log("host: no class %s; replies will not arrive", ZOL_JNI_BRIDGE_CLASS);
    }

    if (jclass nativeApp = globalClass(env, ZOL_JNI_NATIVE_APP_CLASS)) {
        if (!zolhost::registerLifecycleNatives(env, nativeApp))
            engine::log("host: cannot register the lifecycle natives of %s", ZOL_JNI_NATIVE_APP_CLASS);
        if (!zolhost::registerPathNatives(env, nativeApp))
            engine::log("host: cannot register the folder natives of %s", ZOL_JNI_NATIVE_APP_CLASS);
        env->DeleteGlobalRef(nativeApp);
    } else {
        engine::log("host: no class %s; the game will not run", ZOL_JNI_NATIVE_APP_CLASS);
    }

    jclass activity = globalClass(env, ZOL_JNI_ACTIVITY_CLASS);
    if (!activity) engine::log("host: no class %s; requests do nothing", ZOL_JNI_ACTIVITY_CLASS);
    HostBridge::instance().setHost(std::make_unique<zolhost::JniHost>(vm, activity));
    return JNI_VERSION_1_6;
}

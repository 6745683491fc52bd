// The library's JNI entry points: JNI_OnLoad and the native reply methods of the bridge class.
#include <jni.h>

#include <memory>

#include "AndroidLogSink.h"
#include "JniHost.h"
#include "ModifiedUtf8.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"

// The host app's classes, in JNI's slash form. The app may build with its own package.
#ifndef ZOL_JNI_BRIDGE_CLASS
#define ZOL_JNI_BRIDGE_CLASS "org/zol/host/OrvanBridge"
#endif
#ifndef ZOL_JNI_ACTIVITY_CLASS
#define ZOL_JNI_ACTIVITY_CLASS "org/zol/host/GameActivity"
#endif

namespace {

using engine::HostBridge;

// Takes the string's characters, hands a copy over to the main thread, and gives them back.
void forward(JNIEnv* env, jstring text, HostBridge::Reply kind) {
    std::string copy;
    if (text) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        if (!chars) {
            env->ExceptionClear();  // out of memory: the reply is lost, the host goes on
            return;
        }
        copy = zolhost::ModifiedUtf8::toUtf8(chars);
        env->ReleaseStringUTFChars(text, chars);
    }
    HostBridge::instance().postReply(kind, std::move(copy));
}

void JNICALL returnInfo(JNIEnv* env, jclass, jstring text) { forward(env, text, HostBridge::Reply::RETURN_INFO); }
void JNICALL quitInfo(JNIEnv* env, jclass, jstring text) { forward(env, text, HostBridge::Reply::QUIT_INFO); }
void JNICALL soundInfo(JNIEnv* env, jclass, jstring text) { forward(env, text, HostBridge::Reply::SOUND_INFO); }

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
            {const_cast<char*>("ReturnInfo"), sig, reinterpret_cast<void*>(returnInfo)},
            {const_cast<char*>("QuitInfo"), sig, reinterpret_cast<void*>(quitInfo)},
            {const_cast<char*>("SoundInfo"), sig, reinterpret_cast<void*>(soundInfo)},
        };
        if (env->RegisterNatives(bridge, methods, 3) != JNI_OK) {
            env->ExceptionClear();
            engine::log("host: cannot register the native methods of %s", ZOL_JNI_BRIDGE_CLASS);
        }
        env->DeleteGlobalRef(bridge);
    } else {
        engine::log("host: no class %s; replies will not arrive", ZOL_JNI_BRIDGE_CLASS);
    }

    jclass activity = globalClass(env, ZOL_JNI_ACTIVITY_CLASS);
    if (!activity) engine::log("host: no class %s; requests do nothing", ZOL_JNI_ACTIVITY_CLASS);
    HostBridge::instance().setHost(std::make_unique<zolhost::JniHost>(vm, activity));
    return JNI_VERSION_1_6;
}

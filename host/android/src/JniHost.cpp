/*
 * Runs argument-free static void methods of the activity class from whichever native thread calls.
 * environment finds or makes the thread's JNIEnv; callStaticVoidMethod then looks the method up,
 * calls it and undoes an attachment it made.
 */
#include "JniHost.h"

#include "engine/Log.h"

namespace zolhost {

JNIEnv* JniHost::environment(JavaVM* vm, bool& attached) {
    attached = false;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) return nullptr;
    void* raw = nullptr;
    if (vm->AttachCurrentThread(&raw, nullptr) != JNI_OK) return nullptr;
    attached = true;
    return static_cast<JNIEnv*>(raw);
}

bool JniHost::callStaticVoidMethod(const std::string& name, const std::string& signature) {
    if (!_activity) return false;
    bool attached = false;
    JNIEnv* env = environment(_vm, attached);
    if (!env) return false;
    bool called = false;
    jmethodID method = env->GetStaticMethodID(_activity, name.c_str(), signature.c_str());
    // A pending exception has to be cleared before most other JNI calls, so each failure path does
    // that first.
    if (!method || env->ExceptionCheck()) {
        // NoSuchMethodError: a host without this method simply does not take the request.
        env->ExceptionClear();
    } else if (signature.size() >= 3 && signature.compare(signature.size() - 2, 2, ")V") == 0 &&
               signature.compare(0, 2, "()") == 0) {
        // Only "()V" gets here: "(I)V" fails the prefix test and "()I" the suffix test.
        env->CallStaticVoidMethod(_activity, method);
        if (env->ExceptionCheck()) {
            engine::log("host: %s threw", name.c_str());
            env->ExceptionClear();
        }
        // A method that threw still counts as called.
        called = true;
    } else {
        engine::log("host: %s%s takes arguments or returns a value; not called", name.c_str(), signature.c_str());
    }
    // A thread that was attached before this call, such as one of Java's own, must stay so.
    if (attached) _vm->DetachCurrentThread();
    return called;
}

}  // namespace zolhost

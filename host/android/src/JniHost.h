#pragma once

#include <jni.h>

#include <string>

#include "engine/HostBridge.h"

namespace zolhost {

// Calls static void methods of the host activity through JNI. The class is looked up once, when the
// library loads, with the class loader of the app (later lookups from native threads would only see
// the system's classes).
class JniHost : public engine::HostBridge::Host {
public:
    JniHost(JavaVM* vm, jclass activityClass) : _vm(vm), _activity(activityClass) {}

    bool callStaticVoidMethod(const std::string& name, const std::string& signature) override;

    // The JNIEnv of the calling thread, attaching it when needed; `attached` says whether to detach.
    static JNIEnv* environment(JavaVM* vm, bool& attached);

private:
    JavaVM* _vm;
    jclass _activity;  // global reference, or null when the class was not found
};

}  // namespace zolhost

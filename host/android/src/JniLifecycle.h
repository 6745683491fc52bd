#pragma once

#include <jni.h>

namespace zolhost {

// Registers the lifecycle natives of the app's native-side class (onSurfaceCreated, onSurfaceChanged,
// onDrawFrame, onPause, onResume), which drive the library's application through
// engine::AppLifecycle. False, with the exception cleared, when the class lacks one of them.
bool registerLifecycleNatives(JNIEnv* env, jclass nativeApp);

}  // namespace zolhost

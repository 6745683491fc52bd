#pragma once

#include <jni.h>

namespace zolhost {

// Registers the folder natives of the app's native-side class: setAssetRoot(String) and
// setWritablePath(String), which the activity calls before the first surface because the APK's
// assets are no folder the engine can read. False, with the exception cleared, when one is missing.
bool registerPathNatives(JNIEnv* env, jclass nativeApp);

}  // namespace zolhost

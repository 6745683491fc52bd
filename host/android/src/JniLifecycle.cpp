// The platform's lifecycle, as the activity and its GL view report it, into the application seam.
// Every call comes on the GL thread, which is the engine's main thread.
#include "JniLifecycle.h"

#include <iterator>
#include <memory>

#include "GameApplication.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/SceneRenderer.h"

namespace zolhost {

namespace {

struct NativeApp {
    std::unique_ptr<engine::Application> app = createApplication();
    engine::AppLifecycle lifecycle{*app};
    engine::FrameClock clock;
};

// Made on the first call, on the GL thread.
NativeApp& nativeApp() {
    static NativeApp native;
    return native;
}

jboolean JNICALL onSurfaceCreated(JNIEnv*, jclass, jint width, jint height) {
    auto* director = engine::Director::getInstance();
    // The renderer's buffers belong to the first context; a context made again after a loss needs
    // the GL objects of the engine made again too, which the engine does not do yet.
    if (!director->getFrameRenderer()) director->setFrameRenderer(std::make_unique<engine::SceneRenderer>());
    return nativeApp().lifecycle.surfaceReady(int(width), int(height)) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL onSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    nativeApp().lifecycle.surfaceResized(int(width), int(height));
}

// False once the game has ended: the activity finishes.
jboolean JNICALL onDrawFrame(JNIEnv*, jclass) {
    NativeApp& native = nativeApp();
    native.lifecycle.frame(native.clock.tick(engine::FrameClock::Clock::now()));
    return native.lifecycle.isEnded() ? JNI_FALSE : JNI_TRUE;
}

void JNICALL onPause(JNIEnv*, jclass) { nativeApp().lifecycle.pause(); }

void JNICALL onResume(JNIEnv*, jclass) {
    NativeApp& native = nativeApp();
    // The time spent away is not a frame step.
    native.clock.restart();
    native.lifecycle.resume();
}

}  // namespace

bool registerLifecycleNatives(JNIEnv* env, jclass nativeAppClass) {
    char sizeSig[] = "(II)Z";
    char changedSig[] = "(II)V";
    char drawSig[] = "()Z";
    char voidSig[] = "()V";
    JNINativeMethod methods[] = {
        {const_cast<char*>("onSurfaceCreated"), sizeSig, reinterpret_cast<void*>(onSurfaceCreated)},
        {const_cast<char*>("onSurfaceChanged"), changedSig, reinterpret_cast<void*>(onSurfaceChanged)},
        {const_cast<char*>("onDrawFrame"), drawSig, reinterpret_cast<void*>(onDrawFrame)},
        {const_cast<char*>("onPause"), voidSig, reinterpret_cast<void*>(onPause)},
        {const_cast<char*>("onResume"), voidSig, reinterpret_cast<void*>(onResume)},
    };
    if (env->RegisterNatives(nativeAppClass, methods, jint(std::size(methods))) == JNI_OK) return true;
    env->ExceptionClear();
    return false;
}

}  // namespace zolhost

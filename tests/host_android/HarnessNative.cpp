// The native half of the JVM harness: the Java main thread plays the engine's main thread (the GL
// thread), draining the queue as the director does each frame, while Java threads call the bridge's
// native methods. The library's application is a stand-in that writes down what reaches it.
#include <jni.h>

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GameApplication.h"
#include "app/HostReplies.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/MainThreadQueue.h"

namespace {

using engine::HostBridge;

// The game's reply channels, in the order the sender threads cycle through them.
const char* const CHANNELS[] = {zol::hostreply::RETURN_INFO, zol::hostreply::QUIT_INFO, zol::hostreply::SOUND_INFO};

struct Received {
    int channel;
    std::string text;
    bool onMain;
};

std::string g_lifecycle;  // what reached the application, on the main thread

std::string frameSize() {
    const engine::Size& size = engine::Director::getInstance()->getFrameSize();
    return std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
}

class RecordingApplication : public engine::Application {
public:
    bool launch() override {
        g_lifecycle += "launch " + frameSize() + ";";
        return true;
    }
    void frameResized() override { g_lifecycle += "resized " + frameSize() + ";"; }
    void enterBackground() override {
        g_lifecycle += "background;";
        engine::Director::getInstance()->stopAnimation();
    }
    void enterForeground() override {
        g_lifecycle += "foreground;";
        engine::Director::getInstance()->startAnimation();
    }
};

std::thread::id g_main;
std::vector<Received> g_received;  // touched only on the main thread, by the handlers
std::mutex g_failureMutex;
std::string g_failures;

void failure(const std::string& what) {
    std::lock_guard<std::mutex> lock(g_failureMutex);
    g_failures += what + "\n";
}

std::string utf8(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

std::unique_ptr<engine::Application> zolhost::createApplication() { return std::make_unique<RecordingApplication>(); }

extern "C" {

JNIEXPORT void JNICALL Java_org_zol_host_test_BridgeHarness_begin(JNIEnv*, jclass) {
    g_main = std::this_thread::get_id();
    for (int channel = 0; channel < 3; ++channel)
        HostBridge::instance().setReplyHandler(CHANNELS[channel], [channel](const std::string& text) {
            g_received.push_back({channel, text, std::this_thread::get_id() == g_main});
        });
}

JNIEXPORT jint JNICALL Java_org_zol_host_test_BridgeHarness_drain(JNIEnv*, jclass) {
    if (std::this_thread::get_id() != g_main) failure("drain called off the main thread");
    engine::MainThreadQueue::instance().drain();
    return jint(g_received.size());
}

JNIEXPORT jboolean JNICALL Java_org_zol_host_test_BridgeHarness_requestHost(JNIEnv* env, jclass, jstring name,
                                                                             jstring signature) {
    bool called = HostBridge::instance().callHostMethod(utf8(env, name), utf8(env, signature));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        failure("an exception was left pending by the request " + utf8(env, name));
    }
    return called ? JNI_TRUE : JNI_FALSE;
}

// The replies of the sender threads ("t<i>:<j>", kind j % 3), then the extras the harness names.
JNIEXPORT jstring JNICALL Java_org_zol_host_test_BridgeHarness_verify(JNIEnv* env, jclass, jint threads,
                                                                      jint perThread, jstring unicode) {
    std::vector<int> next(size_t(threads), 0);
    size_t senderReplies = 0;
    bool sawUnicode = false, sawQuit = false;
    const std::string expectedUnicode = utf8(env, unicode) == "" ? "" : "caf\xC3\xA9 \xF0\x9F\x98\x80";
    for (const auto& r : g_received) {
        if (!r.onMain) failure("reply \"" + r.text + "\" was handled off the main thread");
        int t = -1, j = -1;
        char colon = 0;
        std::istringstream in(r.text.size() > 1 && r.text[0] == 't' ? r.text.substr(1) : "");
        if (in >> t >> colon >> j && colon == ':' && in.eof() && t >= 0 && t < threads) {
            ++senderReplies;
            if (j != next[size_t(t)]) failure("thread " + std::to_string(t) + ": got " + std::to_string(j) +
                                              ", expected " + std::to_string(next[size_t(t)]));
            next[size_t(t)] = j + 1;
            if (r.channel != j % 3) failure("reply " + r.text + " reached the wrong handler");
        } else if (r.channel == 2 && r.text == expectedUnicode) {
            sawUnicode = true;
        } else if (r.channel == 1 && r.text == "1") {
            sawQuit = true;
        } else {
            failure("unexpected reply \"" + r.text + "\"");
        }
    }
    if (senderReplies != size_t(threads) * size_t(perThread))
        failure("got " + std::to_string(senderReplies) + " sender replies, expected " +
                std::to_string(threads * perThread));
    if (!sawUnicode) failure("the non-ASCII reply did not arrive as standard UTF-8");
    if (!sawQuit) failure("the quit answer did not arrive");
    std::lock_guard<std::mutex> lock(g_failureMutex);
    return env->NewStringUTF(g_failures.c_str());
}

// What reached the application so far and the frames the director ran.
JNIEXPORT jstring JNICALL Java_org_zol_host_test_BridgeHarness_lifecycle(JNIEnv* env, jclass) {
    if (std::this_thread::get_id() != g_main) failure("the lifecycle was read off the main thread");
    const std::string text =
        g_lifecycle + "frames " + std::to_string(engine::Director::getInstance()->getTotalFrames());
    return env->NewStringUTF(text.c_str());
}

// The engine's folders and files, as the folder natives left them: bytes, because standard UTF-8
// beyond the basic plane is not what NewStringUTF takes.
jbyteArray bytes(JNIEnv* env, const std::string& text) {
    jbyteArray array = env->NewByteArray(jsize(text.size()));
    if (array) env->SetByteArrayRegion(array, 0, jsize(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    return array;
}

JNIEXPORT jbyteArray JNICALL Java_org_zol_host_test_BridgeHarness_assetRootBytes(JNIEnv* env, jclass) {
    return bytes(env, engine::FileUtils::getInstance()->getAssetRoot());
}

JNIEXPORT jbyteArray JNICALL Java_org_zol_host_test_BridgeHarness_writablePathBytes(JNIEnv* env, jclass) {
    return bytes(env, engine::FileUtils::getInstance()->getWritablePath());
}

JNIEXPORT jbyteArray JNICALL Java_org_zol_host_test_BridgeHarness_assetBytes(JNIEnv* env, jclass, jstring name) {
    return bytes(env, engine::FileUtils::getInstance()->getStringFromFile(utf8(env, name)));
}

}  // extern "C"

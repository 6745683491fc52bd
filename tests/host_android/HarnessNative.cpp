// The native half of the JVM harness: the Java main thread plays the engine's main thread, draining
// the queue as the director does each frame, while Java threads call the bridge's native methods.
#include <jni.h>

#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/HostBridge.h"
#include "engine/MainThreadQueue.h"

namespace {

using engine::HostBridge;

struct Received {
    HostBridge::Reply kind;
    std::string text;
    bool onMain;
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

extern "C" {

JNIEXPORT void JNICALL Java_org_zol_host_test_BridgeHarness_begin(JNIEnv*, jclass) {
    g_main = std::this_thread::get_id();
    for (auto kind : {HostBridge::Reply::RETURN_INFO, HostBridge::Reply::QUIT_INFO, HostBridge::Reply::SOUND_INFO})
        HostBridge::instance().setReplyHandler(kind, [kind](const std::string& text) {
            g_received.push_back({kind, text, std::this_thread::get_id() == g_main});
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
            if (int(r.kind) != j % 3) failure("reply " + r.text + " reached the wrong handler");
        } else if (r.kind == HostBridge::Reply::SOUND_INFO && r.text == expectedUnicode) {
            sawUnicode = true;
        } else if (r.kind == HostBridge::Reply::QUIT_INFO && r.text == "1") {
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

}  // extern "C"

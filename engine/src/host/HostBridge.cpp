#include "engine/HostBridge.h"

#include "engine/MainThreadQueue.h"

namespace engine {

HostBridge& HostBridge::instance() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::setReplyHandler(Reply kind, Handler handler) {
    const auto index = static_cast<size_t>(kind);
    if (index < REPLY_KINDS) _handlers[index] = std::move(handler);
}

void HostBridge::postReply(Reply kind, std::string text) {
    // Handlers are looked up at delivery, on the main thread, so they need no lock.
    MainThreadQueue::instance().post([kind, text = std::move(text)] { instance().deliver(kind, text); });
}

void HostBridge::deliver(Reply kind, const std::string& text) {
    const auto index = static_cast<size_t>(kind);
    if (index >= REPLY_KINDS || !_handlers[index]) return;
    // A copy, so a handler may replace itself.
    Handler handler = _handlers[index];
    handler(text);
}

bool HostBridge::callHostMethod(const std::string& name, const std::string& signature) {
    return _host && _host->callStaticVoidMethod(name, signature);
}

void HostBridge::setHost(std::unique_ptr<Host> host) { _host = std::move(host); }

}  // namespace engine

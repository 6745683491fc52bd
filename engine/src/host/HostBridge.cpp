#include "engine/HostBridge.h"

#include "engine/MainThreadQueue.h"

namespace engine {

HostBridge& HostBridge::instance() {
    static HostBridge bridge;
    return bridge;
}

void HostBridge::setReplyHandler(const std::string& channel, Handler handler) {
    if (handler) {
        _handlers[channel] = std::move(handler);
    } else {
        _handlers.erase(channel);
    }
}

void HostBridge::postReply(std::string channel, std::string text) {
    // Handlers are looked up at delivery, on the main thread, so they need no lock.
    MainThreadQueue::instance().post([channel = std::move(channel), text = std::move(text)] {
        instance().deliver(channel, text);
    });
}

void HostBridge::deliver(const std::string& channel, const std::string& text) {
    auto it = _handlers.find(channel);
    if (it == _handlers.end()) return;
    // A copy, so a handler may replace itself.
    Handler handler = it->second;
    handler(text);
}

bool HostBridge::callHostMethod(const std::string& name, const std::string& signature) {
    return _host && _host->callStaticVoidMethod(name, signature);
}

void HostBridge::setHost(std::unique_ptr<Host> host) { _host = std::move(host); }

}  // namespace engine

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

// Plain calls between the game and its host (the app's activity on a phone, the desktop program
// here). Requests go out by method name; replies come back later, on whatever thread the host
// uses, and are handed to the main thread through MainThreadQueue, so a reply handler runs between
// frames like every other piece of game code. Replies travel on channels named by the game; the
// bridge knows no channel of its own, and a reply on a channel nobody handles is dropped.
class HostBridge {
public:
    using Handler = std::function<void(const std::string& text)>;

    // What carries requests to the host. Implemented by the JNI glue and the desktop program.
    class Host {
    public:
        virtual ~Host() = default;
        // Calls a static void method of the host by name and signature ("quitGame", "()V").
        // False, doing nothing, when the host has no such method.
        virtual bool callStaticVoidMethod(const std::string& name, const std::string& signature) = 0;
    };

    static HostBridge& instance();

    // Main thread only. Replaces the handler of a channel; an empty handler closes the channel.
    void setReplyHandler(const std::string& channel, Handler handler);

    // Any thread: the text is copied and delivered to the channel's handler on the main thread at
    // the next drain of MainThreadQueue, in the order posted. A reply with no handler then is dropped.
    void postReply(std::string channel, std::string text);

    // False when no host is installed or the host has no such method.
    bool callHostMethod(const std::string& name, const std::string& signature);

    // Installs the host; null removes it. Set once at start-up, before requests are made.
    void setHost(std::unique_ptr<Host> host);
    Host* getHost() const { return _host.get(); }

private:
    HostBridge() = default;
    void deliver(const std::string& channel, const std::string& text);

    std::map<std::string, Handler, std::less<>> _handlers;
    std::unique_ptr<Host> _host;
};

}  // namespace engine

#include "engine/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kDefaultTag = "engine";
constexpr size_t kMaxTag = 32;

void writeToStderr(std::string_view tag, std::string_view message) {
    std::string line;
    line.reserve(tag.size() + message.size() + 4);
    line.append("[").append(tag).append("] ").append(message).append("\n");
    // One write per line, so lines from two threads do not interleave.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The installed sink is shared so a line in flight keeps its sink alive while another thread
// replaces it, and so the sink runs outside the lock (it may log itself).
struct SinkSlot {
    std::mutex mutex;
    std::shared_ptr<const LogSink> sink;
};

SinkSlot& slot() {
    static SinkSlot* s = new SinkSlot();  // never destroyed: lines may come from static destructors
    return *s;
}

std::shared_ptr<const LogSink> currentSink() {
    SinkSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.sink;
}

bool isTagChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
           c == '_' || c == '.' || c == ':' || c == '-';
}

// Length of the format's leading tag (without its ": "), or 0 when it has none.
size_t tagLength(std::string_view format) {
    const size_t end = format.find(": ");
    if (end == 0 || end == std::string_view::npos || end > kMaxTag) return 0;
    for (size_t i = 0; i < end; ++i)
        if (!isTagChar(format[i])) return 0;
    return format[0] == ' ' ? 0 : end;
}

__attribute__((format(printf, 1, 0))) std::string formatLine(const char* format, va_list args) {
    char small[512];
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::string text;
    if (needed < 0) {
        text = format;  // a broken conversion still says where it came from
    } else if (static_cast<size_t>(needed) < sizeof small) {
        text.assign(small, static_cast<size_t>(needed));
    } else {
        text.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<size_t>(needed));
    }
    va_end(again);
    return text;
}

}  // namespace

void log(const char* format, ...) {
    const size_t tagged = tagLength(format);
    va_list args;
    va_start(args, format);
    const std::string text = formatLine(format, args);
    va_end(args);
    // The tag holds no conversion, so it comes out of the formatting as it went in.
    const std::string_view tag = tagged ? std::string_view(format, tagged) : kDefaultTag;
    const std::string_view message =
        std::string_view(text).substr(std::min(text.size(), tagged ? tagged + 2 : 0));
    if (auto sink = currentSink())
        (*sink)(tag, message);
    else
        writeToStderr(tag, message);
}

LogSink setLogSink(LogSink sink) {
    auto next = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    SinkSlot& s = slot();
    std::shared_ptr<const LogSink> previous;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        previous = std::exchange(s.sink, std::move(next));
    }
    return previous ? *previous : LogSink();
}

}  // namespace engine

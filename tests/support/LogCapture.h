#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace test_support {

// Collects every engine log line while it lives, instead of letting them reach stderr, and puts the
// previous sink back afterwards.
class LogCapture {
public:
    struct Line {
        std::string tag;
        std::string message;
    };

    LogCapture() {
        _previous = engine::setLogSink([this](std::string_view tag, std::string_view message) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back({std::string(tag), std::string(message)});
        });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }
    size_t count() const { return lines().size(); }
    void clear() {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.clear();
    }
    // Every line as "[tag] message", one per row, for failure messages.
    std::string text() const {
        std::string out;
        for (const Line& line : lines()) out += "[" + line.tag + "] " + line.message + "\n";
        return out;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Line> _lines;
    engine::LogSink _previous;
};

}  // namespace test_support

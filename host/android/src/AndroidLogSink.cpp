/*
 * Passes engine log lines to the Android log under cleaned tags.
 */
#include "AndroidLogSink.h"

#include "engine/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace zolhost {

std::string AndroidLogSink::tagFor(std::string_view engineTag) {
    std::string tag = "zol.";
    for (char c : engineTag) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '_' || c == '-';
        // Works byte by byte: "net http" becomes "zol.net_http", and a two-byte UTF-8 letter
        // becomes two underscores.
        tag += keep ? c : '_';
    }
    return tag;
}

void AndroidLogSink::install() {
#ifdef __ANDROID__
    engine::setLogSink([](std::string_view tag, std::string_view message) {
        // A string_view need not end in a null, which the C call relies on, hence the copy.
        __android_log_write(ANDROID_LOG_WARN, tagFor(tag).c_str(), std::string(message).c_str());
    });
#endif
}

}  // namespace zolhost

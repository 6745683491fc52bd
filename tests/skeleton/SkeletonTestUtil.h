#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "skel/SkeletonData.h"
#include "skel/SkeletonJson.h"

namespace skeltest {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string fixture(const std::string& name) { return readFile(std::string(SKEL_TEST_DATA) + "/" + name); }

// Skeleton data without an atlas: attachments load without images.
inline std::unique_ptr<skel::SkeletonData> load(std::string_view json, float scale = 1.f) {
    skel::SkeletonJson reader;
    reader.setScale(scale);
    return reader.readSkeletonData(json);
}

// Lines the engine log wrote while fn ran.
template <typename Fn>
int logLines(Fn&& fn) {
    testing::internal::CaptureStderr();
    fn();
    const std::string err = testing::internal::GetCapturedStderr();
    int lines = 0;
    for (size_t at = err.find("[engine] "); at != std::string::npos; at = err.find("[engine] ", at + 1))
        ++lines;
    return lines;
}

}  // namespace skeltest

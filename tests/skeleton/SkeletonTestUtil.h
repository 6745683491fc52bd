#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "LogCapture.h"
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
    test_support::LogCapture capture;
    fn();
    return static_cast<int>(capture.count());
}

}  // namespace skeltest

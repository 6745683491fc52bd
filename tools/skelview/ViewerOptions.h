#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"

namespace skelview {

struct ViewerOptions {
    std::string input;      // NAME.zol or NAME.json
    std::string atlas;      // loose files: the atlas, when not NAME.atlas beside the JSON
    std::string sheet;      // contact sheet file
    std::string outDir;     // folder for single frames
    std::string animation;  // empty: all (sheet) or the first (frames)
    std::string skin;
    int frames = 8;
    float fps = 0.f;  // 0: frames spread over each animation's duration
    float scale = 1.f;
    int cellWidth = 0, cellHeight = 0;  // 0: fitted
    int margin = 8;
    engine::Color4F background{0.125f, 0.125f, 0.125f, 1.f};
    bool list = false;
    bool events = false;
    bool help = false;

    // False with a reason for arguments that make no sense.
    static bool parse(const std::vector<std::string>& args, ViewerOptions& out, std::string& error);
    static const char* usage();
};

}  // namespace skelview

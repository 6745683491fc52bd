#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ScopedAssetRoot.h"
#include "TempDir.h"
#include "ZipWriter.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"

namespace zol::test {

inline std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG of w x h pixels of one colour, as bytes.
inline std::vector<uint8_t> pngBytes(const TempDir& dir, int w, int h, uint8_t red) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = red;
        rgba[i + 1] = 40;
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    const std::string path = dir.file("made.png");
    engine::Image::savePNG(path, w, h, rgba.data());
    return readBytes(path);
}

// A sprite sheet list (format 2) with one frame per name, each 8 x 8, side by side.
inline std::string plistText(const std::vector<std::string>& frames) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)";
    int x = 0;
    for (const std::string& name : frames) {
        text += "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
                ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                "<key>sourceSize</key><string>{8,8}</string></dict>";
        x += 8;
    }
    text += "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    return text;
}

// Makes a zip entry's directory claim more bytes than its data holds (both headers), so a reader
// that trusts the size gets a short read.
inline bool inflateStatedSize(const std::string& zipPath, const std::string& entry, uint32_t extra) {
    std::vector<uint8_t> bytes = readBytes(zipPath);
    auto u16 = [&](size_t at) { return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    int patched = 0;
    for (size_t i = 0; i + 46 < bytes.size(); ++i) {
        const uint32_t sig = u32(i);
        if (sig == 0x04034b50) {  // local header: name at 30, uncompressed size at 22
            const uint32_t nameLen = u16(i + 26);
            if (i + 30 + nameLen <= bytes.size() &&
                std::string(bytes.begin() + long(i) + 30, bytes.begin() + long(i + 30 + nameLen)) == entry) {
                put32(i + 22, u32(i + 22) + extra);
                ++patched;
            }
        } else if (sig == 0x02014b50) {  // central header: name at 46, uncompressed size at 24
            const uint32_t nameLen = u16(i + 28);
            if (i + 46 + nameLen <= bytes.size() &&
                std::string(bytes.begin() + long(i) + 46, bytes.begin() + long(i + 46 + nameLen)) == entry) {
                put32(i + 24, u32(i + 24) + extra);
                ++patched;
            }
        }
    }
    writeBytes(zipPath, bytes);
    return patched == 2;
}

// Table texts by table name, without ".json".
using TableTexts = std::map<std::string, std::string>;

// The data folder as the content build lays it out: root/data/preLoad.json whose entry 0 lists
// every table, and root/data/data.zol holding them.
inline bool writeDataFolder(const std::filesystem::path& root, const TableTexts& tables) {
    const std::filesystem::path data = root / "data";
    std::filesystem::create_directories(data);
    std::vector<ZipEntry> entries;
    std::string listed;
    for (const auto& [name, text] : tables) {
        entries.push_back({name + ".json", textBytes(text)});
        listed += (listed.empty() ? "" : "|") + name;
    }
    writeBytes((data / "preLoad.json").string(),
               textBytes("[{\"id\":0,\"file\":\"" + listed + "\"}]"));
    return makeZip((data / "data.zol").string(), entries);
}

// Keeps the first `keep` bytes of a file: a copy cut off in transfer.
inline void truncateFile(const std::string& path, size_t keep) {
    std::vector<uint8_t> bytes = readBytes(path);
    bytes.resize(std::min(bytes.size(), keep));
    writeBytes(path, bytes);
}

// Points the file lookup at a temporary asset folder with one search path "data", and puts the
// earlier root and paths back afterwards.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "data");
        _assets.emplace(dir.path().string(), std::vector<std::string>{"data"});
    }

    std::string assetPath(const std::string& name) const { return (dir.path() / "data" / name).string(); }
    void writeAsset(const std::string& name, const std::string& text) const {
        writeBytes(assetPath(name), textBytes(text));
    }

    TempDir dir;

private:
    std::optional<test_support::ScopedAssetRoot> _assets;
};

}  // namespace zol::test

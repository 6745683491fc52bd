/*
 * Makes a unique temporary folder, points the process-wide FileUtils asset root at it, and on
 * destruction puts the earlier root back before deleting the folder, so objects that overlap must
 * end in reverse order of creation.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/FileUtils.h"

// A fresh folder that is the asset root while the object lives (the previous root comes back).
class AssetDir {
public:
    AssetDir() : _previous(engine::FileUtils::getInstance()->getAssetRoot()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "zol-render-XXXXXX").string();
        // mkdtemp fills in the X's inside the buffer itself, so pattern is the real path only
        // after success; otherwise _path stays empty, which ok() reports.
        if (mkdtemp(pattern.data())) _path = pattern;
        engine::FileUtils::getInstance()->setAssetRoot(_path.string());
    }
    ~AssetDir() {
        engine::FileUtils::getInstance()->setAssetRoot(_previous);
        // With an error_code, a failed removal is ignored rather than thrown out of the
        // destructor.
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    AssetDir(const AssetDir&) = delete;
    AssetDir& operator=(const AssetDir&) = delete;

    bool ok() const { return !_path.empty(); }
    std::string path(const std::string& name) const { return (_path / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = _path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    std::string _previous;
    std::filesystem::path _path;
};

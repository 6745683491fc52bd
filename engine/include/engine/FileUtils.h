#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Finds and reads the game's files. Names are looked up under the asset root (set by the host) in
// each search path in order, then in the root itself, and the first file found wins. Data names
// never leave their root: a name with a ".." part, or an absolute path outside the asset root and
// the writable folder, is refused (treated as missing) with a log line.
class FileUtils {
public:
    static FileUtils* getInstance();

    // The folder the search paths are relative to. Default: $ZOL_ASSET_DIR, else the current folder.
    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return _assetRoot; }

    // Relative folders under the asset root; refused entries (absolute, "..") are skipped.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The absolute path of the first match, or "" when missing or refused.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // Whole-file reads; empty when missing or refused.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // -1 when missing or refused.
    long getFileSize(const std::string& filename) const;

    // The folder for the game's own files, ending in "/", created on first use. Desktop:
    // $ZOL_WRITABLE_PATH, else $XDG_DATA_HOME/zol, else ~/.local/share/zol. A host may set it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Writes a file in the writable folder (name relative to it; refused names give false). The
    // file is written whole to a temporary name and renamed, so a crash leaves the old or the new.
    bool writeDataToWritableFile(const std::string& relativeName, const std::vector<uint8_t>& data) const;
    bool writeStringToWritableFile(const std::string& relativeName, const std::string& text) const;

    // A relative name that stays inside its root: not empty, not absolute, no ".." part.
    static bool isSafeRelativeName(const std::string& name);
    static bool isAbsolutePath(const std::string& path);

private:
    FileUtils();
    bool isInsideRoots(const std::string& absolutePath) const;

    std::string _assetRoot;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
};

}  // namespace engine

/*
 * Turns file names into full paths, reads files, and writes files into one writable folder.
 * Relative names are tried in each search path in order, then in the asset root; absolute ones
 * must lie in the asset root or the writable folder. Reads, size queries and existence checks go
 * through fullPathForFilename(), where an empty result means not found or refused. Writes take
 * relative names only and go through a temporary file.
 */
#include "engine/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string withTrailingSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool regularFileExists(const std::string& path) {
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Whether `path` (already normalised and absolute) lies in the folder `root`.
bool isUnder(const fs::path& path, const std::string& root) {
    if (root.empty()) return false;
    fs::path base = fs::path(root).lexically_normal();
    // Compares whole path parts, not characters: against root /data, /data/a.png gives a.png,
    // while /database/a.png gives ../database/a.png and is rejected.
    auto rel = path.lexically_relative(base);
    if (rel.empty()) return false;
    auto first = rel.begin();
    return first != rel.end() && *first != "..";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // The object is not destroyed at exit, so destructors of other statics can still use it.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() {
    std::string root = envOrEmpty("ZOL_ASSET_DIR");
    if (root.empty()) {
        std::error_code ec;
        root = fs::current_path(ec).string();
    }
    setAssetRoot(root);
}

void FileUtils::setAssetRoot(const std::string& root) {
    std::error_code ec;
    // The stored root is absolute, so a later change of the working directory does not move it. An
    // empty root means the current folder.
    fs::path absolute = fs::absolute(root.empty() ? fs::path(".") : fs::path(root), ec);
    _assetRoot = withTrailingSlash(absolute.lexically_normal().string());
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || isAbsolutePath(name) || name.find('\0') != std::string::npos) return false;
    // Tests whole parts: "a..b" passes, but "a/../b" is refused even though it would normalise to
    // "b".
    for (const auto& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& path : paths) addSearchPath(path);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // "" and "." name the asset root itself.
    if (!path.empty() && path != "." && !isSafeRelativeName(path)) {
        log("FileUtils: search path \"%s\" leaves the asset root; refused", path.c_str());
        return;
    }
    // "hd" and "hd/" become the same entry, so the duplicate test below catches both. The trailing
    // slash also lets lookups join the strings directly.
    std::string entry = (path.empty() || path == ".") ? std::string() : withTrailingSlash(path);
    for (const auto& existing : _searchPaths) {
        // An entry already in the list keeps its place, even when front is set.
        if (existing == entry) return;
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), entry);
    } else {
        _searchPaths.push_back(entry);
    }
}

bool FileUtils::isInsideRoots(const std::string& absolutePath) const {
    fs::path normal = fs::path(absolutePath).lexically_normal();
    return isUnder(normal, _assetRoot) || isUnder(normal, getWritablePath());
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (isAbsolutePath(filename)) {
        // The leading slash is dropped so the same name test can serve absolute paths; "/" alone
        // leaves an empty name and is refused.
        if (!isSafeRelativeName(filename.substr(1))) {
            log("FileUtils: \"%s\" leaves its root; refused", filename.c_str());
            return "";
        }
        if (!isInsideRoots(filename)) {
            log("FileUtils: \"%s\" is outside the asset and writable folders; refused", filename.c_str());
            return "";
        }
        return regularFileExists(filename) ? filename : "";
    }
    if (!isSafeRelativeName(filename)) {
        if (!filename.empty()) log("FileUtils: \"%s\" leaves its root; refused", filename.c_str());
        return "";
    }
    // The first hit wins. With root /game/ and search path hd/, "ui/a.png" is tried as
    // /game/hd/ui/a.png and then as /game/ui/a.png. The writable folder is not searched for
    // relative names; prefix getWritablePath() to read a written file back.
    for (const auto& searchPath : _searchPaths) {
        std::string candidate = _assetRoot + searchPath + filename;
        if (regularFileExists(candidate)) return candidate;
    }
    std::string candidate = _assetRoot + filename;
    return regularFileExists(candidate) ? candidate : "";
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    // An empty result stands for a missing file, a failed open or an empty file; isFileExist()
    // tells the first case apart.
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

long FileUtils::getFileSize(const std::string& filename) const {
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return -1;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    // -1 marks failure, because 0 is the valid size of an empty file.
    return ec ? -1 : static_cast<long>(size);
}

std::string FileUtils::getWritablePath() const {
    // Worked out on first use and then kept, so later changes to the environment have no effect
    // until setWritablePath("") clears the value.
    if (_writablePath.empty()) {
        std::string path = envOrEmpty("ZOL_WRITABLE_PATH");
        if (path.empty()) {
            std::string xdg = envOrEmpty("XDG_DATA_HOME");
            // A relative XDG_DATA_HOME is ignored, as the XDG rules ask, and HOME is used instead.
            if (!xdg.empty() && isAbsolutePath(xdg)) {
                path = withTrailingSlash(xdg) + "zol";
            } else {
                std::string home = envOrEmpty("HOME");
                path = (home.empty() ? std::string("/tmp") : home) + "/.local/share/zol";
            }
        }
        std::error_code ec;
        fs::path absolute = fs::absolute(path, ec).lexically_normal();
        _writablePath = withTrailingSlash(absolute.string());
    }
    std::error_code ec;
    // Runs on each call, so a folder deleted meanwhile comes back. A failure is not reported here;
    // it shows when a file in the folder cannot be opened.
    fs::create_directories(_writablePath, ec);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    if (path.empty()) {
        _writablePath.clear();
        return;
    }
    std::error_code ec;
    _writablePath = withTrailingSlash(fs::absolute(path, ec).lexically_normal().string());
}

bool FileUtils::writeDataToWritableFile(const std::string& relativeName, const std::vector<uint8_t>& data) const {
    // A std::string holds zero bytes too, and the writer uses its size, so binary data survives
    // the conversion.
    return writeStringToWritableFile(relativeName, std::string(data.begin(), data.end()));
}

bool FileUtils::writeStringToWritableFile(const std::string& relativeName, const std::string& text) const {
    if (!isSafeRelativeName(relativeName)) {
        log("FileUtils: \"%s\" leaves the writable folder; refused", relativeName.c_str());
        return false;
    }
    fs::path target = fs::path(getWritablePath()) / relativeName;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target, which keeps the rename within one folder. Until
    // the rename the old target stays untouched, so a failed write does not destroy it.
    fs::path temporary = target;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the file is renamed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine

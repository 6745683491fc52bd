#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PackageHandle;

// One file inside an open package, read front to back. It keeps the archive alive, so closing the
// package first is safe.
class PackageFile {
public:
    ~PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // Uncompressed size in bytes as the archive's directory states it.
    uint64_t size() const { return _size; }
    // Reads up to n bytes; returns how many were read: fewer at the end, 0 at the end or on an
    // error. The read that reaches the last byte verifies the checksum and gives 0 if it fails;
    // bytes that end before the stated size are an error too.
    size_t read(void* buffer, size_t n);
    // True once a read has failed; later reads give 0.
    bool failed() const { return _failed; }
    void close();

private:
    friend class PackageArchive;
    PackageFile(std::shared_ptr<PackageHandle> archive, void* file, uint64_t size, std::string name);

    std::shared_ptr<PackageHandle> _archive;
    void* _file = nullptr;
    size_t fail(const char* why);

    uint64_t _size = 0;
    uint64_t _position = 0;
    std::string _name;
    bool _failed = false;
};

// A read-only zip package. Entry names are relative paths with '/' separators; a name that could
// escape the package (absolute, "..", backslashes, drive letters) is never opened.
class PackageArchive {
public:
    // Largest entry readAll accepts, so a lying directory cannot make us allocate gigabytes.
    static constexpr uint64_t MAX_READ_ALL = 256u * 1024u * 1024u;

    // Null when the file is missing, truncated or not a consistent zip archive.
    static std::unique_ptr<PackageArchive> open(const std::string& path);
    // The same over bytes already in memory (an archive inside another container).
    static std::unique_ptr<PackageArchive> openFromData(std::vector<uint8_t> data);

    ~PackageArchive();
    PackageArchive(const PackageArchive&) = delete;
    PackageArchive& operator=(const PackageArchive&) = delete;

    // Null when the name is unsafe, missing, a directory or encrypted, or when its stated size is
    // more than its compressed bytes could hold (stored: exactly them; deflated: about 1032 times).
    std::unique_ptr<PackageFile> openFile(const std::string& name) const;
    // The whole entry, checksum verified; empty optional on any failure. Memory grows with the
    // bytes as they arrive, not with what the directory claims.
    std::optional<std::vector<uint8_t>> readAll(const std::string& name) const;
    bool contains(const std::string& name) const;
    void close();
    bool isOpen() const { return _archive != nullptr; }

    static bool isSafeEntryName(const std::string& name);

private:
    PackageArchive(std::shared_ptr<PackageHandle> archive, std::string label);

    std::shared_ptr<PackageHandle> _archive;
    std::string _label;
};

}  // namespace engine

#include "engine/PackageArchive.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"

namespace engine {

struct PackageHandle {
    zip_t* zip = nullptr;
    std::vector<uint8_t> data;  // backing bytes of an archive opened from memory

    ~PackageHandle() {
        if (zip) zip_discard(zip);
    }
};

namespace {

// Deflate expands at most about 1032:1; the slack covers the few bytes of an empty stream.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;
constexpr uint64_t DEFLATE_SLACK = 1024;
// readAll grows its buffer by this much as bytes arrive, never by what the directory claims.
constexpr size_t READ_CHUNK = 64 * 1024;
constexpr uint64_t FIRST_RESERVE = 4u * 1024u * 1024u;

// Why the stated size is more (or other) than the entry's compressed bytes can hold; null if it fits.
const char* implausibleSize(const zip_stat_t& stat) {
    if (!(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD)) return nullptr;
    if (stat.comp_method == ZIP_CM_STORE && stat.size != stat.comp_size)
        return "a stored size unlike its bytes";
    if (stat.comp_method == ZIP_CM_DEFLATE && stat.size > stat.comp_size * MAX_DEFLATE_RATIO + DEFLATE_SLACK)
        return "a size its compressed bytes cannot inflate to";
    return nullptr;
}

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

PackageFile::PackageFile(std::shared_ptr<PackageHandle> archive, void* file, uint64_t size, std::string name)
    : _archive(std::move(archive)), _file(file), _size(size), _name(std::move(name)) {}

PackageFile::~PackageFile() {
    close();
}

size_t PackageFile::read(void* buffer, size_t n) {
    if (!_file || _failed || n == 0) return 0;
    auto* file = static_cast<zip_file_t*>(_file);
    const zip_int64_t got = zip_fread(file, buffer, n);
    if (got < 0) return fail(zip_file_strerror(file));
    // A read comes back short only at the end of the bytes; before the stated end, that is a lie.
    if (static_cast<size_t>(got) < n && _position + static_cast<uint64_t>(got) < _size)
        return fail("shorter than its directory entry");
    _position += static_cast<uint64_t>(got);
    if (_position > _size) return fail("longer than its directory entry");
    if (_position == _size && got > 0) {
        // The checksum is verified only when the end is seen, so a read that lands exactly on the
        // last byte looks one byte further: a caller reading the whole entry at once is protected too.
        uint8_t probe = 0;
        const zip_int64_t extra = zip_fread(file, &probe, 1);
        if (extra < 0) return fail(zip_file_strerror(file));
        if (extra > 0) return fail("longer than its directory entry");
    }
    return static_cast<size_t>(got);
}

size_t PackageFile::fail(const char* why) {
    log("package entry '%s' is damaged: %s", _name.c_str(), why);
    _failed = true;
    return 0;
}

void PackageFile::close() {
    if (_file) zip_fclose(static_cast<zip_file_t*>(_file));
    _file = nullptr;
    _archive.reset();
}

PackageArchive::PackageArchive(std::shared_ptr<PackageHandle> archive, std::string label)
    : _archive(std::move(archive)), _label(std::move(label)) {}

PackageArchive::~PackageArchive() = default;

std::unique_ptr<PackageArchive> PackageArchive::open(const std::string& path) {
    // libzip takes an empty file for a new, empty archive; for a package it means a cut-off copy.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0) {
        log("cannot open package '%s': the file is empty", path.c_str());
        return nullptr;
    }
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        log("cannot open package '%s': %s", path.c_str(), zipErrorText(code).c_str());
        return nullptr;
    }
    auto handle = std::make_shared<PackageHandle>();
    handle->zip = zip;
    return std::unique_ptr<PackageArchive>(new PackageArchive(std::move(handle), path));
}

std::unique_ptr<PackageArchive> PackageArchive::openFromData(std::vector<uint8_t> data) {
    if (data.empty()) return nullptr;
    auto handle = std::make_shared<PackageHandle>();
    handle->data = std::move(data);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(handle->data.data(), handle->data.size(), 0, &error);
    if (source) {
        handle->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!handle->zip) zip_source_free(source);
    }
    if (!handle->zip) {
        log("cannot open package from memory: %s", zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);
    return std::unique_ptr<PackageArchive>(new PackageArchive(std::move(handle), "<memory>"));
}

bool PackageArchive::isSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find(':') != std::string::npos) return false;  // drive letters and stream names
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string_view part(name.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::unique_ptr<PackageFile> PackageArchive::openFile(const std::string& name) const {
    if (!_archive) return nullptr;
    if (!isSafeEntryName(name)) {
        log("refused package entry name '%s' in '%s'", name.c_str(), _label.c_str());
        return nullptr;
    }
    zip_t* zip = _archive->zip;
    const zip_int64_t index = zip_name_locate(zip, name.c_str(), 0);
    if (index < 0) return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &stat) != 0) return nullptr;
    if (!(stat.valid & ZIP_STAT_SIZE)) return nullptr;
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        log("package entry '%s' in '%s' is encrypted", name.c_str(), _label.c_str());
        return nullptr;
    }
    if (const char* why = implausibleSize(stat)) {
        log("package entry '%s' in '%s' states %s (%llu bytes from %llu)", name.c_str(), _label.c_str(), why,
            static_cast<unsigned long long>(stat.size), static_cast<unsigned long long>(stat.comp_size));
        return nullptr;
    }
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        log("cannot open package entry '%s' in '%s': %s", name.c_str(), _label.c_str(), zip_strerror(zip));
        return nullptr;
    }
    return std::unique_ptr<PackageFile>(new PackageFile(_archive, file, stat.size, name));
}

std::optional<std::vector<uint8_t>> PackageArchive::readAll(const std::string& name) const {
    auto file = openFile(name);
    if (!file) return std::nullopt;
    if (file->size() > MAX_READ_ALL) {
        log("package entry '%s' in '%s' is too large", name.c_str(), _label.c_str());
        return std::nullopt;
    }
    // The read that finds the end also checks the length and the checksum (an empty entry too).
    // Room is made as bytes arrive; only a first stretch is taken on the directory's word.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::min<uint64_t>(file->size(), FIRST_RESERVE)));
    for (;;) {
        const size_t filled = bytes.size();
        bytes.resize(filled + READ_CHUNK);
        const size_t got = file->read(bytes.data() + filled, READ_CHUNK);
        bytes.resize(filled + got);
        if (got == 0) break;
    }
    if (file->failed()) return std::nullopt;
    return bytes;
}

bool PackageArchive::contains(const std::string& name) const {
    return _archive && isSafeEntryName(name) && zip_name_locate(_archive->zip, name.c_str(), 0) >= 0;
}

void PackageArchive::close() {
    _archive.reset();
}

}  // namespace engine

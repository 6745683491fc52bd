#pragma once

#include <zip.h>

#include <cstdint>
#include <string>
#include <vector>

// Test fixtures: zip packages written with libzip itself.
struct ZipEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    bool deflate = true;
};

inline std::vector<uint8_t> textBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Writes a zip with libzip itself, so names our reader would refuse can be planted too.
inline bool makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) return false;
    for (const ZipEntry& entry : entries) {
        zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                 entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    return zip_close(zip) == 0;
}

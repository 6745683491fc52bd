#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: always 8-bit RGBA, rows top first, not premultiplied.
class Image {
public:
    // Largest side accepted (GL ES 2 devices give at least this much texture size).
    static constexpr int MAX_SIDE = 4096;

    // False (and one log line) for a missing, truncated or non-PNG input; the image stays empty.
    bool initWithFile(const std::string& path);
    bool initWithData(const uint8_t* data, size_t size);
    bool initWithRGBA(int width, int height, std::vector<uint8_t> pixels);

    // Writes a PNG; false on failure.
    bool saveToFile(const std::string& path, bool flipVertically = false) const;
    static bool savePNG(const std::string& path, int width, int height, const uint8_t* rgba,
                        bool flipVertically = false);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _pixels.empty(); }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    const uint8_t* pixelAt(int x, int y) const { return _pixels.data() + (size_t(y) * _width + x) * 4; }

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine

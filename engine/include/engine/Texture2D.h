#pragma once

#include <cstdint>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Image;

// A GL texture. Pixels are not premultiplied; texture coordinate (0, 0) is the top-left of the
// picture as loaded from an image.
class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, A8 };

    // Autoreleased; null when the image is empty or GL refuses.
    static Texture2D* createWithImage(const Image& image);
    // data may be null (contents undefined until updated); A8 takes one byte a pixel.
    static Texture2D* createWithData(const void* data, PixelFormat format, int width, int height);
    ~Texture2D() override;

    // Replaces a sub-rectangle (x, y from the top-left) with tightly packed pixels of the format.
    void updateRegion(int x, int y, int width, int height, const void* data);
    // Linear (default) or nearest filtering.
    void setAntiAlias(bool linear);
    void setRepeat(bool repeat);

    uint32_t getName() const { return _name; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {float(_width), float(_height)}; }
    PixelFormat getPixelFormat() const { return _format; }

    // The number of live textures, for leak checks in tests.
    static int liveCount();

private:
    Texture2D() = default;
    bool init(const void* data, PixelFormat format, int width, int height);

    uint32_t _name = 0;
    int _width = 0, _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
};

}  // namespace engine

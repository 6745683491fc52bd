/*
 * Owns one GL texture object per instance: init creates and fills it, and the destructor deletes
 * it. The other methods bind the texture and change its pixels or sampling, leaving it bound
 * afterwards. GL calls act on the current context, so creation, changes and destruction all need
 * one.
 */
#include "engine/Texture2D.h"

#include <GLES2/gl2.h>

#include <atomic>

#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::atomic<int> g_liveTextures{0};

GLenum glFormat(Texture2D::PixelFormat format) {
    return format == Texture2D::PixelFormat::A8 ? GL_ALPHA : GL_RGBA;
}
}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
    if (image.empty()) return nullptr;
    return createWithData(image.pixels().data(), PixelFormat::RGBA8888, image.width(), image.height());
}

Texture2D* Texture2D::createWithData(const void* data, PixelFormat format, int width, int height) {
    auto* texture = new Texture2D();
    // Deleting after a failed init is fine at any stage, as the destructor releases GL state only
    // when a name was generated.
    if (!texture->init(data, format, width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool Texture2D::init(const void* data, PixelFormat format, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Texture2D: refusing a %dx%d texture", width, height);
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Without a current context the query leaves maxSize at 0, so that case is caught here as
    // well.
    if (maxSize <= 0 || width > maxSize || height > maxSize) {
        log("Texture2D: %dx%d exceeds the GL limit (%d) or no GL context", width, height, maxSize);
        return false;
    }
    glGenTextures(1, &_name);
    if (!_name) return false;
    // Counted only after a name exists, matching the destructor's condition, so the count stays
    // balanced.
    ++g_liveTextures;
    _width = width;
    _height = height;
    _format = format;
    glBindTexture(GL_TEXTURE_2D, _name);
    // Rows are tightly packed. An A8 image 5 pixels wide has 5 bytes a row, but the default
    // alignment of 4 would make GL step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Null data is allowed and reserves storage with undefined contents.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(glFormat(format)), width, height, 0, glFormat(format), GL_UNSIGNED_BYTE,
                 data);
    // The default minifying filter needs mipmaps; none are uploaded, so the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

Texture2D::~Texture2D() {
    if (_name) {
        glDeleteTextures(1, &_name);
        --g_liveTextures;
    }
}

void Texture2D::updateRegion(int x, int y, int width, int height, const void* data) {
    // A region that does not fit is ignored as a whole, not clipped.
    if (!_name || !data || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > _width ||
        y + height > _height)
        return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, glFormat(_format), GL_UNSIGNED_BYTE, data);
}

void Texture2D::setAntiAlias(bool linear) {
    glBindTexture(GL_TEXTURE_2D, _name);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setRepeat(bool repeat) {
    // ES 2 repeats only power-of-two textures.
    const bool pot = (_width & (_width - 1)) == 0 && (_height & (_height - 1)) == 0;
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 48 & 47 is 32, so a
    // side of 48 falls back to clamping.
    const GLint wrap = repeat && pot ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

int Texture2D::liveCount() { return g_liveTextures.load(); }

}  // namespace engine

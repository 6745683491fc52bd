/*
 * Draws nodes into an off-screen texture and shows the result as a node of its own. Initialisation
 * builds a framebuffer from a colour texture and a stencil buffer; drawing then happens between
 * begin and end, which push and pop that framebuffer on the active Renderer. A non-null _renderer
 * marks an open pass, and clearing, node drawing and teardown all check it. Pixels can be read
 * back inside or outside a pass.
 */
#include "engine/RenderTexture.h"

#include <GLES2/gl2.h>

#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        delete rt;
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("RenderTexture: refusing a %dx%d target", width, height);
        return false;
    }
    if (!Node::init()) return false;
    _texture = Texture2D::createWithData(nullptr, Texture2D::PixelFormat::RGBA8888, width, height);
    if (!_texture) return false;
    _width = width;
    _height = height;

    // The caller's binding is put back on both outcomes below. It cannot be assumed to be 0, since
    // a pass on another target may be open.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_fbo);
    glGenRenderbuffers(1, &_stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture->getName(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _stencil);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0, 0, 0, 0);
        // glClear obeys the stencil mask, and Renderer::applyStencil sets it to 0 while clip
        // layers are open; without this line the new stencil buffer could keep undefined bits.
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        log("RenderTexture: framebuffer %dx%d incomplete", width, height);
        return false;
    }

    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _sprite = Sprite::createWithTexture(_texture.get());
    // The projection in begin grows upwards from y = 0, so the bottom of the drawing lands in the
    // texture's first row; the flip turns it upright.
    _sprite->setFlippedY(true);
    _sprite->setPosition(float(width) * 0.5f, float(height) * 0.5f);
    return true;
}

RenderTexture::~RenderTexture() {
    // Closing the pass first flushes the queued draws and rebinds the outer target while the
    // framebuffer name is still valid.
    if (_renderer) end();
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_stencil) glDeleteRenderbuffers(1, &_stencil);
}

void RenderTexture::begin() {
    // Passes on one object do not nest: a second begin changes nothing, and the first end closes
    // the pass.
    if (_renderer) return;
    _renderer = Renderer::active();
    if (!_renderer) {
        log("RenderTexture: no renderer to draw with");
        return;
    }
    _renderer->pushTarget(_fbo, _width, _height,
                          Mat4::orthographic(0.f, float(_width), 0.f, float(_height), -1024.f, 1024.f));
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (_renderer) _renderer->clear(Color4F(r, g, b, a));
}

void RenderTexture::end() {
    if (!_renderer) return;
    _renderer->popTarget();
    _renderer = nullptr;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (_renderer) {
        _renderer->clear(Color4F(r, g, b, a));
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::renderNode(Node* node) {
    if (!node) return;
    if (!_renderer) {
        log("RenderTexture: renderNode outside begin/end");
        return;
    }
    node->visit(*_renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
}

std::vector<uint8_t> RenderTexture::readPixels() {
    if (!_fbo) return {};
    // Must come before the bind below: flush draws into whatever framebuffer is bound, so work
    // queued for another target would otherwise land in this texture.
    if (Renderer* renderer = _renderer ? _renderer : Renderer::active()) renderer->flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    std::vector<uint8_t> pixels = GLContext::readPixels(0, 0, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return pixels;
}

bool RenderTexture::newImage(Image& out) {
    std::vector<uint8_t> pixels = readPixels();
    return !pixels.empty() && out.initWithRGBA(_width, _height, std::move(pixels));
}

bool RenderTexture::saveToFile(const std::string& path) {
    std::vector<uint8_t> pixels = readPixels();
    return !pixels.empty() && Image::savePNG(path, _width, _height, pixels.data());
}

void RenderTexture::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    // The sprite is visited by hand, so this node's opacity and colour are copied to it before
    // each draw.
    _sprite->setOpacity(getDisplayedOpacity());
    _sprite->setColor(getDisplayedColor());
    _sprite->visit(renderer, transform, flags | FLAGS_TRANSFORM_DIRTY);
}

}  // namespace engine

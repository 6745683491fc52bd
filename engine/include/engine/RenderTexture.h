#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace engine {

class Image;
class Renderer;

// An off-screen target of its own size in pixels. Between begin() and end(), nodes visited into
// the active renderer (renderNode) draw into the texture, with their own blend functions (zero, one
// minus source alpha cuts holes). Drawing happens at end(), so the texture is ready right after.
// As GL stores it, the texture's first row is the bottom: a sprite made straight from it shows it
// upside down. The node itself draws getSprite(), which is flipped to show it upright.
class RenderTexture : public Node {
public:
    // Null (one log line) for a size of zero or below, or when GL refuses.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Clears the whole texture at once (outside begin/end).
    void clear(float r, float g, float b, float a);
    // Visits node (in this texture's pixel space) into the active renderer; call between begin and end.
    void renderNode(Node* node);

    Texture2D* getTexture() const { return _texture.get(); }
    Sprite* getSprite() const { return _sprite.get(); }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }

    // RGBA rows, top row first (the picture as shown upright); empty on failure.
    std::vector<uint8_t> readPixels();
    // A decoded copy of the contents, upright; false on failure.
    bool newImage(Image& out);
    bool saveToFile(const std::string& path);

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    RenderTexture() = default;

private:
    bool initWithSize(int width, int height);

    int _width = 0, _height = 0;
    uint32_t _fbo = 0, _stencil = 0;
    RefPtr<Texture2D> _texture;
    RefPtr<Sprite> _sprite;
    Renderer* _renderer = nullptr;  // between begin and end
};

}  // namespace engine

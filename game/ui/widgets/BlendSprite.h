#pragma once

#include <string>

#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace zol {

// A brightened copy of a sprite frame, drawn once into a render texture: the frame, then a sheet of
// the fill colour multiplied onto it and added (so (1, 1, 1, 0.3) doubles every opaque pixel and
// leaves transparent ones alone). It sits on the node's origin as a plain sprite of the frame would.
//
// Bad input: a frame that is not in the cache, or no GL for the render textures, gives null.
class BlendSprite : public engine::Node {
public:
    static BlendSprite* createWithContent(const std::string& frameName, float r, float g, float b, float a);
    ~BlendSprite() override;

    engine::Sprite* getFinalSprite() const { return final_; }

protected:
    BlendSprite() = default;
    bool initWithContent(const std::string& frameName, const engine::Color4F& fill);

private:
    engine::RefPtr<engine::Sprite> source_;
    engine::RefPtr<engine::RenderTexture> picture_;
    engine::RefPtr<engine::RenderTexture> fillSheet_;
    engine::RefPtr<engine::Sprite> fill_;
    engine::Sprite* final_ = nullptr;  // a child only
};

}  // namespace zol

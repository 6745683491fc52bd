#pragma once

#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"
#include "engine/Sprite.h"

namespace zol {

// The rotating ring under the hero and bosses, shared by every sprite: one ring image turned a little
// each frame and drawn into one texture that every ring shows. Needs a GL context; without one (or
// without the image "Battle/ring.png" in the frame cache) the texture is null and rings are left out.
class Shadow {
public:
    static constexpr float DEGREES_PER_SECOND = 100.f;

    // Created on first use: the ring image centred in a render texture of its size.
    static engine::RenderTexture* getShadow2Tex();
    // Once per frame (the game scene calls it): turns the ring and redraws it into the texture.
    static void updateShadow2Tex(float dt);
    static float getRotation() { return shadow2Rotate_; }
    // Lets go of the ring and its texture (before the GL context goes away).
    static void purge();

private:
    static void redraw();

    static engine::RefPtr<engine::Sprite> shadow2Sprite_;
    static engine::RefPtr<engine::RenderTexture> shadow2Tex_;
    static float shadow2Rotate_;
};

}  // namespace zol

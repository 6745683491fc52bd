/*
 * Draws a tile map into an offscreen framebuffer and hands back its pixels, together with the
 * number of draw calls it took. The map is visited first and the optional object marks after it;
 * both go through the caller's renderer, which is flushed once before anything is read back. The
 * caller owns the context and the renderer, and each picture changes the framebuffer size, the
 * projection and the draw statistics that they hold.
 */
#include "MapPreview.h"

#include <algorithm>

#include "engine/Color.h"
#include "engine/DrawNode.h"
#include "engine/GLContext.h"
#include "engine/Image.h"
#include "engine/Mat4.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"
#include "tmx/TMXTiledMap.h"

namespace zol::tools {

namespace {

constexpr float SECTION_WIDTH = 896.f;

void drawObjects(engine::DrawNode& marks, const tmx::TMXTiledMap& map) {
    const engine::Size size = map.getContentSize();
    // Borders start one section in and stop short of the right edge: a map 2688 wide gets lines at
    // 896 and 1792.
    for (float x = SECTION_WIDTH; x < size.width; x += SECTION_WIDTH)
        marks.drawSegment({x, 0.f}, {x, size.height}, 1.f, engine::Color4F(1, 1, 1, 0.6f));
    if (const auto* act = map.getObjectGroup("actArea"))
        for (const auto& o : act->objects)
            marks.drawRect({o.x, o.y}, {o.x + o.width, o.y + o.height}, engine::Color4F(1, 0.9f, 0, 1));
    if (const auto* spawns = map.getObjectGroup("spawnInfo")) {
        // Counts mob points alone. The hero's object does not advance it, so its place in the
        // group cannot shift the colours of the points after it.
        size_t mob = 0;
        for (const auto& o : spawns->objects) {
            if (o.name == "heroSpawn") {
                // The larger black dot goes first and the coloured one over it, which leaves a
                // dark rim 2 units wide. Mob and prop marks are built the same way.
                marks.drawDot({o.x, o.y}, 9.f, engine::Color4F(0, 0, 0, 1));
                marks.drawDot({o.x, o.y}, 7.f, engine::Color4F(0.1f, 0.9f, 0.2f, 1));
                continue;
            }
            float rgb[3];
            MapPreview::markerColor(mob++, rgb);
            marks.drawDot({o.x, o.y}, 7.f, engine::Color4F(0, 0, 0, 1));
            marks.drawDot({o.x, o.y}, 5.f, engine::Color4F(rgb[0], rgb[1], rgb[2], 1));
        }
    }
    if (const auto* items = map.getObjectGroup("item"))
        for (const auto& o : items->objects) {
            marks.drawSolidRect({o.x - 7, o.y - 7}, {o.x + 7, o.y + 7}, engine::Color4F(0, 0, 0, 1));
            marks.drawSolidRect({o.x - 5, o.y - 5}, {o.x + 5, o.y + 5}, engine::Color4F(0.2f, 0.5f, 1, 1));
        }
}

}  // namespace

bool MapPreview::Picture::save(const std::string& path) const {
    return engine::Image::savePNG(path, width, height, rgba.data());
}

// Writes three floats into the caller's array. The colours repeat every five points: index 7 gives
// 7 % 5 = 2, the red of a back point, and index 9 gives 4, the magenta one.
void MapPreview::markerColor(size_t index, float rgb[3]) {
    static constexpr float COLORS[5][3] = {
        {0.95f, 0.15f, 0.1f}, {1.f, 0.6f, 0.1f}, {0.95f, 0.15f, 0.1f}, {1.f, 0.6f, 0.1f}, {0.9f, 0.2f, 0.9f}};
    for (int i = 0; i < 3; ++i)
        rgb[i] = COLORS[index % 5][i];
}

std::optional<MapPreview::Picture> MapPreview::render(engine::GLContext& context, engine::Renderer& renderer,
                                                      const std::string& mapName, bool withObjects, View view) {
    engine::RefPtr<tmx::TMXTiledMap> map(tmx::TMXTiledMap::create(mapName));
    if (!map)
        return std::nullopt;
    engine::Size size = map->getContentSize();
    // A limit can shrink the picture but not enlarge it: a 2688 x 640 map with a 960 x 800 view
    // gives 960 x 640. Zero leaves that side at full size.
    if (view.maxWidth > 0) size.width = std::min(size.width, float(view.maxWidth));
    if (view.maxHeight > 0) size.height = std::min(size.height, float(view.maxHeight));
    Picture picture;
    picture.width = int(size.width);
    picture.height = int(size.height);
    // The size is tested before the resize, so an empty map does not touch the framebuffer.
    if (picture.width <= 0 || picture.height <= 0 || !context.resize(picture.width, picture.height))
        return std::nullopt;
    context.bindFramebuffer();
    // One map unit covers one pixel, with the origin at the bottom left. With a limited view this
    // is what makes the picture show the bottom-left corner at normal scale.
    renderer.setProjection(engine::Mat4::orthographic(0, size.width, 0, size.height, -1, 1));
    renderer.clear(engine::Color4F(CLEAR_RGB[0] / 255.f, CLEAR_RGB[1] / 255.f, CLEAR_RGB[2] / 255.f, 1));
    // The renderer is reused between pictures, so its count has to start again for drawCalls to
    // describe this one.
    renderer.resetStats();
    map->visit(renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    // Declared outside the block so that the node is still alive when the renderer is flushed.
    engine::RefPtr<engine::DrawNode> marks;
    if (withObjects) {
        marks = engine::DrawNode::create();
        drawObjects(*marks, *map);
        marks->visit(renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    }
    // Must come before the statistics and the pixels are read, so that both include what the
    // visits queued.
    renderer.flush();
    picture.drawCalls = renderer.stats().drawCalls;
    picture.rgba = engine::GLContext::readPixels(0, 0, picture.width, picture.height);
    return picture;
}

}  // namespace zol::tools

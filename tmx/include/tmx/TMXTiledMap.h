#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "tmx/TMXMapInfo.h"

namespace tmx {

// A map as a node: its content size is the map in pixels, origin bottom-left, and it draws its
// visible tile and image layers in file order, one batch per tileset texture per layer; an image
// layer with the editor's repeat flags fills the map along those axes, cut at its edges. Tile
// objects and other object shapes are data only (getObjectGroup), not drawn. Tileset textures are
// set to nearest filtering so a scaled map shows no seams.
class TMXTiledMap : public engine::Node {
public:
    // Reads the map and the tilesets and images it names through the engine's FileUtils; the name
    // is under the asset root. Autoreleased; null (one log line) when the map or an image fails.
    static TMXTiledMap* create(const std::string& tmxFile);

    bool initWithTMXFile(const std::string& tmxFile);

    const TMXMapInfo& getMapInfo() const { return *_info; }
    // In tiles.
    engine::Size getMapSize() const { return {float(_info->width), float(_info->height)}; }
    engine::Size getTileSize() const { return _info->tileSize; }
    const Properties& getProperties() const { return _info->properties; }
    engine::Value getProperty(const std::string& key) const;

    // The object group of that name (its objects in layer space, see TMXObjectInfo), or null.
    const TMXObjectGroupInfo* getObjectGroup(const std::string& groupName) const;
    const std::vector<TMXObjectGroupInfo>& getObjectGroups() const { return _info->objectGroups; }

    // Shows or hides a tile or image layer by name; false when there is none of that name.
    bool setLayerVisible(const std::string& layerName, bool visible);

    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;

protected:
    TMXTiledMap() = default;
    void onDisplayedColorChanged() override;

private:
    struct Batch {
        engine::RefPtr<engine::Texture2D> texture;
        std::vector<engine::V3F_C4B_T2F_Quad> quads;
    };
    struct DrawLayer {
        std::string name;
        bool visible = true;
        float opacity = 1.f;
        std::vector<Batch> batches;
    };

    bool buildTileLayer(const TMXLayerInfo& layer, DrawLayer& out);
    bool buildImageLayer(const TMXImageLayerInfo& layer, DrawLayer& out);
    // Tile textures are sampled nearest, image layers linear.
    engine::Texture2D* texture(const std::string& path, bool tiles);
    void refreshColors();

    std::unique_ptr<TMXMapInfo> _info;
    std::vector<DrawLayer> _layers;
};

}  // namespace tmx

#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "tmx/TMXMapInfo.h"

namespace tmx {

class TMXTileImages;

// A map as a node: its content size is the map in pixels, origin bottom-left, and it draws its
// visible tile, image and object layers in file order, one batch per tileset texture per tile layer.
// Tile layers take the colour of their tint (and their groups'), tilesets their transparent colour;
// animated tiles play as the node updates; tile objects draw at their place, sized and flipped, in
// their group's draw order (other object shapes are data only, see getObjectGroup). An image layer
// with the editor's repeat flags fills the map along those axes, cut at its edges.
// Tile geometry is kept only for the non-empty cells of the chunks last drawn, so memory follows the
// view, not the map. A gid no tileset holds is left empty, with one log line for the whole map.
class TMXTiledMap : public engine::Node {
public:
    // Cells per side of the square pieces tile layers build their geometry in.
    static constexpr int CHUNK_TILES = 32;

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

    // Shows or hides a tile, image or object layer by name; false when there is none of that name.
    bool setLayerVisible(const std::string& layerName, bool visible);

    // The quads the node holds now (built tile chunks, image layers, tile objects).
    size_t getQuadCount() const;

    // Off by default. When on, each run of adjacent tile layers is drawn once per chunk into a
    // texture of its own, and each chunk in view then draws as one quad: far fewer and larger
    // triangles, which is what a software rasteriser needs, and a chunk with no transparent pixel
    // draws without blending. The picture stays the same as drawn tile by tile (the textures are
    // sampled nearest, texel for map pixel); runs whose tiles reach out of their cells, have a
    // layer offset, or chunks showing animated tiles, still draw tile by tile. Needs the renderer
    // drawing the map to be the active one.
    void setBakesChunks(bool bake);
    bool bakesChunks() const { return _bakeChunks; }
    // Chunk textures held now.
    size_t getBakedChunkCount() const { return _baked.size(); }

    // Plays animated tiles (scheduled by itself when the map has any).
    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;

protected:
    TMXTiledMap();
    ~TMXTiledMap() override;
    void onDisplayedColorChanged() override;

private:
    struct Batch {
        engine::RefPtr<engine::Texture2D> texture;
        std::vector<engine::V3F_C4B_T2F_Quad> quads;
    };
    struct Chunk {
        std::vector<Batch> batches;  // by texture, in order of first use
        bool animated = false;
    };
    struct DrawLayer {
        std::string name;
        TMXDrawLayer source;
        bool visible = true;
        engine::Color4B color;       // of every vertex: the node's colour and opacity, the layer's and its tint
        std::vector<Batch> batches;  // image layers and tile objects
        std::map<int, Chunk> chunks;  // tile layers: by chunk index, row-major from the top
        bool animated = false;        // tile objects showing animated tiles
    };

    // Loads what the tiles need; counts tiles that name no tile. False when an image fails.
    bool prepareTileLayer(const TMXLayerInfo& layer);
    bool prepareObjects(const TMXObjectGroupInfo& group);
    bool buildImageLayer(const TMXImageLayerInfo& layer, DrawLayer& out);
    void buildObjects(DrawLayer& out);
    Chunk buildChunk(const TMXLayerInfo& layer, const engine::Color4B& color, int chunkX, int chunkY) const;
    void drawTileLayer(DrawLayer& layer, const engine::Rect& view, engine::Renderer& renderer,
                       const engine::Mat4& transform);
    // The chunks of a layer's cells that may show in view; false when none does.
    struct ChunkRange {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1, across = 0;
    };
    bool chunksInView(const TMXLayerInfo& info, const engine::Rect& view, ChunkRange& out) const;
    // Layers [first, end) when they form a run that can be baked: visible tile layers (hidden ones
    // skipped) with no offset, on a map whose tiles fit their cells. Returns end, or first when the
    // run cannot be baked.
    size_t bakeableRunEnd(size_t first) const;
    void drawBakedRun(size_t first, size_t end, const engine::Rect& view, engine::Renderer& renderer,
                      const engine::Mat4& transform);
    bool bakeChunk(size_t first, size_t end, int chunk, const ChunkRange& range, engine::Renderer& renderer);
    engine::Rect chunkRect(const TMXLayerInfo& info, int chunkX, int chunkY) const;
    Chunk& layerChunk(DrawLayer& layer, int chunk, int across);
    void noteMissingTile(uint32_t gid, const std::string& where);
    void refreshColors();

    std::unique_ptr<TMXMapInfo> _info;
    std::unique_ptr<TMXTileImages> _images;
    std::vector<DrawLayer> _layers;
    struct BakedChunk {
        engine::RefPtr<engine::RenderTexture> target;
        engine::Rect rect;    // in the node
        bool opaque = false;  // every pixel fully covered
    };
    bool _bakeChunks = false;
    std::map<std::pair<size_t, int>, BakedChunk> _baked;  // by first layer of the run, chunk index
    size_t _missingTiles = 0;
    std::string _firstMissing;
};

}  // namespace tmx

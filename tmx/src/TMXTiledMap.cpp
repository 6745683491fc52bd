/*
 * Loads a map and draws its layers in file order. Loading prepares every picture, so later
 * geometry building reads no file; object and image layers keep whole batches, while tile layers
 * are cut into chunks built when they come into view and dropped when they leave it. Neighbouring
 * tile layers may be drawn once per chunk into a texture that is reused until colours or
 * visibility change. Positions are y-up in the node, whereas rows and layer offsets count
 * downwards, hence the many subtractions from the map's height.
 */
#include "tmx/TMXTiledMap.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "TMXTileImages.h"
#include "TMXTileQuad.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tmx/TMXMapParser.h"

namespace tmx {

using engine::V3F_C4B_T2F_Quad;
using engine::Vec2;

namespace {

// A 32x32 tile at (64, 32) in a 256x128 sheet gives u 0.25 to 0.375 and v 0.25 to 0.5. The rect
// already starts at the top-left, so v needs no turning over.
TMXTexCoords texCoords(const TMXTileImages::Source& source) {
    const float w = float(source.texture->getPixelsWide()), h = float(source.texture->getPixelsHigh());
    return {source.rect.getMinX() / w, source.rect.getMinY() / h, source.rect.getMaxX() / w,
            source.rect.getMaxY() / h};
}

void paint(V3F_C4B_T2F_Quad& quad, const engine::Color4B& color) {
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
}

// Quads by texture in order of first use, as a tile layer batches them.
template <typename Batch>
std::vector<V3F_C4B_T2F_Quad>& batchFor(std::vector<Batch>& batches, engine::Texture2D* texture) {
    // A linear search keeps the batches in order of first use. The reference returned is good only
    // until another batch is added to the vector, so callers push their quad at once.
    for (auto& batch : batches)
        if (batch.texture.get() == texture) return batch.quads;
    batches.push_back({texture, {}});
    return batches.back().quads;
}

}  // namespace

TMXTiledMap::TMXTiledMap() = default;
// Defined here, where TMXTileImages.h is included, because destroying _images needs the complete
// type.
TMXTiledMap::~TMXTiledMap() = default;

// The map comes back autoreleased, so a caller that keeps it must retain it. On failure release()
// gives up the reference that new created, and the result is null.
TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

// The order matters: pictures are prepared first, then the layer colours worked out, and only then
// are object quads built, because they copy their layer's colour. Tile chunks wait for the first
// draw. One unreadable image fails the whole load, while a gid without a tile only leaves a gap.
bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    // A missing file is reported as nullopt, which the parser can tell from a file that is there
    // but empty.
    auto read = [](const std::string& name) -> std::optional<std::string> {
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(name)) return std::nullopt;
        return files->getStringFromFile(name);
    };
    _info = TMXMapParser::parseFile(tmxFile, read);
    if (!_info) return false;
    setContentSize(_info->getMapPixelSize());
    // TMXTileImages keeps a reference to this info, so _info must outlive _images and must not be
    // replaced while _images exists.
    _images = std::make_unique<TMXTileImages>(*_info);

    for (const auto& entry : _info->drawOrder) {
        DrawLayer layer;
        layer.source = entry;
        bool ok = true;
        switch (entry.kind) {
            case TMXDrawLayer::Kind::TILES:
                layer.name = _info->layers[entry.index].name;
                layer.visible = _info->layers[entry.index].visible;
                ok = prepareTileLayer(_info->layers[entry.index]);
                break;
            case TMXDrawLayer::Kind::IMAGE:
                ok = buildImageLayer(_info->imageLayers[entry.index], layer);
                break;
            case TMXDrawLayer::Kind::OBJECTS:
                layer.name = _info->objectGroups[entry.index].name;
                layer.visible = _info->objectGroups[entry.index].visible;
                ok = prepareObjects(_info->objectGroups[entry.index]);
                break;
        }
        // A failed load leaves no half-built map: _images goes before the _info it refers to, and
        // update() and refreshColors() then return early on the null pointers.
        if (!ok) {
            _layers.clear();
            _images.reset();
            _info.reset();
            return false;
        }
        _layers.push_back(std::move(layer));
    }
    if (_missingTiles > 0)
        engine::log("tmx: %s: %zu tile(s) name no tile of any tileset (first: %s); left empty", _info->path.c_str(),
                    _missingTiles, _firstMissing.c_str());
    // This also gives image layers their first colours, since buildImageLayer() leaves its quads
    // unpainted.
    refreshColors();
    for (auto& layer : _layers)
        if (layer.source.kind == TMXDrawLayer::Kind::OBJECTS) buildObjects(layer);
    // Without animated tiles no update is scheduled, so a still map costs nothing per frame.
    if (_images->hasAnimations()) scheduleUpdate();
    return true;
}

// Only the first missing tile is described, all are counted. The count is of places, not of
// distinct gids: one bad gid in ten cells counts ten. The mask takes the flip flags out of the
// logged number.
void TMXTiledMap::noteMissingTile(uint32_t gid, const std::string& where) {
    if (_missingTiles++ == 0) _firstMissing = "gid " + std::to_string(gid & GID_MASK) + " " + where;
}

bool TMXTiledMap::prepareTileLayer(const TMXLayerInfo& layer) {
    // One pass over every cell at load: the pictures used are loaded and the bad gids counted, so
    // building geometry later needs no file and no log.
    uint32_t lastGood = 0;
    for (int row = 0; row < layer.height; ++row)
        for (int col = 0; col < layer.width; ++col) {
            // Runs of the same good tile skip prepare(). A bad gid is not remembered, so each cell
            // holding it is counted.
            const uint32_t gid = layer.gidAt(col, row);
            if (gid == 0 || gid == lastGood) continue;
            switch (_images->prepare(gid)) {
                case TMXTileImages::Prepared::OK: lastGood = gid; break;
                case TMXTileImages::Prepared::FAILED: return false;
                case TMXTileImages::Prepared::NO_TILE:
                    noteMissingTile(gid, "in layer \"" + layer.name + "\" at column " + std::to_string(col) +
                                             ", row " + std::to_string(row));
                    break;
            }
        }
    return true;
}

// Hidden objects are prepared too, so an unreadable image fails the load even if only a hidden
// object uses it. Objects with gid 0 are not tiles and are passed over.
bool TMXTiledMap::prepareObjects(const TMXObjectGroupInfo& group) {
    for (const auto& object : group.objects) {
        if (!object.gid) continue;
        switch (_images->prepare(object.gid)) {
            case TMXTileImages::Prepared::OK: break;
            case TMXTileImages::Prepared::FAILED: return false;
            case TMXTileImages::Prepared::NO_TILE:
                noteMissingTile(object.gid, "in object group \"" + group.name + "\", object " + std::to_string(object.id));
                break;
        }
    }
    return true;
}

// Builds one square of cells, cut at the layer's right and bottom edges, with the layer's colour
// painted in. Cells are placed from the top: in a map 320 high with 32-pixel cells, row 0 has its
// bottom at 320 - 32 = 288, and a downward offset of 5 lowers it to 283.
TMXTiledMap::Chunk TMXTiledMap::buildChunk(const TMXLayerInfo& layer, const engine::Color4B& color, int chunkX,
                                           int chunkY) const {
    Chunk chunk;
    const float mapHeight = _info->getMapPixelSize().height;
    const engine::Size grid = _info->tileSize;
    const int rowEnd = std::min(layer.height, (chunkY + 1) * CHUNK_TILES);
    const int colEnd = std::min(layer.width, (chunkX + 1) * CHUNK_TILES);
    for (int row = chunkY * CHUNK_TILES; row < rowEnd; ++row)
        for (int col = chunkX * CHUNK_TILES; col < colEnd; ++col) {
            const uint32_t gid = layer.gidAt(col, row);
            TMXTileImages::Source source;
            // Gids without a tile were logged at load and are left out silently here.
            if (gid == 0 || !_images->current(gid, source)) continue;
            // Tiles sit on the bottom-left of their cell and may be larger than it.
            const Vec2 origin{col * grid.width + layer.offset.x + source.tileOffset.x,
                              mapHeight - (row + 1) * grid.height - layer.offset.y - source.tileOffset.y};
            // A diagonal flip turns a tall tile on its side: it shows as wide as the source is tall.
            const uint32_t flags = layer.flagsAt(col, row);
            engine::Size shown = source.rect.size;
            if (flags & FLIPPED_DIAGONALLY) std::swap(shown.width, shown.height);
            V3F_C4B_T2F_Quad quad = makeTileQuad({origin, shown}, texCoords(source), flags);
            paint(quad, color);
            batchFor(chunk.batches, source.texture).push_back(quad);
            // One animated tile marks the whole chunk: update() then drops it at a frame change
            // and bakeChunk() refuses it.
            chunk.animated = chunk.animated || _images->isAnimated(gid);
        }
    return chunk;
}

// Builds the group's quads afresh, at load and again when an animation moves on, so out.color must
// be set beforehand. The sort is stable: objects with equal y keep their file order. Hidden
// objects and gids that name no tile produce no quad.
void TMXTiledMap::buildObjects(DrawLayer& out) {
    const TMXObjectGroupInfo& group = _info->objectGroups[out.source.index];
    std::vector<const TMXObjectInfo*> tiles;
    for (const auto& object : group.objects)
        if (object.gid && object.visible) tiles.push_back(&object);
    // The editor's "topdown" order: lower on the map draws later (y here grows upwards).
    if (!group.drawInFileOrder)
        std::stable_sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->y > b->y; });
    // Old results must go first, or a rebuild would add the new frame's quads on top of the old
    // ones.
    out.batches.clear();
    out.animated = false;
    for (const TMXObjectInfo* object : tiles) {
        TMXTileImages::Source source;
        if (!_images->current(object->gid, source)) continue;
        // (x, y) is the bottom-left corner; width and height scale the tile, zero keeps its size.
        const engine::Size size{object->width > 0 ? object->width : source.rect.size.width,
                                object->height > 0 ? object->height : source.rect.size.height};
        // The object's y is already y-up, so only the group's offset has to change sign.
        const Vec2 pivot{object->x + group.offset.x, object->y - group.offset.y};
        // The tileset's offset moves the picture but not the pivot, so a rotated object carries
        // the offset round with it.
        const Vec2 origin{pivot.x + source.tileOffset.x, pivot.y - source.tileOffset.y};
        V3F_C4B_T2F_Quad quad = makeTileQuad({origin, size}, texCoords(source), object->gid & FLIP_FLAGS);
        rotateQuad(quad, pivot, object->rotation);
        paint(quad, out.color);
        // Objects overlap, so their order beats batching: a new batch whenever the texture changes.
        if (out.batches.empty() || out.batches.back().texture.get() != source.texture)
            out.batches.push_back({source.texture, {}});
        out.batches.back().quads.push_back(quad);
        out.animated = out.animated || _images->isAnimated(object->gid);
    }
}

// Returns false only for an image that cannot be read. A layer without an image, or with an empty
// texture, succeeds and draws nothing.
bool TMXTiledMap::buildImageLayer(const TMXImageLayerInfo& layer, DrawLayer& out) {
    out.name = layer.name;
    out.visible = layer.visible;
    if (layer.image.empty()) return true;
    // The last argument turns nearest sampling off, which is meant for tile pictures.
    engine::Texture2D* tex = TMXTileImages::loadTexture(_info->path, layer.image, layer.transparentColor, false);
    if (!tex) return false;
    const engine::Size size = tex->getContentSize();
    if (size.isEmpty()) return true;
    const engine::Size mapSize = _info->getMapPixelSize();
    // The offset counts from the map's top-left: with a map 320 high, an image 100 high and an
    // offset of 20, the bottom edge lies at 200.
    engine::Rect rect{layer.offset.x, mapSize.height - layer.offset.y - size.height, size.width, size.height};
    if (!layer.repeatX && !layer.repeatY) {
        out.batches.push_back({tex, {makeTileQuad(rect, {}, 0)}});
        return true;
    }
    // A repeated image fills the map along its repeated axes, its copies cut at the map's edges
    // there (the editor repeats it without end).
    auto copies = [](bool repeat, float start, float length, float extent, float& first, int& count) {
        first = start;
        count = 1;
        if (!repeat) return;
        // Steps back by whole copies until the first starts in (-length, 0]. With start 70, length
        // 100 and extent 320, first is 70 - 100 = -30; a start of -250 gives -50.
        first = start - std::ceil(start / length) * length;
        // Enough copies to reach the far edge: from -30 to 320 with length 100 is 3.5, so 4
        // copies, the last starting at 270.
        count = int(std::ceil((extent - first) / length));
    };
    float firstX = 0, firstY = 0;
    int countX = 0, countY = 0;
    copies(layer.repeatX, rect.getMinX(), size.width, mapSize.width, firstX, countX);
    copies(layer.repeatY, rect.getMinY(), size.height, mapSize.height, firstY, countY);
    Batch batch{tex, {}};
    for (int j = 0; j < countY; ++j)
        for (int i = 0; i < countX; ++i) {
            const engine::Rect copy{firstX + float(i) * size.width, firstY + float(j) * size.height,
                                    size.width, size.height};
            // Along an axis that does not repeat the image stays whole, as placed.
            const float x0 = layer.repeatX ? std::max(copy.getMinX(), 0.f) : copy.getMinX();
            const float x1 = layer.repeatX ? std::min(copy.getMaxX(), mapSize.width) : copy.getMaxX();
            const float y0 = layer.repeatY ? std::max(copy.getMinY(), 0.f) : copy.getMinY();
            const float y1 = layer.repeatY ? std::min(copy.getMaxY(), mapSize.height) : copy.getMaxY();
            // Rounding can leave a copy at the edge with no width or height; it gets no quad.
            if (x1 <= x0 || y1 <= y0) continue;
            // Texture v runs down from the image's top edge.
            const float u0 = (x0 - copy.getMinX()) / size.width, u1 = (x1 - copy.getMinX()) / size.width;
            // A copy from y -40 to 60, cut at 0, keeps its upper part: v0 is 0 and v1 is (60 - 0)
            // / 100 = 0.6.
            const float v0 = (copy.getMaxY() - y1) / size.height, v1 = (copy.getMaxY() - y0) / size.height;
            batch.quads.push_back(makeTileQuad({x0, y0, x1 - x0, y1 - y0}, {u0, v0, u1, v1}, 0));
        }
    out.batches.push_back(std::move(batch));
    return true;
}

// Does nothing until a shown frame changes. Baked textures can stay, because bakeChunk() never
// stores a chunk that holds an animated tile.
void TMXTiledMap::update(float dt) {
    if (!_images || !_images->advance(dt)) return;
    // Chunks showing animated tiles are built again when next drawn.
    for (auto& layer : _layers) {
        // Object batches are rebuilt now because draw() only reads them; it has no step that
        // builds them on demand as layerChunk() does for tiles.
        if (layer.source.kind == TMXDrawLayer::Kind::OBJECTS && layer.animated) buildObjects(layer);
        if (layer.source.kind != TMXDrawLayer::Kind::TILES) continue;
        std::erase_if(layer.chunks, [](const auto& entry) { return entry.second.animated; });
    }
}

void TMXTiledMap::onDisplayedColorChanged() { refreshColors(); }

void TMXTiledMap::refreshColors() {
    // Without a loaded map there is nothing to colour, and _info is read below.
    if (!_info) return;
    _baked.clear();  // they hold the old colours
    const engine::Color3B node = getDisplayedColor();
    const float nodeOpacity = getDisplayedOpacity() / 255.f;
    for (auto& layer : _layers) {
        float opacity = 1.f;
        engine::Color4B tint{255, 255, 255, 255};
        switch (layer.source.kind) {
            case TMXDrawLayer::Kind::TILES:
                opacity = _info->layers[layer.source.index].opacity;
                tint = _info->layers[layer.source.index].tint;
                break;
            case TMXDrawLayer::Kind::IMAGE:
                opacity = _info->imageLayers[layer.source.index].opacity;
                tint = _info->imageLayers[layer.source.index].tint;
                break;
            case TMXDrawLayer::Kind::OBJECTS:
                opacity = _info->objectGroups[layer.source.index].opacity;
                tint = _info->objectGroups[layer.source.index].tint;
                break;
        }
        // The editor scales a tinted pixel's colour by the tint's alpha as well as its alpha.
        const float tintAlpha = tint.a / 255.f;
        // Adding 0.5 rounds to the nearest step. A node value of 200 with tint 128 and tint alpha
        // 128 gives 200 * 0.502 * 0.502 = 50.4, so 50.
        auto channel = [&](uint8_t a, uint8_t b) { return uint8_t(a * (b / 255.f) * tintAlpha + 0.5f); };
        // The alpha multiplies three opacities: a fully opaque node and tint with a layer opacity
        // of 0.5 give 127.5, rounded to 128.
        layer.color = {channel(node.r, tint.r), channel(node.g, tint.g), channel(node.b, tint.b),
                       uint8_t(nodeOpacity * opacity * tintAlpha * 255.f + 0.5f)};
        for (auto& batch : layer.batches)
            for (auto& quad : batch.quads) paint(quad, layer.color);
        for (auto& [index, chunk] : layer.chunks)
            for (auto& batch : chunk.batches)
                for (auto& quad : batch.quads) paint(quad, layer.color);
    }
}

// Finds the chunks that can show something in view, as inclusive ranges. The view is widened by
// the largest reach of a tile, so one whose cell lies just outside is still drawn. out is filled
// only when the result is true; on false its across must not be used as a divisor.
bool TMXTiledMap::chunksInView(const TMXLayerInfo& info, const engine::Rect& view, ChunkRange& out) const {
    const engine::Size grid = _info->tileSize;
    const float mapHeight = _info->getMapPixelSize().height;
    // Cells whose tiles may reach into the view, then the chunks holding them.
    const float reach = _images->reach();
    const float x0 = view.getMinX() - reach - info.offset.x, x1 = view.getMaxX() + reach - info.offset.x;
    // Rows count down from the map's top, so the view's upper edge gives the first row and its
    // lower edge the last.
    const float top = mapHeight - info.offset.y - view.getMaxY() - reach;
    const float bottom = mapHeight - info.offset.y - view.getMinY() + reach;
    // Clamping comes before the cast, as a float too large for int has no defined result. The
    // limits -1 and count stand for outside: for a view right of a 20-column layer, col0 is 20 and
    // col1 is 19, so the range is empty.
    auto clampCell = [](float v, int count) { return int(std::clamp(std::floor(v), -1.f, float(count))); };
    const int col0 = std::max(0, clampCell(x0 / grid.width, info.width));
    const int col1 = std::min(info.width - 1, clampCell(x1 / grid.width, info.width));
    const int row0 = std::max(0, clampCell(top / grid.height, info.height));
    const int row1 = std::min(info.height - 1, clampCell(bottom / grid.height, info.height));
    if (col0 > col1 || row0 > row1) return false;
    // Rounded up, so a partly filled last chunk counts. Chunks are numbered row by row as cy *
    // across + cx.
    out.across = (info.width + CHUNK_TILES - 1) / CHUNK_TILES;
    out.x0 = col0 / CHUNK_TILES, out.x1 = col1 / CHUNK_TILES, out.y0 = row0 / CHUNK_TILES, out.y1 = row1 / CHUNK_TILES;
    return true;
}

// Returns the layer's chunk, building it if it is not held. across must be the value the number
// was made with: with 3 across, chunk 5 is column 2, row 1; another width would decode it to
// another place.
TMXTiledMap::Chunk& TMXTiledMap::layerChunk(DrawLayer& layer, int chunk, int across) {
    auto it = layer.chunks.find(chunk);
    if (it == layer.chunks.end())
        it = layer.chunks
                 .emplace(chunk, buildChunk(_info->layers[layer.source.index], layer.color, chunk % across, chunk / across))
                 .first;
    return it->second;
}

// Draws one layer straight from its tiles, for layers that are not part of a baked run.
void TMXTiledMap::drawTileLayer(DrawLayer& layer, const engine::Rect& view, engine::Renderer& renderer,
                                const engine::Mat4& transform) {
    const TMXLayerInfo& info = _info->layers[layer.source.index];
    ChunkRange range;
    // A layer wholly out of view gives up all its geometry.
    if (!chunksInView(info, view, range)) {
        layer.chunks.clear();
        return;
    }
    // Geometry out of view goes; what comes into view is built.
    std::erase_if(layer.chunks, [&](const auto& entry) {
        const int cx = entry.first % range.across, cy = entry.first / range.across;
        return cx < range.x0 || cx > range.x1 || cy < range.y0 || cy > range.y1;
    });
    // This pass builds missing chunks as well as listing textures in order of first use. After it,
    // layer.chunks holds exactly the visible range, which the drawing loop below relies on.
    std::vector<engine::Texture2D*> textures;
    for (int cy = range.y0; cy <= range.y1; ++cy)
        for (int cx = range.x0; cx <= range.x1; ++cx)
            for (const auto& batch : layerChunk(layer, cy * range.across + cx, range.across).batches)
                if (std::find(textures.begin(), textures.end(), batch.texture.get()) == textures.end())
                    textures.push_back(batch.texture.get());
    // One run per texture over all visible chunks, so the renderer merges them into one draw call.
    for (engine::Texture2D* texture : textures)
        for (const auto& [index, chunk] : layer.chunks)
            for (const auto& batch : chunk.batches)
                if (batch.texture.get() == texture)
                    renderer.addQuads(texture, nullptr, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED,
                                      batch.quads.data(), batch.quads.size(), transform);
}

// Switching baking off frees the textures at once; switching it on has its effect at the next
// draw.
void TMXTiledMap::setBakesChunks(bool bake) {
    _bakeChunks = bake;
    if (!bake) _baked.clear();
}

// Finds the end of the run of tile layers from first that can share baked textures; returning
// first means no run. With tile layers 0 and 2, a hidden layer 1 and objects at 3, the run from 0
// ends at 3. If layer 2 is hidden too, it ends at 1.
size_t TMXTiledMap::bakeableRunEnd(size_t first) const {
    // Chunks of a run must not overlap, or their order against the neighbours' layers would change.
    if (!_bakeChunks || !_images->fitsCells(_info->tileSize)) return first;
    size_t end = first;
    for (; end < _layers.size(); ++end) {
        const DrawLayer& layer = _layers[end];
        if (!layer.visible) continue;
        if (layer.source.kind != TMXDrawLayer::Kind::TILES) break;
        const TMXLayerInfo& info = _info->layers[layer.source.index];
        // An offset would shift this layer's tiles out of the chunk rectangles the run shares, so
        // the run is given up and draw() treats its first layer alone.
        if (info.offset.x != 0.f || info.offset.y != 0.f) return first;
    }
    // Hidden layers at the end belong to whatever follows.
    while (end > first && !_layers[end - 1].visible) --end;
    return end;
}

// Gives the chunk's area in the node, smaller at the layer's edges. With 16-tile chunks, 32-pixel
// cells and a map 20 rows (640 pixels) high, chunk row 1 holds 4 rows: y is 640 - 20 * 32 = 0 and
// the height is 128. Layer offsets are left out because runs have none.
engine::Rect TMXTiledMap::chunkRect(const TMXLayerInfo& info, int chunkX, int chunkY) const {
    const engine::Size grid = _info->tileSize;
    const int col0 = chunkX * CHUNK_TILES, row0 = chunkY * CHUNK_TILES;
    const int cols = std::min(info.width, col0 + CHUNK_TILES) - col0;
    const int rows = std::min(info.height, row0 + CHUNK_TILES) - row0;
    const float mapHeight = _info->getMapPixelSize().height;
    return {col0 * grid.width, mapHeight - (row0 + rows) * grid.height, cols * grid.width, rows * grid.height};
}

// Draws one chunk of all visible layers in the run into a texture and stores it in _baked. On
// false nothing is stored, the geometry built so far remains, and drawBakedRun() draws the chunk
// from it.
bool TMXTiledMap::bakeChunk(size_t first, size_t end, int chunk, const ChunkRange& range,
                            engine::Renderer& renderer) {
    const TMXLayerInfo& info = _info->layers[_layers[first].source.index];
    const engine::Rect rect = chunkRect(info, chunk % range.across, chunk / range.across);
    // A texture would freeze an animated tile at one frame, so a single animated chunk in any
    // visible layer rules out baking.
    for (size_t i = first; i < end; ++i)
        if (_layers[i].visible && layerChunk(_layers[i], chunk, range.across).animated) return false;
    // Render textures draw through the active renderer; another one would interleave wrongly.
    if (engine::Renderer::active() != &renderer) return false;
    engine::RefPtr<engine::RenderTexture> target(
        engine::RenderTexture::create(int(std::lround(rect.size.width)), int(std::lround(rect.size.height))));
    if (!target) return false;
    // Moves the chunk's bottom-left corner to the texture's origin.
    const engine::Mat4 toChunk = engine::Mat4::translation(-rect.getMinX(), -rect.getMinY());
    target->begin();
    for (size_t i = first; i < end; ++i) {
        if (!_layers[i].visible) continue;
        for (const auto& batch : layerChunk(_layers[i], chunk, range.across).batches)
            renderer.addQuads(batch.texture.get(), nullptr, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED,
                              batch.quads.data(), batch.quads.size(), toChunk);
    }
    target->end();
    // The tiles are drawn into the texture now; their geometry is not needed while it lives.
    for (size_t i = first; i < end; ++i) _layers[i].chunks.erase(chunk);
    // Smoothing is off as for the tile pictures, so a scaled map shows no seams where chunks meet.
    target->getTexture()->setAntiAlias(false);
    BakedChunk baked;
    const std::vector<uint8_t> pixels = target->readPixels();
    // An empty readback counts as not opaque, which only means the chunk is drawn with blending.
    baked.opaque = !pixels.empty();
    // Alpha is the fourth byte of each pixel, and the first value below 255 ends the scan. A fully
    // opaque chunk hides all below it and can be drawn with blending disabled.
    for (size_t p = 3; p < pixels.size() && baked.opaque; p += 4) baked.opaque = pixels[p] == 255;
    baked.target = target;
    baked.rect = rect;
    // The first layer's index stands for the whole run, so whatever changes which layers a run
    // holds must clear _baked.
    _baked[{first, chunk}] = std::move(baked);
    return true;
}

// Draws a run chunk by chunk, each from its texture if it has or can get one, otherwise from its
// tiles. The first layer's size sets the chunk grid for the whole run.
void TMXTiledMap::drawBakedRun(size_t first, size_t end, const engine::Rect& view, engine::Renderer& renderer,
                               const engine::Mat4& transform) {
    const TMXLayerInfo& info = _info->layers[_layers[first].source.index];
    ChunkRange range;
    const bool any = chunksInView(info, view, range);
    // Textures stay while their chunk is within one chunk of the view, so walking to and fro over
    // a chunk's edge does not draw them again and again.
    std::erase_if(_baked, [&](const auto& entry) {
        // Textures of other runs are left for their own pass. Below, any is tested before the
        // divisions, since range is not filled when nothing is in view.
        if (entry.first.first != first) return false;
        if (!any) return true;
        const int cx = entry.first.second % range.across, cy = entry.first.second / range.across;
        return cx < range.x0 - 1 || cx > range.x1 + 1 || cy < range.y0 - 1 || cy > range.y1 + 1;
    });
    // Tile geometry gets no margin beyond the view, unlike the textures.
    for (size_t i = first; i < end; ++i)
        std::erase_if(_layers[i].chunks, [&](const auto& entry) {
            if (!any) return true;
            const int cx = entry.first % range.across, cy = entry.first / range.across;
            return cx < range.x0 || cx > range.x1 || cy < range.y0 || cy > range.y1;
        });
    if (!any) return;
    for (int cy = range.y0; cy <= range.y1; ++cy)
        for (int cx = range.x0; cx <= range.x1; ++cx) {
            const int chunk = cy * range.across + cx;
            auto it = _baked.find({first, chunk});
            // bakeChunk() puts its result into _baked, so it has to be looked up again. A refused
            // chunk is tried again at each draw.
            if (it == _baked.end() && bakeChunk(first, end, chunk, range, renderer)) it = _baked.find({first, chunk});
            if (it == _baked.end()) {
                // Tile by tile, layer by layer: this chunk overlaps no other.
                for (size_t i = first; i < end; ++i) {
                    if (!_layers[i].visible) continue;
                    for (const auto& batch : layerChunk(_layers[i], chunk, range.across).batches)
                        renderer.addQuads(batch.texture.get(), nullptr, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED,
                                          batch.quads.data(), batch.quads.size(), transform);
                }
                continue;
            }
            const BakedChunk& baked = it->second;
            // The texture's first row is the chunk's bottom, as the map's y runs up.
            const engine::Rect& r = baked.rect;
            V3F_C4B_T2F_Quad quad = makeTileQuad(r, {0.f, 1.f, 1.f, 0.f}, 0);
            // White, because tint and opacity are already in the pixels and would otherwise count
            // twice. For the same reason refreshColors() discards the baked textures.
            paint(quad, engine::Color4B{255, 255, 255, 255});
            // The texture holds colour premultiplied by its alpha, as drawing "over" clear black left it.
            renderer.addQuads(baked.target->getTexture(), nullptr,
                              baked.opaque ? engine::BlendFunc::DISABLE : engine::BlendFunc::ALPHA_PREMULTIPLIED,
                              &quad, 1, transform);
        }
}

// Works out the visible area, then submits the layers from back to front. Image and object layers
// are submitted whole, without a test against the view.
void TMXTiledMap::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t) {
    // The part of the map the projection shows, from clip space back into the node.
    const engine::Mat4 toNode = (renderer.getProjection() * transform).inverse();
    // The box around all four corners also works for a rotated map: it may take in more than is
    // visible, never less.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{-1, 1}, Vec2{1, 1}}) {
        const Vec2 p = toNode.transformPoint(corner);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    const engine::Rect view{minX, minY, maxX - minX, maxY - minY};
    for (size_t i = 0; i < _layers.size(); ++i) {
        DrawLayer& layer = _layers[i];
        if (!layer.visible) continue;
        if (layer.source.kind == TMXDrawLayer::Kind::TILES) {
            if (const size_t end = bakeableRunEnd(i); end > i) {
                drawBakedRun(i, end, view, renderer, transform);
                // The loop's own step then lands on end: after a run from 0 to 3, i is set to 2
                // and goes on with layer 3.
                i = end - 1;
                continue;
            }
            drawTileLayer(layer, view, renderer, transform);
            continue;
        }
        for (const auto& batch : layer.batches)
            renderer.addQuads(batch.texture.get(), nullptr, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED,
                              batch.quads.data(), batch.quads.size(), transform);
    }
}

// Counts the quads held now, not those of the whole map. Tile chunks out of view are missing from
// it, and so are baked ones, whose tile geometry was erased.
size_t TMXTiledMap::getQuadCount() const {
    size_t count = 0;
    for (const auto& layer : _layers) {
        for (const auto& batch : layer.batches) count += batch.quads.size();
        for (const auto& [index, chunk] : layer.chunks)
            for (const auto& batch : chunk.batches) count += batch.quads.size();
    }
    return count;
}

// Needs a loaded map, since _info is read unchecked. An absent key gives a null Value.
engine::Value TMXTiledMap::getProperty(const std::string& key) const {
    auto it = _info->properties.find(key);
    return it == _info->properties.end() ? engine::Value::Null : it->second;
}

const TMXObjectGroupInfo* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    return _info->getObjectGroup(groupName);
}

// Sets every layer with this name, of whatever kind, and returns true if there was one, even when
// nothing changed.
bool TMXTiledMap::setLayerVisible(const std::string& layerName, bool visible) {
    bool found = false;
    for (auto& layer : _layers)
        if (layer.name == layerName) {
            // Clearing only on a real change lets a caller set the same state repeatedly without
            // baking again.
            if (layer.visible != visible) _baked.clear();  // the runs change
            layer.visible = visible;
            found = true;
        }
    return found;
}

}  // namespace tmx

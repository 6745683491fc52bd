#include "tmx/TMXTiledMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "tmx/TMXMapParser.h"

namespace tmx {

using engine::V3F_C4B_T2F_Quad;
using engine::Vec2;

namespace {

// One quad with its corners at rect (bottom-left origin, y up); uv spans the source rectangle in
// normalised texture coordinates with v down. Flips follow the editor: diagonal, then horizontal,
// then vertical.
V3F_C4B_T2F_Quad makeQuad(const engine::Rect& rect, float u0, float v0, float u1, float v1, uint32_t flags) {
    auto corner = [&](float px, float py) {
        // (px, py): the displayed corner, x right and y down, in 0..1; find the source corner.
        float qx = px, qy = py;
        if (flags & FLIPPED_VERTICALLY) qy = 1.f - qy;
        if (flags & FLIPPED_HORIZONTALLY) qx = 1.f - qx;
        if (flags & FLIPPED_DIAGONALLY) std::swap(qx, qy);
        engine::V3F_C4B_T2F v;
        v.vertices = {rect.getMinX() + px * rect.size.width, rect.getMaxY() - py * rect.size.height, 0.f};
        v.texCoords = {u0 + qx * (u1 - u0), v0 + qy * (v1 - v0)};
        return v;
    };
    return {corner(0, 0), corner(0, 1), corner(1, 0), corner(1, 1)};
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new TMXTiledMap();
    if (map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    auto read = [](const std::string& name) -> std::optional<std::string> {
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(name)) return std::nullopt;
        return files->getStringFromFile(name);
    };
    _info = TMXMapParser::parseFile(tmxFile, read);
    if (!_info) return false;
    setContentSize(_info->getMapPixelSize());

    for (const auto& entry : _info->drawOrder) {
        DrawLayer layer;
        bool ok = entry.kind == TMXDrawLayer::Kind::TILES ? buildTileLayer(_info->layers[entry.index], layer)
                                                          : buildImageLayer(_info->imageLayers[entry.index], layer);
        if (!ok) {
            _layers.clear();
            _info.reset();
            return false;
        }
        _layers.push_back(std::move(layer));
    }
    refreshColors();
    return true;
}

engine::Texture2D* TMXTiledMap::texture(const std::string& path, bool tiles) {
    // A missing image is named with its map here; an unreadable one is reported by the cache.
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        engine::log("tmx: %s: cannot read image \"%s\"", _info->path.c_str(), path.c_str());
        return nullptr;
    }
    engine::Texture2D* tex = engine::TextureCache::instance().addImage(path);
    // Linear filtering of a scaled map would blend in the sheet's neighbouring tiles and spacing
    // along every tile edge.
    if (tex && tiles) tex->setAntiAlias(false);
    return tex;
}

bool TMXTiledMap::buildTileLayer(const TMXLayerInfo& layer, DrawLayer& out) {
    out.name = layer.name;
    out.visible = layer.visible;
    out.opacity = layer.opacity;
    const float mapHeight = _info->getMapPixelSize().height;
    const engine::Size grid = _info->tileSize;
    // Batches by texture, in order of first use; tiles keep row order within each.
    auto batchFor = [&out](engine::Texture2D* tex) -> Batch& {
        for (auto& batch : out.batches)
            if (batch.texture.get() == tex) return batch;
        out.batches.push_back({tex, {}});
        return out.batches.back();
    };
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < layer.width; ++col) {
            const uint32_t gid = layer.gidAt(col, row);
            if (gid == 0) continue;
            const TMXTilesetInfo* tileset = _info->tilesetForGid(gid);
            if (!tileset) continue;
            engine::Texture2D* tex = nullptr;
            engine::Rect source;
            if (tileset->isImageCollection()) {
                const TMXTileInfo* tile = tileset->tileForGid(gid);
                if (!tile || tile->image.empty()) continue;  // a tile the tileset no longer has
                if (!(tex = texture(tile->image, true))) return false;
                const engine::Rect whole{0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh())};
                source = tile->imageRect.size.isEmpty() ? whole : tile->imageRect;
                // A part outside the picture shows nothing.
                if (!whole.containsPoint(source.origin) ||
                    !whole.containsPoint({source.getMaxX(), source.getMaxY()}))
                    continue;
            } else {
                if (!(tex = texture(tileset->image, true))) return false;
                source = tileset->rectForGid(gid);
                if (source.size.isEmpty()) continue;
            }
            const float texW = float(tex->getPixelsWide()), texH = float(tex->getPixelsHigh());
            // Tiles sit on the bottom-left of their cell and may be larger than it.
            Vec2 origin{col * grid.width + layer.offset.x + tileset->tileOffset.x,
                        mapHeight - (row + 1) * grid.height - layer.offset.y - tileset->tileOffset.y};
            // A diagonal flip turns a tall tile on its side: it shows as wide as the source is tall.
            const uint32_t flags = layer.flagsAt(col, row);
            engine::Size shown = source.size;
            if (flags & FLIPPED_DIAGONALLY) std::swap(shown.width, shown.height);
            engine::Rect rect{origin, shown};
            batchFor(tex).quads.push_back(makeQuad(rect, source.getMinX() / texW, source.getMinY() / texH,
                                                   source.getMaxX() / texW, source.getMaxY() / texH, flags));
        }
    }
    return true;
}

bool TMXTiledMap::buildImageLayer(const TMXImageLayerInfo& layer, DrawLayer& out) {
    out.name = layer.name;
    out.visible = layer.visible;
    out.opacity = layer.opacity;
    if (layer.image.empty()) return true;
    engine::Texture2D* tex = texture(layer.image, false);
    if (!tex) return false;
    const engine::Size size = tex->getContentSize();
    if (size.isEmpty()) return true;
    const engine::Size mapSize = _info->getMapPixelSize();
    engine::Rect rect{layer.offset.x, mapSize.height - layer.offset.y - size.height, size.width, size.height};
    if (!layer.repeatX && !layer.repeatY) {
        out.batches.push_back({tex, {makeQuad(rect, 0, 0, 1, 1, 0)}});
        return true;
    }
    // A repeated image fills the map along its repeated axes, its copies cut at the map's edges
    // there (the editor repeats it without end).
    auto copies = [](bool repeat, float start, float length, float extent, float& first, int& count) {
        first = start;
        count = 1;
        if (!repeat) return;
        first = start - std::ceil(start / length) * length;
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
            if (x1 <= x0 || y1 <= y0) continue;
            // Texture v runs down from the image's top edge.
            const float u0 = (x0 - copy.getMinX()) / size.width, u1 = (x1 - copy.getMinX()) / size.width;
            const float v0 = (copy.getMaxY() - y1) / size.height, v1 = (copy.getMaxY() - y0) / size.height;
            batch.quads.push_back(makeQuad({x0, y0, x1 - x0, y1 - y0}, u0, v0, u1, v1, 0));
        }
    out.batches.push_back(std::move(batch));
    return true;
}

void TMXTiledMap::onDisplayedColorChanged() { refreshColors(); }

void TMXTiledMap::refreshColors() {
    const engine::Color3B color = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;
    for (auto& layer : _layers) {
        const engine::Color4B c(color, uint8_t(opacity * layer.opacity * 255.f + 0.5f));
        for (auto& batch : layer.batches)
            for (auto& quad : batch.quads) quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = c;
    }
}

void TMXTiledMap::draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t) {
    for (const auto& layer : _layers) {
        if (!layer.visible) continue;
        for (const auto& batch : layer.batches)
            renderer.addQuads(batch.texture.get(), nullptr, engine::BlendFunc::ALPHA_NON_PREMULTIPLIED,
                              batch.quads.data(), batch.quads.size(), transform);
    }
}

engine::Value TMXTiledMap::getProperty(const std::string& key) const {
    auto it = _info->properties.find(key);
    return it == _info->properties.end() ? engine::Value::Null : it->second;
}

const TMXObjectGroupInfo* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    return _info->getObjectGroup(groupName);
}

bool TMXTiledMap::setLayerVisible(const std::string& layerName, bool visible) {
    bool found = false;
    for (auto& layer : _layers)
        if (layer.name == layerName) {
            layer.visible = visible;
            found = true;
        }
    return found;
}

}  // namespace tmx

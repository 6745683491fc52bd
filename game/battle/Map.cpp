/*
 * Reads a tiled map's object groups once, at construction, into plain points and a rectangle that
 * later calls just look up. Built from an id, the map node is loaded first and its own parsed info
 * is read; built from parsed info, the node stays null and the points are filled the same way.
 */
#include "battle/Map.h"

#include "tmx/TMXTiledMap.h"

namespace zol {

namespace {

float property(const tmx::TMXObjectInfo& object, const char* key) {
    return object.getProperty(key).asFloat();
}

engine::Vec2 pointOf(const tmx::TMXObjectInfo& object) {
    return {property(object, "x"), property(object, "y")};
}

}  // namespace

Map::Map(int mapId) : _tmxMap(tmx::TMXTiledMap::create(fileName(mapId))) {
    if (_tmxMap) readObjects(_tmxMap->getMapInfo());
    // The battle map's layers never change while it shows: draw them from chunk pictures.
    if (_tmxMap) _tmxMap->setBakesChunks(true);
}

Map::Map(const tmx::TMXMapInfo& info) {
    readObjects(info);
}

Map::~Map() = default;

std::string Map::fileName(int mapId) {
    return "map_" + std::to_string(mapId) + ".tmx";
}

void Map::readObjects(const tmx::TMXMapInfo& info) {
    // Missing groups or objects leave their points absent; the battle spawns nothing there.
    if (const tmx::TMXObjectGroupInfo* act = info.getObjectGroup("actArea")) {
        if (const tmx::TMXObjectInfo* area = act->getObject("actArea"))
            _actRect = engine::Rect(property(*area, "x"), property(*area, "y"), property(*area, "width"),
                                    property(*area, "height"));
    }
    if (const tmx::TMXObjectGroupInfo* spawns = info.getObjectGroup("spawnInfo")) {
        for (const tmx::TMXObjectInfo& object : spawns->objects) {
            // Whatever is not named heroSpawn counts as a mob spawn point, kept in file order, so
            // reordering objects in the map changes which point an index means.
            if (object.getProperty("name").asString() == "heroSpawn")
                _heroSpawnPoint = pointOf(object);
            else
                _mobSpawnPoints.push_back(pointOf(object));
        }
    }
    if (const tmx::TMXObjectGroupInfo* items = info.getObjectGroup("item")) {
        for (const tmx::TMXObjectInfo& object : items->objects) _itemSpawnPoints.push_back(pointOf(object));
    }
}

const engine::Vec2* Map::pointAt(const std::vector<engine::Vec2>& points, int index) {
    // The sign is tested before the cast, since -1 as size_t would be a huge number.
    if (index < 0 || size_t(index) >= points.size()) return nullptr;
    return &points[size_t(index)];
}

}  // namespace zol

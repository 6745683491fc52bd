#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/RefPtr.h"

namespace tmx {
class TMXTiledMap;
struct TMXMapInfo;
}  // namespace tmx

namespace zol {

// A level's tiled map ("map_<id>.tmx") and what its object groups say: the walkable act area, where
// the hero and the mobs come in, and where props stand. Points are in the map's layer space.
class Map {
public:
    // Loads the map node and reads its objects; without the map (one log line from the loader) the
    // node is null and every point is absent.
    explicit Map(int mapId);
    // Reads the objects of an already parsed map; no node.
    explicit Map(const tmx::TMXMapInfo& info);
    ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    static std::string fileName(int mapId);

    tmx::TMXTiledMap* getTMXMap() const { return _tmxMap.get(); }
    const engine::Rect& getActRect() const { return _actRect; }
    const engine::Vec2& getHeroSpawnPoint() const { return _heroSpawnPoint; }
    const std::vector<engine::Vec2>& getMobSpawnPoints() const { return _mobSpawnPoints; }
    const std::vector<engine::Vec2>& getItemSpawnPoints() const { return _itemSpawnPoints; }
    // Null for an index outside the list.
    const engine::Vec2* getMobSpawnPoint(int index) const { return pointAt(_mobSpawnPoints, index); }
    const engine::Vec2* getItemSpawnPoint(int index) const { return pointAt(_itemSpawnPoints, index); }

private:
    void readObjects(const tmx::TMXMapInfo& info);
    static const engine::Vec2* pointAt(const std::vector<engine::Vec2>& points, int index);

    engine::RefPtr<tmx::TMXTiledMap> _tmxMap;
    engine::Rect _actRect;
    engine::Vec2 _heroSpawnPoint;
    std::vector<engine::Vec2> _mobSpawnPoints;
    std::vector<engine::Vec2> _itemSpawnPoints;
};

}  // namespace zol

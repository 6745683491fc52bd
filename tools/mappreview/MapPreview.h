#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GLContext;
class Renderer;
}  // namespace engine

namespace zol::tools {

// Draws a level map through the game's own map node into a picture of the map's full size, and
// optionally marks its objects on top: the walkable area (yellow outline), the section borders
// (white), the hero spawn (green), mob spawns (red at the back, orange at the front, magenta
// for drop-in points, by their index within a section) and prop points (blue).
class MapPreview {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;  // rows top first
        unsigned drawCalls = 0;

        bool save(const std::string& path) const;
    };

    // The clear colour behind the map: a pixel of exactly this colour was left undrawn.
    static constexpr uint8_t CLEAR_RGB[3] = {255, 0, 255};

    // The part of the map a picture shows: its bottom-left corner, at most this big; zero for the
    // whole map (a screen-sized view of a huge map measures what a player's view costs).
    struct View {
        int maxWidth;
        int maxHeight;
    };

    // mapName is under the engine's asset root (e.g. "map/map_1.tmx"). Nullopt when the map does
    // not load or the framebuffer cannot take its size.
    static std::optional<Picture> render(engine::GLContext& context, engine::Renderer& renderer,
                                         const std::string& mapName, bool withObjects, View view = {0, 0});

    // Mob spawn points come in fives per section: right back, right front, left back, left front,
    // centre. The marker colour of point i.
    static void markerColor(size_t index, float rgb[3]);
};

}  // namespace zol::tools

#pragma once

#include <string>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace engine {

// Text from a character map: an image of equal cells (itemWidth x itemHeight, left to right, then
// top to bottom) holding consecutive characters from startChar on. Each character of the string
// takes one cell's width; a character with no cell (below startChar, past the last cell, not
// ASCII) leaves its cell empty. The node's colour and opacity tint the cells. The content size is
// (characters x itemWidth, itemHeight); the anchor stays at the bottom left.
//
// Bad input: a missing image or a cell size of zero or below gives null (one log line).
class LabelAtlas : public Node {
public:
    static LabelAtlas* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                         int startChar);
    static LabelAtlas* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);
    // A character map label showing text at once.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startChar);

    bool initWithTexture(Texture2D* texture, int itemWidth, int itemHeight, int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }

    Texture2D* getTexture() const { return _texture.get(); }
    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    // Quads in node space, one per character that has a cell.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return _quads; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LabelAtlas() = default;
    void onDisplayedColorChanged() override;

private:
    void updateQuads();
    void updateColors();

    RefPtr<Texture2D> _texture;
    int _itemWidth = 0, _itemHeight = 0;
    int _startChar = 0;
    int _columns = 0, _rows = 0;
    std::string _text;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine

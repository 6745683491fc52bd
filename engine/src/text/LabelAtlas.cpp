/*
 * Draws one line of text from a texture cut into equal cells, with cells numbered by character
 * code from a start character. The factories load or take the texture, check the cell size and
 * return null on failure. Setting a new text rebuilds the quads and the content size, then writes
 * the node's displayed colour into the vertices; drawing just submits the stored quads. The
 * texture must be in place before the text is set, because building the quads reads its size.
 */
#include "engine/LabelAtlas.h"

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                          int startChar) {
    Texture2D* texture = TextureCache::instance().addImage(charMapFile);
    if (!texture) {
        log("LabelAtlas: character map \"%s\" not found", charMapFile.c_str());
        return nullptr;
    }
    return createWithCharMap(texture, itemWidth, itemHeight, startChar);
}

LabelAtlas* LabelAtlas::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar) {
    auto* label = new LabelAtlas();
    // A label that fails setup is deleted here, so autorelease is reached only with a valid
    // texture and grid.
    if (!label->init() || !label->initWithTexture(texture, itemWidth, itemHeight, startChar)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
    LabelAtlas* label = createWithCharMap(charMapFile, itemWidth, itemHeight, startChar);
    if (label) label->setString(text);
    return label;
}

bool LabelAtlas::initWithTexture(Texture2D* texture, int itemWidth, int itemHeight, int startChar) {
    if (!texture) {
        log("LabelAtlas: no character map texture");
        return false;
    }
    // The sign checks keep the divisions below defined, and the fit checks make _columns and _rows
    // at least 1, which updateQuads needs for its % and /.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > texture->getPixelsWide() ||
        itemHeight > texture->getPixelsHigh()) {
        log("LabelAtlas: cell %dx%d does not fit a %dx%d map", itemWidth, itemHeight,
            texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    _texture = texture;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startChar;
    // Integer division drops a partial cell: a 100 pixel wide map with 30 pixel cells has 3
    // columns, and its last 10 pixels are not used.
    _columns = texture->getPixelsWide() / itemWidth;
    _rows = texture->getPixelsHigh() / itemHeight;
    updateQuads();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    updateQuads();
}

void LabelAtlas::updateQuads() {
    _quads.clear();
    const float w = static_cast<float>(_itemWidth), h = static_cast<float>(_itemHeight);
    const float texW = static_cast<float>(_texture->getPixelsWide());
    const float texH = static_cast<float>(_texture->getPixelsHigh());
    for (size_t i = 0; i < _text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With start character '0' (48) and
        // 5 columns, '7' (55) gives index 7, so column 2 of row 1.
        const int index = static_cast<unsigned char>(_text[i]) - _startChar;
        // A byte outside the map gets no quad but still takes up one cell's width, since x0 comes
        // from i.
        if (index < 0 || index >= _columns * _rows) continue;
        const int col = index % _columns, row = index / _columns;
        const float x0 = static_cast<float>(i) * w, x1 = x0 + w;
        const float u0 = static_cast<float>(col * _itemWidth) / texW;
        const float u1 = static_cast<float>((col + 1) * _itemWidth) / texW;
        const float v0 = static_cast<float>(row * _itemHeight) / texH;
        const float v1 = static_cast<float>((row + 1) * _itemHeight) / texH;
        V3F_C4B_T2F_Quad q;
        // Texture v grows downwards while node y grows upwards, so the top corners take v0.
        q.tl = {Vec3(x0, h, 0.f), Color4B::WHITE, {u0, v0}};
        q.bl = {Vec3(x0, 0.f, 0.f), Color4B::WHITE, {u0, v1}};
        q.tr = {Vec3(x1, h, 0.f), Color4B::WHITE, {u1, v0}};
        q.br = {Vec3(x1, 0.f, 0.f), Color4B::WHITE, {u1, v1}};
        _quads.push_back(q);
    }
    setContentSize(Size(w * static_cast<float>(_text.size()), h));
    // The new quads are white until this runs, so it has to follow the loop.
    updateColors();
}

void LabelAtlas::onDisplayedColorChanged() {
    updateColors();
}

void LabelAtlas::updateColors() {
    const Color4B c(getDisplayedColor(), getDisplayedOpacity());
    for (auto& q : _quads) q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
}

void LabelAtlas::draw(Renderer& renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (_quads.empty()) return;
    renderer.addQuads(_texture.get(), nullptr, _blend, _quads.data(), _quads.size(), transform);
}

}  // namespace engine

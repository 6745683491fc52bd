#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/BlendFunc.h"
#include "engine/Color.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/TextLayout.h"

namespace engine {

class FontAtlas;
class GLProgram;

enum class GlyphCollection {
    DYNAMIC,  // glyphs are made the first time a text needs them
    ASCII,    // printable ASCII is made up front, the rest on demand
};

// How a TrueType label looks. Copies are cheap; a caller changes a copy's size or outline.
struct TTFConfig {
    std::string fontFilePath;  // found through FileUtils; a TTC's first face is used
    float fontSize = 12.f;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    // Labels always draw distance-field glyphs (they stay sharp at every size and scale); the flag is
    // kept so configurations read as written.
    bool distanceFieldEnabled = false;
    int outlineSize = 0;  // pixels at the label's size; drawn in the label's outline colour

    TTFConfig() = default;
    TTFConfig(const std::string& path, float size, GlyphCollection collection = GlyphCollection::DYNAMIC,
              bool distanceField = false, int outline = 0)
        : fontFilePath(path),
          fontSize(size),
          glyphs(collection),
          distanceFieldEnabled(distanceField),
          outlineSize(outline) {}
};

// Text in a TrueType font: UTF-8 (malformed bytes show as U+FFFD), wrapped at a maximum line width
// (between words, or between any two CJK characters), aligned left, centre or right within the
// widest line, with an optional outline. Glyphs come from the atlas shared by every label of the
// font, as distance fields drawn by a shader that fills and outlines them. Colours and outline
// travel with the glyph vertices, so consecutive labels on one atlas page with the same blend
// function draw in one call however they are styled.
//
// The content size is the text's box plus the outline on each side; the anchor defaults to the
// middle. Changing the text lays the label out again at once (so the size is right straight away)
// and makes only glyphs that no label has used before; a label whose text stays the same costs no
// font work when it is drawn.
//
// Bad input: a font that cannot be found or read, or a size of zero or below, gives an empty label
// (nothing drawn, zero size) and one log line; the text is kept and shows once a usable font is set.
class Label : public Node {
public:
    // Autoreleased; never null. Both forms end with the alignment, then the line width.
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                TextHAlignment alignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);
    static Label* create();
    ~Label() override;

    bool init() override;

    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _config; }
    // True when the font was found and the size is usable.
    bool hasFont() const { return _atlas != nullptr; }

    void setString(const std::string& text);
    const std::string& getString() const { return _utf8; }
    // Characters (code points), line breaks included.
    size_t getStringLength() const { return _text.size(); }
    int getStringNumLines() const { return _lineCount; }

    // The text's own colour (tinted further by the node colour and opacity).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }

    // A width below zero keeps the current one (the configuration's, or 1 when it has none).
    void enableOutline(const Color4B& color, int width = -1);
    void disableOutline();
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _config.outlineSize; }

    // 0 turns wrapping off.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setAlignment(TextHAlignment alignment);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment); }
    TextHAlignment getTextAlignment() const { return _alignment; }

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }

    float getLineHeight() const;
    // Glyph quads (node space) per atlas page, as they will be drawn.
    const std::vector<std::vector<V3F_C4B_T2F_Quad>>& getQuads() const { return _pageQuads; }

    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    // The distance-field program for Renderer::addGlyphQuads (made in the current GL context on
    // first use).
    static GLProgram* distanceFieldProgram();

protected:
    Label() = default;
    void onDisplayedColorChanged() override;

private:
    void loadFont();
    void updateLayout();
    void updateColors();

    TTFConfig _config;
    std::shared_ptr<FontAtlas> _atlas;
    std::string _utf8;
    std::u32string _text;
    Color4B _textColor = Color4B::WHITE;
    Color4B _outlineColor = Color4B::BLACK;
    float _maxLineWidth = 0.f;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    int _lineCount = 0;
    std::vector<std::vector<V3F_C4B_T2F_Quad>> _pageQuads;
    bool _colorsDirty = false;
};

}  // namespace engine

/*
 * Lays out a string as quads over a font atlas's distance fields and draws them with one shared
 * shader program. Changes to the text, font, line width, alignment or outline size rebuild the
 * quads, grouped by atlas page; a new text colour or tint only marks the colours dirty, and draw
 * rewrites them before using the quads. The font size is just a scale on the atlas's glyphs, so
 * labels of different sizes can share an atlas. Without a usable font the label has no quads and
 * draws nothing.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/FontAtlas.h"
#include "engine/FontAtlasCache.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

constexpr const char* PROGRAM_KEY = "PositionTextureColor_distanceField";

// The label's style comes with each vertex, not as uniforms, so labels that differ only in colour
// or outline still share a draw call.
constexpr const char* VERTEX_SOURCE = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec4 a_outlineColor;
attribute vec2 a_edges;
uniform mat4 u_PMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec4 v_outlineColor;
varying mediump vec2 v_edges;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_outlineColor = a_outlineColor;
    v_edges = a_edges;
}
)";

// Fill and outline from one distance field: the fill is composed over the outline, both with a
// smoothing band about a pixel wide. The fill edge is 0.5; v_edges: outline edge, half the band.
constexpr const char* FRAGMENT_SOURCE = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec4 v_outlineColor;
varying mediump vec2 v_edges;
uniform sampler2D u_texture;
void main() {
    float d = texture2D(u_texture, v_texCoord).a;
    float w = v_edges.y;
    float fill = smoothstep(0.5 - w, 0.5 + w, d) * v_color.a;
    float outline = smoothstep(v_edges.x - w, v_edges.x + w, d) * v_outlineColor.a;
    float a = fill + (1.0 - fill) * outline;
    vec3 rgb = (v_color.rgb * fill + v_outlineColor.rgb * (1.0 - fill) * outline) / max(a, 0.0001);
    gl_FragColor = vec4(rgb, a);
}
)";

// Covers 0x20 to 0x7E, 95 characters, built once on the first call.
const std::u32string& printableAscii() {
    static const std::u32string text = [] {
        std::u32string s;
        for (char32_t c = 0x20; c < 0x7F; ++c) s.push_back(c);
        return s;
    }();
    return text;
}

// The length of a transformed axis in the x-y plane, which rotation leaves alone: a column
// starting (3, 4) gives 5.
float axisScale(const Mat4& m, int column) {
    return std::sqrt(m.m[column * 4] * m.m[column * 4] + m.m[column * 4 + 1] * m.m[column * 4 + 1]);
}

}  // namespace

Label* Label::create() {
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment alignment,
                            float maxLineWidth) {
    Label* label = create();
    // The fields are set directly, not through the setters, so the layout with the text runs once,
    // inside setTTFConfig.
    label->_alignment = alignment;
    label->_maxLineWidth = std::max(maxLineWidth, 0.f);
    label->_utf8 = text;
    label->_text = utf8::decode(text);
    label->setTTFConfig(config);
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            TextHAlignment alignment, float maxLineWidth) {
    return createWithTTF(TTFConfig(fontFile, fontSize), text, alignment, maxLineWidth);
}

Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setTTFConfig(const TTFConfig& config) {
    // Must be worked out before _config is overwritten. A new size alone keeps the atlas, since
    // size enters only as a scale; an unusable size goes to loadFont, which drops the atlas and
    // empties the label.
    const bool sameFont = _atlas && config.fontFilePath == _config.fontFilePath && config.fontSize > 0.f;
    _config = config;
    _config.outlineSize = std::max(_config.outlineSize, 0);
    if (!sameFont) loadFont();
    if (_atlas && _config.glyphs == GlyphCollection::ASCII) _atlas->prepare(printableAscii());
    updateLayout();
}

void Label::loadFont() {
    _atlas.reset();
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(_config.fontSize > 0.f)) {
        log("Label: font size %g is not usable; the label stays empty",
            static_cast<double>(_config.fontSize));
        return;
    }
    const std::string path = FileUtils::getInstance()->fullPathForFilename(_config.fontFilePath);
    if (path.empty()) {
        log("Label: font \"%s\" not found; the label stays empty", _config.fontFilePath.c_str());
        return;
    }
    _atlas = FontAtlasCache::instance().getAtlas(path);
}

void Label::setString(const std::string& text) {
    if (text == _utf8) return;
    _utf8 = text;
    _text = utf8::decode(text);
    updateLayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor) return;
    _textColor = color;
    _colorsDirty = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    // The outline colour is not stored in the quads; draw passes it along with the style, so
    // changing it alone needs no new layout.
    _outlineColor = color;
    // A negative width keeps the present outline, or gives 1 if there is none: -1 leaves 3 at 3
    // but turns 0 into 1. A width of 0 means no outline.
    const int size = width >= 0 ? width : (_config.outlineSize > 0 ? _config.outlineSize : 1);
    if (size != _config.outlineSize) {
        _config.outlineSize = size;
        updateLayout();
    }
}

void Label::disableOutline() {
    if (_config.outlineSize == 0) return;
    _config.outlineSize = 0;
    updateLayout();
}

void Label::setMaxLineWidth(float width) {
    // Clamping comes before the comparison, so -5 on a label with no limit counts as no change.
    width = std::max(width, 0.f);
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    updateLayout();
}

void Label::setAlignment(TextHAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    updateLayout();
}

float Label::getLineHeight() const {
    return _atlas ? _atlas->getLineHeight() * _config.fontSize / _atlas->getGlyphSize() : 0.f;
}

void Label::onDisplayedColorChanged() {
    _colorsDirty = true;
}

void Label::updateLayout() {
    // Cleared ahead of the early return, so a label that loses its text or font keeps no old quads
    // to draw.
    _pageQuads.clear();
    _lineCount = 0;
    if (!_atlas || _text.empty()) {
        setContentSize(Size::ZERO);
        return;
    }
    FontAtlas& atlas = *_atlas;
    // Makes the missing glyphs up front, so the lookups during layout find them ready.
    atlas.prepare(_text);
    const float scale = _config.fontSize / atlas.getGlyphSize();
    TextLayout::Metrics metrics;
    metrics.advance = [&atlas, scale](char32_t c) { return atlas.getGlyph(c).advance * scale; };
    metrics.kerning = [&atlas, scale](char32_t a, char32_t b) { return atlas.getKerning(a, b) * scale; };
    metrics.ascender = atlas.getAscender() * scale;
    metrics.lineHeight = atlas.getLineHeight() * scale;
    TextLayout::Options options;
    options.maxLineWidth = _maxLineWidth;
    options.alignment = _alignment;
    const TextLayout::Result layout = TextLayout::layout(_text, metrics, options);
    _lineCount = static_cast<int>(layout.lineWidths.size());

    const auto outline = static_cast<float>(_config.outlineSize);
    for (const TextLayout::Glyph& placed : layout.glyphs) {
        const FontAtlasGlyph& g = atlas.getGlyph(placed.codePoint);
        // A negative page means there is nothing to draw; the layout has already counted the
        // glyph's advance.
        if (g.page < 0) continue;
        const FontAtlasPage& page = atlas.getPage(static_cast<size_t>(g.page));
        // Shifting by the outline here, and growing the content size by twice as much below,
        // leaves an equal margin on all sides: with outline 2, a 100 x 20 text becomes 104 x 24
        // and its origin moves to (2, 2).
        const float x0 = placed.pen.x + g.left * scale + outline;
        const float y1 = placed.pen.y + g.top * scale + outline;
        const float x1 = x0 + static_cast<float>(g.width) * scale;
        const float y0 = y1 - static_cast<float>(g.height) * scale;
        const float u0 = static_cast<float>(g.x) / static_cast<float>(page.getWidth());
        const float u1 = static_cast<float>(g.x + g.width) / static_cast<float>(page.getWidth());
        const float v0 = static_cast<float>(g.y) / static_cast<float>(page.getHeight());
        const float v1 = static_cast<float>(g.y + g.height) / static_cast<float>(page.getHeight());
        V3F_C4B_T2F_Quad quad;
        // The glyph's first row in the page is its top, so v0 goes with the upper edge y1. White
        // lasts only until updateColors runs, as the colours are marked dirty at the end.
        quad.tl = {Vec3(x0, y1, 0.f), Color4B::WHITE, {u0, v0}};
        quad.bl = {Vec3(x0, y0, 0.f), Color4B::WHITE, {u0, v1}};
        quad.tr = {Vec3(x1, y1, 0.f), Color4B::WHITE, {u1, v0}};
        quad.br = {Vec3(x1, y0, 0.f), Color4B::WHITE, {u1, v1}};
        // The index is the atlas page number, so pages this label does not use stay as empty
        // lists, which draw skips.
        if (_pageQuads.size() <= static_cast<size_t>(g.page))
            _pageQuads.resize(static_cast<size_t>(g.page) + 1);
        _pageQuads[static_cast<size_t>(g.page)].push_back(quad);
    }
    setContentSize(Size(layout.size.width + 2.f * outline, layout.size.height + 2.f * outline));
    _colorsDirty = true;
}

void Label::updateColors() {
    const Color3B& tint = getDisplayedColor();
    // A tint or opacity of 255 changes nothing; lower values scale and round down, so 200 under
    // 128 gives 100.
    const Color4B c(static_cast<uint8_t>(_textColor.r * tint.r / 255),
                    static_cast<uint8_t>(_textColor.g * tint.g / 255),
                    static_cast<uint8_t>(_textColor.b * tint.b / 255),
                    static_cast<uint8_t>(_textColor.a * getDisplayedOpacity() / 255));
    for (auto& quads : _pageQuads)
        for (auto& q : quads) q.tl.colors = q.bl.colors = q.tr.colors = q.br.colors = c;
    _colorsDirty = false;
}

GLProgram* Label::distanceFieldProgram() {
    GLProgramCache& cache = GLProgramCache::instance();
    if (GLProgram* program = cache.getProgram(PROGRAM_KEY)) return program;
    GLProgram* program = GLProgram::createWithSources(VERTEX_SOURCE, FRAGMENT_SOURCE);
    // Only a program that was built is cached; after a failure the next draw tries again.
    if (program) cache.addProgram(program, PROGRAM_KEY);
    return program;
}

void Label::draw(Renderer& renderer, const Mat4& transform, uint32_t /*flags*/) {
    if (_pageQuads.empty() || !_atlas) return;
    if (_colorsDirty) updateColors();
    GLProgram* program = distanceFieldProgram();
    if (!program) return;

    // Field texels per screen pixel decide how wide the smoothing band is in field units.
    const float scale = _config.fontSize / _atlas->getGlyphSize();
    // Screen pixels per field texel, averaged over both axes. The floor keeps the division below
    // finite when the label is scaled to nothing.
    const float onScreen =
        std::max(scale * 0.5f * (axisScale(transform, 0) + axisScale(transform, 1)), 1e-4f);
    const float fieldUnit = 1.f / (2.f * static_cast<float>(_atlas->getSpread()));  // one texel
    // Half a screen pixel in field units. With scale 0.5, spread 8 and a plain transform, a texel
    // is 0.0625 and a pixel covers two, so this gives 0.0625. The limits keep the edge from
    // turning hard when enlarged or washing out when tiny.
    const float smoothing = std::clamp(0.5f * fieldUnit / onScreen, 0.005f, 0.25f);
    GlyphStyle style;
    style.smoothing = smoothing;
    if (_config.outlineSize > 0) {
        // The outline's width becomes texels, then field units below the fill edge: width 2 at
        // scale 0.5 is 4 texels, and with spread 8 the edge falls to 0.25. The floor keeps the
        // band from dropping below 0, where the empty field around the glyph would be coloured
        // too; it also caps how wide an outline can get.
        style.outlineEdge =
            std::max(0.5f - static_cast<float>(_config.outlineSize) / scale * fieldUnit, smoothing);
        style.outlineColor = _outlineColor;
        // Adding 127 rounds to nearest: 101 at opacity 128 gives 51, not 50.
        style.outlineColor.a = static_cast<uint8_t>((_outlineColor.a * getDisplayedOpacity() + 127) / 255);
    }
    for (size_t page = 0; page < _pageQuads.size(); ++page) {
        const auto& quads = _pageQuads[page];
        if (quads.empty()) continue;
        // Asking for the texture here uploads whatever was written to the page since it was last
        // fetched, so it must come before the quads are queued.
        Texture2D* texture = _atlas->getPage(page).getTexture();
        if (!texture) continue;
        renderer.addGlyphQuads(texture, program, _blend, quads.data(), quads.size(), transform, style);
    }
}

}  // namespace engine

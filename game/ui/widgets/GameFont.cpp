/*
 * Builds a label font from the configured font settings, with only size and outline chosen by the
 * caller.
 */
#include "ui/widgets/GameFont.h"

#include "data/ResourceManager.h"

namespace zol {

engine::TTFConfig gameFont(float size, int outline) {
    const FontConfig font = ResourceManager::instance().getFontConfig();
    return engine::TTFConfig(
        font.fontFilePath, size,
        font.dynamicGlyphs ? engine::GlyphCollection::DYNAMIC : engine::GlyphCollection::ASCII,
        font.distanceFieldEnabled, outline);
}

}  // namespace zol

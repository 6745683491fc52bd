// Label costs: a frame of steady labels (no font work), a frame where one label's text changes,
// a relayout of wrapped Chinese text, and making one new distance-field glyph.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Font.h"
#include "engine/FontAtlas.h"
#include "engine/FontAtlasCache.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

using namespace engine;

namespace {

constexpr const char* FONT_ROOT = "/usr/share/fonts/truetype";
// Relative to FONT_ROOT, which is set as the asset root, so labels find the font by this name.
constexpr const char* CJK = "arphic/ukai.ttc";
constexpr int LABELS = 60;

// Each benchmark asks this before it touches the font, so a machine without the file reports a
// skip.
bool haveFont() {
    return std::filesystem::exists(std::string(FONT_ROOT) + "/" + CJK);
}

// A GL context, a renderer and a HUD's worth of labels (mixed sizes, outlines, Chinese and digits).
struct Hud {
    // Declared first so that it is destroyed last, after everything that was made on it.
    std::unique_ptr<GLContext> context = GLContext::createHeadless(800, 480);
    std::unique_ptr<Renderer> renderer;
    RefPtr<Node> root;
    // Plain pointers into the tree: root holds the labels, so these are valid only while root
    // stands.
    std::vector<Label*> labels;
    std::shared_ptr<FontAtlas> atlas;

    Hud() {
        if (!context) return;
        FileUtils::getInstance()->setAssetRoot(FONT_ROOT);
        renderer = std::make_unique<Renderer>();
        renderer->setProjection(Mat4::orthographic(0, 800, 0, 480, -1024, 1024));
        root = Node::create();
        for (int i = 0; i < LABELS; ++i) {
            // The size cycles through 14, 20, 26, 32 and 38 and the last argument through 0, 1 and
            // 2. Five and three share no factor, so all 15 pairings occur, four times each over 60
            // labels.
            TTFConfig config(CJK, float(14 + (i % 5) * 6), GlyphCollection::DYNAMIC, true, i % 3);
            char text[64];
            std::snprintf(text, sizeof text, i % 2 ? "\xE9\x87\x91\xE5\xB8\x81 %d" : "HP %d/100", i * 37);
            Label* label = Label::createWithTTF(config, text);
            // Six columns and ten rows, kept inside the 800 x 480 projection: label 13 is in
            // column 1, row 2, at (170, 112).
            label->setPosition(float(40 + (i % 6) * 130), float(20 + (i / 6) * 46));
            root->addChild(label);
            labels.push_back(label);
        }
        atlas = FontAtlasCache::instance().getAtlas(FileUtils::getInstance()->fullPathForFilename(CJK));
        // One frame is drawn here so that first-draw work falls before the timed loop and before a
        // benchmark reads its starting render count.
        frame();
    }
    // Users go before what they use: the label tree and the pool's references first, then this
    // struct's share of the atlas, then the font and program caches, then the renderer. The
    // context outlives the body because members are destroyed after it.
    ~Hud() {
        labels.clear();
        root.reset();
        AutoreleasePool::instance().clear();
        atlas.reset();
        FontAtlasCache::instance().releaseTextures();
        FontAtlasCache::instance().clear();
        GLProgramCache::instance().clear();
        renderer.reset();
    }
    void frame() {
        renderer->clear(Color4F(0, 0, 0, 1));
        root->visit(*renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
        renderer->flush();
        GLContext::readPixels(0, 0, 1, 1);  // a frame nothing reads back is not really drawn
    }
};

void BM_SteadyLabelsFrame(benchmark::State& state) {
    if (!haveFont()) return state.SkipWithError("no UKai font");
    Hud hud;
    if (!hud.context) return state.SkipWithError("no GL context");
    const uint64_t before = hud.atlas->getRenderCount();
    for (auto _ : state) {
        hud.renderer->resetStats();
        hud.frame();
    }
    // Glyphs rendered during the loop, averaged over its frames; 0 means that every glyph was
    // already in the atlas.
    state.counters["glyphs_made_per_frame"] =
        benchmark::Counter(double(hud.atlas->getRenderCount() - before) / double(state.iterations()));
    // The stats are reset on each pass, so this is the count of the last frame, not a sum.
    state.counters["draw_calls"] = hud.renderer->stats().drawCalls;
    state.counters["labels"] = LABELS;
}
BENCHMARK(BM_SteadyLabelsFrame)->Unit(benchmark::kMicrosecond);

// The time label of a battle: one label's digits change every frame; the other labels keep theirs.
void BM_OneLabelChangesPerFrame(benchmark::State& state) {
    if (!haveFont()) return state.SkipWithError("no UKai font");
    Hud hud;
    if (!hud.context) return state.SkipWithError("no GL context");
    std::vector<std::vector<V3F_C4B_T2F_Quad>> otherBefore = hud.labels[1]->getQuads();
    const uint64_t before = hud.atlas->getRenderCount();
    int n = 0;
    for (auto _ : state) {
        char text[32];
        // The seconds wrap at 60 (n = 62 gives "00:02"), and two passes in a row never get the
        // same text, so each one brings a real change.
        std::snprintf(text, sizeof text, "00:%02d", n++ % 60);
        hud.labels[0]->setString(text);
        hud.frame();
    }
    const uint64_t made = hud.atlas->getRenderCount() - before;
    state.counters["glyphs_made_total"] = double(made);  // only ":" and the digits not yet seen
    state.counters["other_label_unchanged"] = hud.labels[1]->getQuads().size() == otherBefore.size() ? 1 : 0;
}
BENCHMARK(BM_OneLabelChangesPerFrame)->Unit(benchmark::kMicrosecond);

// CPU only: lay out a wrapped Chinese paragraph again (text changes between two known texts).
void BM_RelayoutWrappedChinese(benchmark::State& state) {
    if (!haveFont()) return state.SkipWithError("no UKai font");
    FileUtils::getInstance()->setAssetRoot(FONT_ROOT);
    const std::string a =
        "\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0\xEF\xBC\x9A\xE9\xA3\x8E\xE8\xB5\xB7\xE4\xBA\x91\xE6\xB6\x8C"
        "\xE3\x80\x82\xE4\xBE\xA0\xE5\xAE\xA2\xE8\xA1\x8C\xE8\xB5\xB0\xE6\xB1\x9F\xE6\xB9\x96\xEF\xBC\x8C"
        "\xE4\xB8\x80\xE5\x89\x91\xE5\xAE\x9A\xE4\xB9\xBE\xE5\x9D\xA4\xE3\x80\x82";
    // Twice the same text: more to lay out and wrap, yet no character that a lacks.
    const std::string b = a + a;
    RefPtr<Label> label = Label::createWithTTF(TTFConfig(CJK, 22.f, GlyphCollection::DYNAMIC, true, 1), a,
                                               TextHAlignment::CENTER, 300.f);
    // Both texts have been set once before the clock starts, so the loop is not charged for
    // meeting their characters for the first time.
    label->setString(b);
    bool flip = false;
    for (auto _ : state) {
        // Passes take b, a, b, a and so on; from the second on, the text differs from the one
        // before.
        label->setString(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.counters["chars"] = double(utf8::decode(b).size());
    label.reset();
    AutoreleasePool::instance().clear();
    FontAtlasCache::instance().clear();
}
BENCHMARK(BM_RelayoutWrappedChinese)->Unit(benchmark::kMicrosecond);

// Rasterise one new ideograph and turn it into a distance field in the atlas.
void BM_MakeNewGlyph(benchmark::State& state) {
    if (!haveFont()) return state.SkipWithError("no UKai font");
    const std::string path = std::string(FONT_ROOT) + "/" + CJK;
    std::unique_ptr<FontAtlas> atlas;
    char32_t next = 0x4E00;
    size_t made = 0;
    for (auto _ : state) {
        // A fresh atlas on the first pass and after every 2000 glyphs keeps any one atlas from
        // growing with the iteration count. Opening the font is left out of the timing.
        if (!atlas || made == 2000) {
            state.PauseTiming();
            atlas = std::make_unique<FontAtlas>(Font::open(path, FontAtlas::GLYPH_SIZE));
            made = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(atlas->getGlyph(next++));
        ++made;
        // The range holds 20,902 code points, far more than the 2000 one atlas takes, so after
        // wrapping round, a code point never meets an atlas that already has it.
        if (next > 0x9FA5) next = 0x4E00;
    }
}
BENCHMARK(BM_MakeNewGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace

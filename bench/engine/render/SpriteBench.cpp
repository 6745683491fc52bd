// Sprite costs on the headless 800 x 480 context: building and submitting a frame of sprites from one
// sheet with the raster taken out (a 1 x 1 viewport), and whole frames of moving, turning, fading
// sprites. Every timed frame ends with glFinish so work the driver deferred is counted.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

using namespace engine;

namespace {

constexpr int W = 800, H = 480;

// A 256 x 256 sheet of 64 frames, 32 x 32 each: soft discs of different hues.
RefPtr<Texture2D> makeSheet() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int cell = (y / 32) * 8 + x / 32;
            const float dx = float(x % 32) - 15.5f, dy = float(y % 32) - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy) / 16.f;
            uint8_t* p = px.data() + (size_t(y) * 256 + x) * 4;
            p[0] = uint8_t(60 + cell * 3);
            p[1] = uint8_t(200 - cell * 2);
            p[2] = uint8_t(90 + (cell * 37) % 160);
            p[3] = d < 1.f ? uint8_t(255 * (1.f - d * d)) : 0;
        }
    Image image;
    image.initWithRGBA(256, 256, std::move(px));
    return Texture2D::createWithImage(image);
}

struct Scene {
    std::unique_ptr<GLContext> context = GLContext::createHeadless(W, H);
    std::unique_ptr<Renderer> renderer;
    RefPtr<Texture2D> sheet;
    RefPtr<Node> root;
    std::vector<Sprite*> sprites;

    explicit Scene(int count) {
        if (!context) return;
        renderer = std::make_unique<Renderer>();
        renderer->setProjection(Mat4::orthographic(0, W, 0, H, -1024, 1024));
        sheet = makeSheet();
        root = Node::create();
        for (int i = 0; i < count; ++i) {
            SpriteFrame* frame = SpriteFrame::createWithTexture(sheet.get(), Rect(float(i % 8) * 32, float(i / 8 % 8) * 32, 32, 32));
            Sprite* s = Sprite::createWithSpriteFrame(frame);
            s->setPosition(float((i * 37) % W), float((i * 53) % H));
            root->addChild(s);
            sprites.push_back(s);
        }
        AutoreleasePool::instance().clear();
    }
    ~Scene() {
        sprites.clear();
        root.reset();
        sheet.reset();
        AutoreleasePool::instance().clear();
        GLProgramCache::instance().clear();
        renderer.reset();
    }
    void animate(float t) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            const float phase = t + float(i) * 0.01f;
            Sprite* s = sprites[i];
            s->setPosition(float((i * 37) % W) + 20.f * std::sin(phase), float((i * 53) % H) + 20.f * std::cos(phase));
            s->setRotation(phase * 57.f);
            s->setOpacity(uint8_t(128 + 127 * std::sin(phase * 1.3f)));
        }
    }
    void frame() {
        renderer->clear(Color4F(0, 0, 0, 1));
        root->visit(*renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
        renderer->flush();
        glFinish();
    }
};

// Visit, batch and submit with next to no pixels to fill: the CPU cost of the frame's sprites.
void BM_SpritesVisitBatchSubmit(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    if (!scene.context) return state.SkipWithError("no headless GL context");
    glViewport(0, 0, 1, 1);
    scene.frame();
    for (auto _ : state) {
        scene.renderer->resetStats();
        scene.frame();
    }
    state.counters["drawCalls"] = scene.renderer->stats().drawCalls;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpritesVisitBatchSubmit)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same without submitting: visiting and batching alone, then the queue is drawn outside the timing.
void BM_SpritesVisitAndBatchOnly(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    if (!scene.context) return state.SkipWithError("no headless GL context");
    glViewport(0, 0, 1, 1);
    for (auto _ : state) {
        scene.root->visit(*scene.renderer, Mat4::IDENTITY, FLAGS_TRANSFORM_DIRTY);
        state.PauseTiming();
        scene.renderer->flush();
        glFinish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpritesVisitAndBatchOnly)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Whole frames at 800 x 480: every sprite moves, turns and fades each frame.
void BM_MovingSpritesFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    if (!scene.context) return state.SkipWithError("no headless GL context");
    float t = 0.f;
    scene.frame();
    for (auto _ : state) {
        t += 1.f / 60.f;
        scene.renderer->resetStats();
        scene.animate(t);
        scene.frame();
    }
    state.counters["drawCalls"] = scene.renderer->stats().drawCalls;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MovingSpritesFrame)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

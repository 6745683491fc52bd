/*
 * Measures what forty animated skeletons cost per frame, so that updating and drawing can be told
 * apart from rasterising. The rig and atlas are generated in memory as text, and the texture page
 * is a block of one repeated value. Scene turns these into a headless GL context, a renderer and a
 * set of nodes built from one shared SkeletonData, and takes them down again in its destructor.
 * Each benchmark builds its own Scene before the timed loop, gives up if that fails, then repeats
 * the mix of update, draw and flush it is meant to time.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/Image.h"
#include "engine/Mat4.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "skel/SkeletonJson.h"
#include "skel/SkeletonNode.h"

namespace {

constexpr int SKELETONS = 40;
constexpr int BONES = 30;
constexpr int SLOTS = 25;

// A unit-sized rig: a tree of 30 bones, 25 slots of region attachments (two of them weighted
// meshes), a looping whole-body animation for track 0 and an upper-body one with events,
// colours and attachment swaps for track 1. Keys ease with Bezier curves. With dark, every slot
// has a dark colour (two-colour tint).
std::string rigJson(bool dark = false) {
    std::string j = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"b0"})";
    // b0 is the root and has no parent, so the loop starts at 1. (i - 1) / 2 makes a binary tree:
    // b1 and b2 hang from b0, b29 from b14. A parent's number is always below its child's, which
    // keeps parents listed first, as the format needs.
    for (int i = 1; i < BONES; ++i)
        j += ",{\"name\":\"b" + std::to_string(i) + "\",\"parent\":\"b" + std::to_string((i - 1) / 2) +
             "\",\"length\":20,\"x\":12,\"rotation\":" + std::to_string((i * 37) % 360) + "}";
    j += R"(],"slots":[)";
    // Slot i sits on bone i + 5, so the 25 slots use b5 to b29. SLOTS + 5 must not exceed BONES,
    // or the last slots would name bones that don't exist.
    for (int i = 0; i < SLOTS; ++i)
        j += std::string(i ? "," : "") + "{\"name\":\"s" + std::to_string(i) + "\",\"bone\":\"b" +
             std::to_string(i + 5) + "\",\"attachment\":\"a\"" + (dark ? ",\"dark\":\"402060\"}" : "}");
    j += R"(],"skins":[{"name":"default","attachments":{)";
    for (int i = 0; i < SLOTS; ++i) {
        j += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\":{";
        // True for i = 3 and i = 15; the next would be 27, past the last slot. Each vertex is a
        // bone count followed by bone, x, y and weight per bone: the second vertex is shared half
        // and half with bone 0. The list holds 24 numbers against 8 in uvs, and that difference in
        // length marks the mesh as weighted.
        if (i % 12 == 3)
            j += "\"a\":{\"type\":\"mesh\",\"path\":\"r" + std::to_string(i % 4) +
                 R"(","uvs":[0,0,1,0,1,1,0,1],"triangles":[0,1,2,2,3,0],"hull":4,)"
                 R"("vertices":[1,)" + std::to_string(i + 5) + R"(,0,0,1, 2,)" + std::to_string(i + 5) + R"(,16,0,0.5,0,16,0,0.5, 1,0,16,16,1, 1,)" +
                 std::to_string(i + 5) + R"(,0,16,1]})";
        else
            j += "\"a\":{\"path\":\"r" + std::to_string(i % 4) + "\",\"x\":8,\"width\":16,\"height\":16},"
                 "\"b\":{\"path\":\"r" + std::to_string((i + 1) % 4) + "\",\"x\":8,\"width\":16,\"height\":16}";
        j += "}";
    }
    j += R"(}}],"events":{"hit":{},"step":{"int":1}},"animations":{"walk":{"bones":{)";
    // The first and last keys have the same angle, so the one-second loop closes without a jump.
    for (int i = 0; i < BONES; ++i) {
        j += std::string(i ? "," : "") + "\"b" + std::to_string(i) +
             R"(":{"rotate":[{"angle":0,"curve":0.25,"c3":0.75},{"time":0.5,"angle":20,"curve":0.25,"c3":0.75},{"time":1,"angle":0}])";
        if (i % 3 == 0) j += R"(,"translate":[{"x":0},{"time":0.5,"x":4,"y":2},{"time":1}])";
        j += "}";
    }
    j += R"(},"events":[{"time":0.25,"name":"step"},{"time":0.75,"name":"step"}]},"upper":{"bones":{)";
    // b10 to b19 are also keyed by walk, so both tracks work on the same bones. The last key is at
    // 0.6 s against walk's 1 s, so the two loops line up again after 3 s.
    for (int i = 10; i < 20; ++i)
        j += std::string(i > 10 ? "," : "") + "\"b" + std::to_string(i) +
             R"(":{"rotate":[{"angle":-10},{"time":0.3,"angle":40,"curve":"stepped"},{"time":0.6,"angle":-10}],"scale":[{},{"time":0.6,"x":1.2}]})";
    j += R"(},"slots":{)";
    for (int i = 0; i < 5; ++i)
        j += std::string(i ? "," : "") + "\"s" + std::to_string(i * 5) +
             R"(":{"color":[{"color":"ffffffff"},{"time":0.6,"color":"ff8080c0"}],"attachment":[{"time":0.3,"name":"b"},{"time":0.5,"name":"a"}]})";
    j += R"(},"events":[{"time":0.3,"name":"hit"}]}}})";
    return j;
}

// Region names r0 to r3 have to match the i % 4 paths in the rig, and the page name has to match
// the one given to addImage.
constexpr const char* ATLAS = "bench.png\nsize: 64,64\nfilter: Linear,Linear\n"
                              "r0\n  bounds: 0, 0, 16, 16\nr1\n  bounds: 16, 0, 16, 16\n"
                              "r2\n  bounds: 0, 16, 16, 16\nr3\n  bounds: 16, 16, 16, 16\n";

// The context is declared first so that it is destroyed last, after the members that use GL.
struct Scene {
    std::unique_ptr<engine::GLContext> context;
    std::unique_ptr<engine::Renderer> renderer;
    std::shared_ptr<const skel::SkeletonData> data;
    std::vector<engine::RefPtr<skel::SkeletonNode>> nodes;

    bool build(bool dark = false) {
        context = engine::GLContext::createHeadless(128, 128);
        if (!context) return false;
        renderer = std::make_unique<engine::Renderer>();
        renderer->setProjection(engine::Mat4::orthographic(0, 128, 0, 128, -1, 1));
        engine::Image page;
        page.initWithRGBA(64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
        engine::TextureCache::instance().addImage(page, "bench.png");
        data = skel::SkeletonJson::load(rigJson(dark), ATLAS);
        // Checking the counts keeps a rig that loaded only in part from passing as a fast result.
        if (!data || data->bones.size() != BONES || data->slots.size() != SLOTS) return false;
        for (int i = 0; i < SKELETONS; ++i) {
            engine::RefPtr<skel::SkeletonNode> node(skel::SkeletonNode::createWithData(data));
            // Eight to a row: skeleton 39 lands in column 7, row 4, at (112, 96), inside the 128
            // by 128 view.
            node->setPosition(static_cast<float>(i % 8) * 16.f, static_cast<float>(i / 8) * 24.f);
            node->setAnimation(0, "walk", true);
            node->setAnimation(1, "upper", true);
            // Start offsets run from 0 to 1.443 s, so the last skeleton begins 0.443 s into its
            // second walk loop.
            node->update(static_cast<float>(i) * 0.037f);  // out of step, as units are
            nodes.push_back(node);
        }
        return true;
    }
    // Also runs after a failed build, when some members are still empty. The context outlives this
    // body, so GL objects are released while it still exists.
    ~Scene() {
        nodes.clear();
        data.reset();
        engine::TextureCache::instance().removeAllTextures();
        renderer.reset();
        engine::GLProgramCache::instance().clear();
        engine::AutoreleasePool::instance().clear();
    }
    void update() {
        // A fixed step keeps the animated work independent of how fast the machine runs: walk
        // loops every 60 calls.
        for (auto& n : nodes) n->update(1.f / 60.f);
    }
    void draw() {
        for (auto& n : nodes) n->visit(*renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
    }
};

// The runtime's share of a frame: 40 skeletons stepped (two tracks each) and drawn into the
// renderer's queue. The queue's flush to GL is outside the timing: on this machine GL is Mesa's
// software rasteriser, whose cost says nothing of a phone's GPU.
void updateAndDraw(benchmark::State& state, bool dark) {
    Scene scene;
    if (!scene.build(dark)) {
        state.SkipWithError("no headless GL context or the rig did not load");
        return;
    }
    for (auto _ : state) {
        scene.update();
        scene.draw();
        state.PauseTiming();
        // Needed in each iteration even though it isn't timed, or the queue would keep growing
        // from frame to frame.
        scene.renderer->flush();
        state.ResumeTiming();
    }
    // Dividing by the iterations relies on drawCalls adding up over the whole run; the renderer is
    // new for each run, so nothing carries over from an earlier one.
    state.counters["draw_calls_per_frame"] = static_cast<double>(scene.renderer->stats().drawCalls) /
                                             static_cast<double>(state.iterations());
}
void BM_FortySkeletonsUpdateAndDraw(benchmark::State& state) {
    updateAndDraw(state, false);
}
BENCHMARK(BM_FortySkeletonsUpdateAndDraw)->Unit(benchmark::kMicrosecond);

// The same with a dark colour on every slot: all of it drawn two-colour.
void BM_FortySkeletonsUpdateAndDrawTwoColor(benchmark::State& state) {
    updateAndDraw(state, true);
}
BENCHMARK(BM_FortySkeletonsUpdateAndDrawTwoColor)->Unit(benchmark::kMicrosecond);

// Draws nothing, so the gap between this and the update-and-draw result approximates the cost of
// filling the queue.
void BM_FortySkeletonsUpdateOnly(benchmark::State& state) {
    Scene scene;
    if (!scene.build()) {
        state.SkipWithError("no headless GL context or the rig did not load");
        return;
    }
    for (auto _ : state) scene.update();
}
BENCHMARK(BM_FortySkeletonsUpdateOnly)->Unit(benchmark::kMicrosecond);

// The same frame with the flush to the software rasteriser counted too, for reference.
void BM_FortySkeletonsWholeFrameOnMesa(benchmark::State& state) {
    Scene scene;
    if (!scene.build()) {
        state.SkipWithError("no headless GL context or the rig did not load");
        return;
    }
    for (auto _ : state) {
        scene.update();
        scene.draw();
        // Left inside the timing on purpose, with no pause around it, unlike in updateAndDraw.
        scene.renderer->flush();
    }
}
BENCHMARK(BM_FortySkeletonsWholeFrameOnMesa)->Unit(benchmark::kMicrosecond);

}  // namespace

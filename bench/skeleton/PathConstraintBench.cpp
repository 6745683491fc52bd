/*
 * Times one pose of a skeleton whose chain of bones is bound to a closed path by a path
 * constraint. The rig is assembled as JSON text for the requested bone count, speed mode and
 * rotate mode, then loaded once before timing starts. Each timed pass moves the constraint's
 * position and updates the world transforms, and three thin wrappers choose the modes to compare.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "skel/Skeleton.h"
#include "skel/SkeletonJson.h"

namespace {

// A tail of `bones` bones of length 12 following a closed four-curve loop of radius 100, the
// loop's knots weighted to two bones so the path is rebuilt from them every pose.
std::string rig(int bones, bool constantSpeed, const char* rotateMode) {
    // Bone order matters: root, w0 and w1 take indices 0, 1 and 2, which the weighted vertices
    // below refer to by number.
    std::string j = R"({"bones":[{"name":"root"},{"name":"w0","parent":"root"},{"name":"w1","parent":"root","x":5})";
    for (int i = 0; i < bones; ++i) {
        j += R"(,{"name":"t)";
        j += std::to_string(i);
        j += R"(","parent":")";
        if (i) {
            j += 't';
            j += std::to_string(i - 1);
        } else {
            j += "root";
        }
        // Each bone after the first sits 12 along its parent, exactly at the parent's tip.
        j += i ? R"(","length":12,"x":12})" : R"(","length":12})";
    }
    j += R"(],"slots":[{"name":"path","bone":"root","attachment":"loop"}],)"
         R"("skins":[{"name":"default","attachments":{"path":{"loop":{"type":"path","closed":true,"constantSpeed":)";
    j += constantSpeed ? "true" : "false";
    // The lengths are running totals of quarter circles: 2π · 100 / 4 is about 157, up to 628 for
    // the full loop.
    j += R"(,"lengths":[157,314,471,628],"vertexCount":12,"vertices":[)";
    const float k = 55.23f;
    for (int n = 0; n < 4; ++n) {
        // For n = 1 the knot is (0, 100) and the tangent (-1, 0), so the three points run (55.23,
        // 100), (0, 100), (-55.23, 100): handle, knot, handle.
        float a = static_cast<float>(n) * 1.5707963f, x = 100 * std::cos(a), y = 100 * std::sin(a);
        float tx = -std::sin(a), ty = std::cos(a);
        for (float h : {-k, 0.f, k}) {
            // Skips the comma only before the very first vertex; h is a copy of -k, so the exact
            // comparison holds.
            if (n || h != -k) j += ',';
            // Half on w0 at the origin, half on w1 at (5, 0): together the point itself.
            j += "2,1,";
            j += std::to_string(x + tx * h);
            j += ',';
            j += std::to_string(y + ty * h);
            j += ",0.5,2,";
            j += std::to_string(x + tx * h - 5);
            j += ',';
            j += std::to_string(y + ty * h);
            j += ",0.5";
        }
    }
    j += R"(]}}}}],"path":[{"name":"follow","bones":[)";
    for (int i = 0; i < bones; ++i) {
        if (i) j += ',';
        j += "\"t";
        j += std::to_string(i);
        j += '"';
    }
    j += R"(],"target":"path","rotateMode":")";
    j += rotateMode;
    j += R"(","position":0.1}]})";
    return j;
}

void pose(benchmark::State& state, bool constantSpeed, const char* rotateMode) {
    const int bones = static_cast<int>(state.range(0));
    auto data = skel::SkeletonJson().readSkeletonData(rig(bones, constantSpeed, rotateMode));
    if (!data) {
        state.SkipWithError("rig did not load");
        return;
    }
    skel::Skeleton skeleton(*data);
    float position = 0.f;
    for (auto _ : state) {
        // A moving position, as an animation keys it.
        position += 0.001f;
        // Replaces the rig's starting 0.1. The value is never wrapped here, so it passes 1 after
        // about a thousand poses.
        skeleton.pathConstraints()[0]->position = position;
        skeleton.updateWorldTransform();
        benchmark::DoNotOptimize(skeleton.bones().back()->worldX);
    }
    // Items are chain bones, so time per item can be compared between the two sizes.
    state.SetItemsProcessed(state.iterations() * bones);
}

void BM_PathTangentConstantSpeed(benchmark::State& s) { pose(s, true, "tangent"); }
void BM_PathChainScaleConstantSpeed(benchmark::State& s) { pose(s, true, "chainScale"); }
void BM_PathTangentByLengths(benchmark::State& s) { pose(s, false, "tangent"); }

}  // namespace

// At 40 bones the chain is 480 long, still shorter than the 628 loop.
BENCHMARK(BM_PathTangentConstantSpeed)->Arg(10)->Arg(40);
BENCHMARK(BM_PathChainScaleConstantSpeed)->Arg(10)->Arg(40);
BENCHMARK(BM_PathTangentByLengths)->Arg(10)->Arg(40);

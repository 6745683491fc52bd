// skelview: draws a skeleton package headless into PNG frames or a contact sheet. See --help.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FrameRenderer.h"
#include "SkeletonSource.h"
#include "ViewerOptions.h"
#include "engine/GLContext.h"
#include "engine/GLProgramCache.h"
#include "engine/TextureCache.h"

namespace {

using skelview::ViewerOptions;

// Prints names in the order the data stores them, which for animations is also the order of the
// sheet's rows.
void list(const skel::SkeletonData& d) {
    std::printf("bones (%zu):", d.bones.size());
    for (const auto& b : d.bones) std::printf(" %s", b.name.c_str());
    std::printf("\nslots (%zu):", d.slots.size());
    for (const auto& s : d.slots) std::printf(" %s", s.name.c_str());
    std::printf("\nskins (%zu):", d.skins.size());
    for (const auto& s : d.skins) std::printf(" %s", s->name().c_str());
    std::printf("\nevents (%zu):", d.events.size());
    for (const auto& e : d.events) std::printf(" %s", e->name.c_str());
    std::printf("\nanimations (%zu):\n", d.animations.size());
    for (const auto& a : d.animations) {
        std::printf("  %-24s %7.3f s", a->name().c_str(), static_cast<double>(a->duration()));
        // The map groups repeated events and sorts them by name: keys step, land, step print as
        // "land x1  step x2".
        std::map<std::string, int> counts;
        // An animation without events may have no event timeline.
        if (a->eventTimeline())
            for (const skel::Event& e : a->eventTimeline()->events()) ++counts[e.name()];
        for (const auto& [name, n] : counts) std::printf("  %s x%d", name.c_str(), n);
        std::printf("\n");
    }
}

// Shows two times, since an event fires during the step that passes it: with frames at 0.25 and
// 0.5, an event keyed at 0.3 is printed under frame 0.500.
void printEvent(float frameTime, const skel::Event& e) {
    std::printf("  frame %.3f s: event %s at %.3f (int %d, float %g, string \"%s\")\n", static_cast<double>(frameTime),
                e.name().c_str(), static_cast<double>(e.time), e.intValue, static_cast<double>(e.floatValue),
                e.stringValue.c_str());
}

int run(const ViewerOptions& o) {
    // The size is provisional; the renderer resizes the context to the cell before drawing. The
    // context has to exist even for --list, because loading uploads the page images.
    auto context = engine::GLContext::createHeadless(64, 64);
    if (!context) {
        std::fprintf(stderr, "skelview: no headless GL context (EGL on Mesa is needed)\n");
        return 1;
    }
    // GL objects of the caches go while the context still exists.
    struct ReleaseCaches {
        ~ReleaseCaches() {
            engine::TextureCache::instance().removeAllTextures();
            engine::GLProgramCache::instance().clear();
        }
    } releaseCaches;
    // Locals are destroyed in reverse order, so the skeleton and renderer declared from here on go
    // first, then the caches, and the context last. Keep new GL users below this point.
    std::string error;
    skelview::SkeletonSource source = skelview::SkeletonSource::load(o.input, o.atlas, o.scale, error);
    if (!source.data) {
        std::fprintf(stderr, "skelview: %s\n", error.c_str());
        return 1;
    }
    const skel::SkeletonData& data = *source.data;
    // Comes before the name checks, so a mistyped skin or animation does not block the list that
    // their messages point to.
    if (o.list) {
        list(data);
        return 0;
    }
    if (!o.skin.empty() && !data.findSkin(o.skin)) {
        std::fprintf(stderr, "skelview: no skin named %s (see --list)\n", o.skin.c_str());
        return 1;
    }
    if (!o.animation.empty() && !data.findAnimation(o.animation)) {
        std::fprintf(stderr, "skelview: no animation named %s (see --list)\n", o.animation.c_str());
        return 1;
    }
    // Also guards the front() call below, which needs at least one animation.
    if (data.animations.empty()) {
        std::fprintf(stderr, "skelview: %s has no animations\n", source.name.c_str());
        return 1;
    }
    // A named animation is the sole entry. Otherwise single frames take the first animation and a
    // sheet takes them all.
    std::vector<std::string> animations;
    if (!o.animation.empty())
        animations.push_back(o.animation);
    else if (!o.outDir.empty())
        animations.push_back(data.animations.front()->name());
    else
        for (const auto& a : data.animations) animations.push_back(a->name());

    skelview::FrameRenderer renderer(*context, source.data, o.skin, o.background);
    // The parser sets both cell sides or neither, so testing the width is enough. fit() gets the
    // same frames and fps as render() so that it measures the poses that will be drawn.
    if (o.cellWidth > 0)
        renderer.setCellSize(o.cellWidth, o.cellHeight);
    else
        renderer.fit(animations, o.frames, o.fps, o.margin);
    skelview::FrameRenderer::EventSink sink;
    if (o.events) sink = printEvent;

    int status = 0;
    if (!o.outDir.empty()) {
        // The error code form does not throw; if the folder cannot be made, the writes below fail
        // and report it.
        std::error_code ec;
        std::filesystem::create_directories(o.outDir, ec);
        const std::string& name = animations.front();
        std::printf("%s: %d x %d\n", name.c_str(), renderer.cellWidth(), renderer.cellHeight());
        std::vector<skelview::Frame> frames = renderer.render(name, o.frames, o.fps, sink);
        for (size_t i = 0; i < frames.size(); ++i) {
            char file[32];
            // Frame 7 of animation walk in hero.zol becomes hero_walk_007.png.
            std::snprintf(file, sizeof file, "_%03zu.png", i);
            std::string path = (std::filesystem::path(o.outDir) / (source.name + "_" + name + file)).string();
            if (skelview::writeFrame(path, frames[i], renderer.cellWidth(), renderer.cellHeight())) {
                std::printf("  %.3f s  %s\n", static_cast<double>(frames[i].time), path.c_str());
            } else {
                std::fprintf(stderr, "skelview: cannot write %s\n", path.c_str());
                // One failed file does not stop the rest, but the run still ends with 1.
                status = 1;
            }
        }
    } else {
        // Without --sheet the file goes into the current folder, not beside the skeleton.
        std::string path = o.sheet.empty() ? source.name + "_sheet.png" : o.sheet;
        std::vector<std::vector<skelview::Frame>> rows;
        std::printf("%s: %zu rows of %d cells, %d x %d each\n", path.c_str(), animations.size(), o.frames,
                    renderer.cellWidth(), renderer.cellHeight());
        for (size_t r = 0; r < animations.size(); ++r) {
            // Not null: each name was either checked above or taken from the data itself.
            const skel::Animation* a = data.findAnimation(animations[r]);
            std::printf("  row %zu: %s (%.3f s)\n", r, animations[r].c_str(), static_cast<double>(a->duration()));
            // All rows stay in memory until the sheet is written, because its width depends on the
            // longest one.
            rows.push_back(renderer.render(animations[r], o.frames, o.fps, sink));
        }
        if (!skelview::writeSheet(path, rows, renderer.cellWidth(), renderer.cellHeight())) {
            std::fprintf(stderr, "skelview: cannot write %s\n", path.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    ViewerOptions options;
    std::string error;
    // Parsing comes before the help check, so "--help" together with an unknown option still ends
    // with 2. Errors and their usage text go to stderr, requested help to stdout.
    if (!ViewerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "skelview: %s\n\n%s", error.c_str(), ViewerOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(ViewerOptions::usage(), stdout);
        return 0;
    }
    return run(options);
}

// libFuzzer target for the skeleton readers and the runtime on what they accept: the input is
// skeleton JSON, then a NUL byte, then atlas text. Whatever loads is posed through every animation
// (with mixing, skins and boxes) and its geometry computed as drawing does, since a file that loads
// must also play and draw without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "skel/AnimatedSkeleton.h"
#include "skel/Attachment.h"
#include "skel/Atlas.h"
#include "skel/SkeletonJson.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "skeleton fuzz invariant broken: %s\n", what);
    std::abort();
}

// The vertices the node would draw for each visible attachment, in draw order.
void computeGeometry(const skel::Skeleton& skeleton) {
    std::vector<float> world;
    for (const skel::Slot* slot : skeleton.drawOrder()) {
        const skel::Attachment* attachment = slot->attachment();
        if (!attachment) continue;
        if (attachment->type() == skel::AttachmentType::REGION) {
            world.resize(8);
            static_cast<const skel::RegionAttachment*>(attachment)->computeWorldVertices(*slot, world.data());
            continue;
        }
        const auto* vertices = dynamic_cast<const skel::VertexAttachment*>(attachment);
        if (!vertices) continue;
        check(vertices->worldVerticesLength >= 0, "vertex count");
        world.resize(size_t(vertices->worldVerticesLength));
        vertices->computeWorldVertices(*slot, world.data());
        if (attachment->type() != skel::AttachmentType::MESH) continue;
        const auto* mesh = static_cast<const skel::MeshAttachment*>(attachment);
        for (unsigned short index : mesh->triangles)
            check(size_t(index) * 2 + 1 < world.size(), "triangle past the vertices");
        check(mesh->uvs.size() >= world.size() || mesh->region == nullptr, "uvs for every vertex");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view json = input.substr(0, split);
    const std::string_view atlasText = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    skel::Atlas::listPageNames(atlasText);
    const auto atlas = skel::Atlas::parse(atlasText);
    const std::shared_ptr<const skel::SkeletonData> skeleton =
        skel::SkeletonJson(atlas.get()).readSkeletonData(json);
    if (!skeleton) return 0;

    skel::AnimatedSkeleton animated(skeleton);
    animated.stateData().setDefaultMix(0.1f);
    animated.lockRootBone();
    for (const auto& skin : skeleton->skins) animated.setSkin(skin->name());
    size_t played = 0;
    for (const auto& animation : skeleton->animations) {
        if (++played > 8) break;
        animated.setAnimation(0, animation->name(), played % 2 == 0);
        animated.addAnimation(1, animation->name(), false, 0.05f);
        for (const float dt : {0.f, 1.f / 60, 0.25f, 3.f, 1.f / 60}) {
            animated.update(dt);
            computeGeometry(animated.skeleton());
        }
        animated.takeRootMotion();
        for (const auto& slot : skeleton->slots) animated.boundingBoxVertices(slot.name, slot.attachmentName);
    }
    animated.freeRootBone();
    animated.clearTracks();
    animated.update(1.f / 60);
    return 0;
}

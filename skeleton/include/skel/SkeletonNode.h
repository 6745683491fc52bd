#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "skel/AnimatedSkeleton.h"
#include "skel/Clipper.h"

namespace engine {
class Texture2D;
}

namespace skel {

// The engine node that shows one animated skeleton. Skeleton space is the node's space (the
// skeleton's origin at the node's position). It steps its animation in update() on the node's own
// scheduler, draws every run of attachments that share an atlas page and blend mode as one batch,
// honours each page's premultiplied alpha, cuts what clipping attachments cover, and multiplies
// the node's displayed colour and opacity into every attachment (a tint). A run with a slot whose
// dark colour is not black draws with the two-colour program; other runs pay nothing for it.
class SkeletonNode : public engine::Node {
public:
    // Shares the data: it stays alive while the node does, whoever else lets it go. Hand in the
    // atlas its attachments use with it (kept by the data, or owned beside it through an aliasing
    // pointer). Autoreleased; null for null data.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);
    // Owns what it reads: the atlas (its pages already in the texture cache) and the skeleton.
    // Null (with a log line) when either does not load.
    static SkeletonNode* createWithText(std::string_view json, std::string_view atlasText, float scale = 1.f);
    // The same from two files found through the engine's search paths.
    static SkeletonNode* createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.f);

    AnimatedSkeleton& animated() { return *_animated; }
    const AnimatedSkeleton& animated() const { return *_animated; }
    Skeleton& skeleton() { return _animated->skeleton(); }
    AnimationState& state() { return _animated->state(); }
    const SkeletonData& data() const { return _animated->data(); }

    // Pass-throughs; null (and nothing changes) for an unknown animation.
    TrackEntry* setAnimation(int track, std::string_view name, bool loop) {
        return _animated->setAnimation(track, name, loop);
    }
    TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay = 0.f) {
        return _animated->addAnimation(track, name, loop, delay);
    }
    void clearTracks() { _animated->clearTracks(); }
    void clearTrack(int track) { _animated->clearTrack(track); }
    bool hasAnimation(std::string_view name) const { return _animated->hasAnimation(name); }
    Bone* findBone(std::string_view name) const { return _animated->findBone(name); }
    Slot* findSlot(std::string_view name) const { return _animated->findSlot(name); }
    bool setSkin(std::string_view name) { return _animated->setSkin(name); }
    bool setAttachment(std::string_view slot, std::string_view attachment) {
        return _animated->setAttachment(slot, attachment);
    }
    Attachment* getAttachment(std::string_view slot, std::string_view attachment) const {
        return _animated->getAttachment(slot, attachment);
    }
    std::vector<engine::Vec2> boundingBoxVertices(std::string_view slot, std::string_view attachment) const {
        return _animated->boundingBoxVertices(slot, attachment);
    }
    // The default crossfade between any two animations, in seconds.
    void setMix(float seconds) { _animated->stateData().setDefaultMix(seconds); }

    // Root motion (see AnimatedSkeleton).
    void lockRootBone() { _animated->lockRootBone(); }
    void freeRootBone() { _animated->freeRootBone(); }
    void resetRootBone() { _animated->resetRootBone(); }
    engine::Vec2 takeRootMotion() { return _animated->takeRootMotion(); }

    // Multiplies the node's own steps; 0 holds the current frame.
    void setTimeScale(float scale) { _animated->timeScale = scale; }
    float getTimeScale() const { return _animated->timeScale; }

    void setStartListener(std::function<void(TrackEntry&)> fn) { state().listener.start = std::move(fn); }
    void setEndListener(std::function<void(TrackEntry&)> fn) { state().listener.end = std::move(fn); }
    void setCompleteListener(std::function<void(TrackEntry&, int loopCount)> fn) {
        state().listener.complete = std::move(fn);
    }
    void setEventListener(std::function<void(TrackEntry&, const Event&)> fn) {
        state().listener.event = std::move(fn);
    }

    void update(float dt) override;
    void draw(engine::Renderer& renderer, const engine::Mat4& transform, uint32_t flags) override;

    // Batches handed to the renderer by the last draw (one per run of page and blend mode), and
    // how many of them were two-colour.
    size_t lastBatchCount() const { return _lastBatches; }
    size_t lastTwoColorBatchCount() const { return _lastTwoColorBatches; }

protected:
    SkeletonNode() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data);

private:
    struct Batch {
        engine::Texture2D* texture = nullptr;
        engine::BlendFunc blend;
        bool pma = false;
        bool twoColor = false;  // vertices in _twoColorVertices
    };
    void addSlot(engine::Renderer& renderer, const engine::Mat4& transform, const Slot& slot,
                 const engine::Color4F& nodeColor);
    void flushBatch(engine::Renderer& renderer, const engine::Mat4& transform);
    void makeBatchTwoColor();

    std::unique_ptr<AnimatedSkeleton> _animated;
    std::vector<float> _world;  // scratch: skeleton-space positions of one attachment
    std::vector<engine::V3F_C4B_T2F> _vertices;
    std::vector<engine::V3F_C4B_C4B_T2F> _twoColorVertices;
    std::vector<uint16_t> _indices;
    Batch _batch;
    size_t _lastBatches = 0, _lastTwoColorBatches = 0;
    Clipper _clipper;
    int _clipEnd = -1;  // the slot after which clipping stops
    std::vector<float> _clippedWorld, _clippedUVs;
    std::vector<uint16_t> _clippedTriangles;
};

}  // namespace skel

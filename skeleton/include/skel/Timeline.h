#pragma once

#include <string>
#include <vector>

#include "skel/Curve.h"
#include "skel/EventData.h"

namespace skel {

class Skeleton;
class VertexAttachment;

enum class TimelineType {
    ROTATE, TRANSLATE, SCALE, SHEAR, ATTACHMENT, COLOR, TWO_COLOR, DEFORM, DRAW_ORDER, IK, TRANSFORM,
    PATH_POSITION, PATH_SPACING, PATH_MIX
};

// Sets part of a skeleton's pose from an animation at a time. alpha blends from the current value
// (1 = the animation's value). Discrete timelines (attachment, draw order) ignore alpha. Times are
// doubles, as the animation state keeps them, and meet the float keys only here.
class Timeline {
public:
    explicit Timeline(TimelineType type, int target) : _type(type), _target(target) {}
    virtual ~Timeline() = default;

    TimelineType type() const { return _type; }
    int target() const { return _target; }
    // One id per animated property, to tell whether two animations key the same thing.
    long propertyId() const { return (static_cast<long>(_type) << 24) + _target; }
    bool isDiscrete() const { return _type == TimelineType::ATTACHMENT || _type == TimelineType::DRAW_ORDER; }
    virtual float duration() const = 0;
    // The first key's time; before it apply() leaves the property as it is.
    virtual float start() const = 0;
    virtual void apply(Skeleton& skeleton, double time, float alpha) const = 0;
    // Moves the property toward its setup value by alpha: what the lowest track shows before the
    // first key, so a crossfade into a later key starts from the setup pose.
    virtual void toSetup(Skeleton& skeleton, float alpha) const = 0;

private:
    TimelineType _type;
    int _target;
};

// Keys of `stride` floats with a curve from each key to the next.
class CurveTimeline : public Timeline {
public:
    CurveTimeline(TimelineType type, int target, int stride) : Timeline(type, target), _stride(stride) {}

    void addFrame(float time, const float* values, const Curve& curve);
    int frameCount() const { return static_cast<int>(_times.size()); }
    float duration() const override { return _times.empty() ? 0.f : _times.back(); }
    float start() const override { return _times.empty() ? 0.f : _times.front(); }
    // Interpolated values at time; false before the first key. Angular channels take the short way.
    bool sample(double time, float* out, bool angular = false) const;
    // Index of the last key at or before time (-1 before the first), and the eased fraction to the next.
    int locate(double time, float& percent) const;

protected:
    int _stride;
    std::vector<float> _times;
    std::vector<float> _values;
    std::vector<Curve> _curves;
};

// What a partial rotation (a crossfade) keeps from frame to frame: the turn it took last, so that
// it goes on the same way round instead of flipping when the short way changes sides.
struct RotationMix {
    float turn = 0.f;
    bool started = false;
};

class BoneTimeline : public CurveTimeline {
public:
    BoneTimeline(TimelineType type, int bone) : CurveTimeline(type, bone, type == TimelineType::ROTATE ? 1 : 2) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;
    // A rotation blended by alpha that turns the way `kept` turned on its first frame. Before the
    // first key it turns toward the setup rotation when setupBeforeKeys, else does nothing.
    void mixRotation(Skeleton& skeleton, double time, float alpha, bool setupBeforeKeys,
                     RotationMix& kept) const;
};

// COLOR: r, g, b, a. TWO_COLOR: r, g, b, a, dark r, g, b.
class ColorTimeline : public CurveTimeline {
public:
    ColorTimeline(TimelineType type, int slot) : CurveTimeline(type, slot, type == TimelineType::COLOR ? 4 : 7) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;
};

// mix, softness; bend direction, compress and stretch held per key.
class IkTimeline : public CurveTimeline {
public:
    explicit IkTimeline(int constraint) : CurveTimeline(TimelineType::IK, constraint, 2) {}
    void addFrame(float time, float mix, float softness, int bend, bool compress, bool stretch, const Curve& c);
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;

private:
    std::vector<int> _bend;
    std::vector<unsigned char> _compress, _stretch;
};

// rotate, translate, scale and shear mixes.
class TransformTimeline : public CurveTimeline {
public:
    explicit TransformTimeline(int constraint) : CurveTimeline(TimelineType::TRANSFORM, constraint, 4) {}
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;
};

// Whole vertex arrays per key: positions for unweighted attachments, offsets for weighted ones.
class DeformTimeline : public CurveTimeline {
public:
    DeformTimeline(int slot, const VertexAttachment* attachment)
        : CurveTimeline(TimelineType::DEFORM, slot, 0), _attachment(attachment) {}
    void addFrame(float time, std::vector<float> vertices, const Curve& curve);
    const VertexAttachment* attachment() const { return _attachment; }
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;

private:
    const VertexAttachment* _attachment;
    std::vector<std::vector<float>> _frames;
};

// Attachment and draw order keys are set, not blended; toSetup() restores the setup pose whatever
// the alpha.
class DiscreteTimeline : public Timeline {
public:
    using Timeline::Timeline;
    float duration() const override { return _times.empty() ? 0.f : _times.back(); }
    float start() const override { return _times.empty() ? 0.f : _times.front(); }

protected:
    // The last key at or before time; -1 before the first.
    int keyAt(double time) const;
    std::vector<float> _times;
};

class AttachmentTimeline : public DiscreteTimeline {
public:
    explicit AttachmentTimeline(int slot) : DiscreteTimeline(TimelineType::ATTACHMENT, slot) {}
    void addFrame(float time, std::string name);
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;

private:
    std::vector<std::string> _names;  // empty: no attachment
};

class DrawOrderTimeline : public DiscreteTimeline {
public:
    DrawOrderTimeline() : DiscreteTimeline(TimelineType::DRAW_ORDER, 0) {}
    // order[i] is the slot drawn at position i; empty means the setup order.
    void addFrame(float time, std::vector<int> order);
    void apply(Skeleton& skeleton, double time, float alpha) const override;
    void toSetup(Skeleton& skeleton, float alpha) const override;

private:
    std::vector<std::vector<int>> _orders;
};

// Not a pose: the keys are collected between two times.
class EventTimeline {
public:
    void addFrame(Event event);  // keys must come in time order
    float duration() const { return _events.empty() ? 0.f : _events.back().time; }
    size_t size() const { return _events.size(); }
    const std::vector<Event>& events() const { return _events; }
    // Keys with from < time <= to, in time order; from < 0 includes keys at 0.
    template <typename Fn>
    void collect(double from, double to, Fn&& fn) const {
        for (const Event& e : _events) {
            if (e.time > to) break;
            if (e.time > from) fn(e);
        }
    }

private:
    std::vector<Event> _events;
};

}  // namespace skel

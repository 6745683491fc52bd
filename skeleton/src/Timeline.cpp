/*
 * Samples keyed values at a given time and blends them into a skeleton's bones, slots, constraints
 * and draw order. Curve timelines find their key with locate, which also eases the progress
 * towards the next key; the discrete ones take the last key reached. Blended values move from
 * where they stand towards the keyed value by alpha, so the result depends on what earlier calls
 * left in the skeleton. The toSetup methods go back to the setup pose in the same way. Keys must
 * be added in time order, because the lookups are binary searches.
 */
#include "skel/Timeline.h"

#include <algorithm>
#include <cmath>

#include "MathUtil.h"
#include "skel/Skeleton.h"
#include "skel/SkeletonData.h"

namespace skel {

void CurveTimeline::addFrame(float time, const float* values, const Curve& curve) {
    // The arrays grow together: key i owns _times[i], _curves[i] and the _stride floats from i *
    // _stride, so values must point to at least _stride floats.
    _times.push_back(time);
    _values.insert(_values.end(), values, values + _stride);
    _curves.push_back(curve);
}

// Returns the last key at or before time, or -1 when there is none. On the last key percent stays
// 0, as nothing follows to blend with. With keys at 0, 1 and 3, time 2 gives index 1 and the curve
// applied to 0.5.
int CurveTimeline::locate(double time, float& percent) const {
    percent = 0.f;
    if (_times.empty() || time < _times.front()) return -1;
    int n = frameCount();
    if (time >= _times.back()) return n - 1;
    // Clamped: keys out of time order must not lead outside the arrays.
    int i = std::clamp(
        static_cast<int>(std::upper_bound(_times.begin(), _times.end(), time) - _times.begin()) - 1, 0,
        n - 2);
    float span = _times[i + 1] - _times[i];
    percent = _curves[i].apply(span > 0.f ? static_cast<float>((time - _times[i]) / span) : 1.f);
    return i;
}

bool CurveTimeline::sample(double time, float* out, bool angular) const {
    float p;
    int i = locate(time, p);
    // out stays untouched here; mixRotation relies on that to read 0 as the setup angle.
    if (i < 0) return false;
    const float* a = &_values[static_cast<size_t>(i) * _stride];
    if (i == frameCount() - 1) {
        std::copy(a, a + _stride, out);
        return true;
    }
    const float* b = a + _stride;
    for (int k = 0; k < _stride; ++k) {
        float delta = b[k] - a[k];
        // Takes the short way round: from 170 to -170 the delta of -340 becomes 20, so halfway
        // lies at 180.
        if (angular) delta = math::wrapDegrees(delta);
        out[k] = a[k] + delta * p;
    }
    return true;
}

void BoneTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    Bone& bone = *skeleton.bones()[target()];
    if (!bone.active) return;
    // sample writes _stride floats, so a bone timeline's stride must not exceed 2.
    float v[2];
    if (!sample(time, v, type() == TimelineType::ROTATE)) return;
    const BoneData& s = bone.data();
    switch (type()) {
        case TimelineType::ROTATE:
            // Keys are offsets from the setup angle. With setup 10, key 30 and a current angle of
            // 20, the turn is 20, and alpha 0.5 leaves the bone at 30.
            bone.rotation += math::wrapDegrees(s.rotation + v[0] - bone.rotation) * alpha;
            break;
        case TimelineType::TRANSLATE:
            bone.x += (s.x + v[0] - bone.x) * alpha;
            bone.y += (s.y + v[1] - bone.y) * alpha;
            break;
        case TimelineType::SCALE:
            // Scale keys multiply the setup scale where the other channels add to it: setup 2 with
            // key 1.5 aims at 3.
            bone.scaleX += (s.scaleX * v[0] - bone.scaleX) * alpha;
            bone.scaleY += (s.scaleY * v[1] - bone.scaleY) * alpha;
            break;
        case TimelineType::SHEAR:
            bone.shearX += (s.shearX + v[0] - bone.shearX) * alpha;
            bone.shearY += (s.shearY + v[1] - bone.shearY) * alpha;
            break;
        default: break;
    }
}

void BoneTimeline::toSetup(Skeleton& skeleton, float alpha) const {
    Bone& bone = *skeleton.bones()[target()];
    if (!bone.active) return;
    const BoneData& s = bone.data();
    switch (type()) {
        case TimelineType::ROTATE:
            bone.rotation += math::wrapDegrees(s.rotation - bone.rotation) * alpha;
            break;
        case TimelineType::TRANSLATE:
            bone.x += (s.x - bone.x) * alpha;
            bone.y += (s.y - bone.y) * alpha;
            break;
        case TimelineType::SCALE:
            bone.scaleX += (s.scaleX - bone.scaleX) * alpha;
            bone.scaleY += (s.scaleY - bone.scaleY) * alpha;
            break;
        case TimelineType::SHEAR:
            bone.shearX += (s.shearX - bone.shearX) * alpha;
            bone.shearY += (s.shearY - bone.shearY) * alpha;
            break;
        default: break;
    }
}

// Blends rotation like apply, but kept carries the last turn from call to call, so one mix must
// pass the same object each time.
void BoneTimeline::mixRotation(Skeleton& skeleton, double time, float alpha, bool setupBeforeKeys,
                               RotationMix& kept) const {
    Bone& bone = *skeleton.bones()[target()];
    if (!bone.active) return;
    float v = 0.f;
    // When sampling fails v is still 0, so with setupBeforeKeys the bone is mixed towards its
    // setup angle.
    if (!sample(time, &v, true) && !setupBeforeKeys) return;
    float turn = math::wrapDegrees(bone.data().rotation + v - bone.rotation);
    // Of the turns that reach the same angle, the one nearest last frame's: the mix keeps the way
    // round it started with, and only a target passing through the current angle reverses it.
    if (kept.started) turn += 360.f * std::round((kept.turn - turn) / 360.f);
    // The turn is stored before alpha scales it and may pass 180: after a turn of 170, a wrapped
    // turn of -175 becomes 185, and the bone keeps going the same way round.
    kept = {turn, true};
    bone.rotation += turn * alpha;
}

void ColorTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    Slot& slot = *skeleton.slots()[target()];
    // Room for both layouts: four floats of light colour, then three of dark for TWO_COLOR. The
    // dark alpha is left alone.
    float v[7];
    if (!sample(time, v)) return;
    engine::Color4F& c = slot.color;
    c.r += (v[0] - c.r) * alpha;
    c.g += (v[1] - c.g) * alpha;
    c.b += (v[2] - c.b) * alpha;
    c.a += (v[3] - c.a) * alpha;
    if (type() == TimelineType::TWO_COLOR) {
        engine::Color4F& d = slot.dark;
        d.r += (v[4] - d.r) * alpha;
        d.g += (v[5] - d.g) * alpha;
        d.b += (v[6] - d.b) * alpha;
    }
}

void ColorTimeline::toSetup(Skeleton& skeleton, float alpha) const {
    Slot& slot = *skeleton.slots()[target()];
    const engine::Color4F& s = slot.data().color;
    engine::Color4F& c = slot.color;
    c.r += (s.r - c.r) * alpha;
    c.g += (s.g - c.g) * alpha;
    c.b += (s.b - c.b) * alpha;
    c.a += (s.a - c.a) * alpha;
    if (type() == TimelineType::TWO_COLOR) {
        const engine::Color4F& sd = slot.data().dark;
        engine::Color4F& d = slot.dark;
        d.r += (sd.r - d.r) * alpha;
        d.g += (sd.g - d.g) * alpha;
        d.b += (sd.b - d.b) * alpha;
    }
}

void IkTimeline::addFrame(float time, float mix, float softness, int bend, bool compress, bool stretch,
                          const Curve& c) {
    const float v[2] = {mix, softness};
    CurveTimeline::addFrame(time, v, c);
    // The flags lie in arrays parallel to the curve keys, so the index from locate serves them
    // too.
    _bend.push_back(bend);
    _compress.push_back(compress);
    _stretch.push_back(stretch);
}

void IkTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    IkConstraint& ik = *skeleton.ikConstraints()[target()];
    float p;
    int i = locate(time, p);
    float v[2];
    if (i < 0 || !sample(time, v)) return;
    ik.mix += (v[0] - ik.mix) * alpha;
    ik.softness += (v[1] - ik.softness) * alpha;
    // The flags cannot be blended: they take the key's value at once, however small alpha is.
    ik.bendDirection = _bend[i];
    ik.compress = _compress[i] != 0;
    ik.stretch = _stretch[i] != 0;
}

void IkTimeline::toSetup(Skeleton& skeleton, float alpha) const {
    IkConstraint& ik = *skeleton.ikConstraints()[target()];
    const IkConstraintData& s = ik.data();
    ik.mix += (s.mix - ik.mix) * alpha;
    ik.softness += (s.softness - ik.softness) * alpha;
    ik.bendDirection = s.bendDirection;
    ik.compress = s.compress;
    ik.stretch = s.stretch;
}

void TransformTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    TransformConstraint& c = *skeleton.transformConstraints()[target()];
    float v[4];
    if (!sample(time, v)) return;
    c.rotateMix += (v[0] - c.rotateMix) * alpha;
    c.translateMix += (v[1] - c.translateMix) * alpha;
    c.scaleMix += (v[2] - c.scaleMix) * alpha;
    c.shearMix += (v[3] - c.shearMix) * alpha;
}

void TransformTimeline::toSetup(Skeleton& skeleton, float alpha) const {
    TransformConstraint& c = *skeleton.transformConstraints()[target()];
    const TransformConstraintData& s = c.data();
    c.rotateMix += (s.rotateMix - c.rotateMix) * alpha;
    c.translateMix += (s.translateMix - c.translateMix) * alpha;
    c.scaleMix += (s.scaleMix - c.scaleMix) * alpha;
    c.shearMix += (s.shearMix - c.shearMix) * alpha;
}

// Each key owns a whole vertex array. Neighbouring keys need equal lengths, since apply reads the
// next key up to the length of the current one.
void DeformTimeline::addFrame(float time, std::vector<float> vertices, const Curve& curve) {
    _times.push_back(time);
    _curves.push_back(curve);
    _frames.push_back(std::move(vertices));
}

namespace {

// The slot's attachment when this timeline deforms it, else null.
const VertexAttachment* deformed(const Slot& slot, const VertexAttachment* keyed) {
    const Attachment* att = slot.attachment();
    if (!att || (att->type() != AttachmentType::MESH && att->type() != AttachmentType::BOUNDING_BOX &&
                 att->type() != AttachmentType::CLIPPING && att->type() != AttachmentType::PATH))
        return nullptr;
    const auto* va = static_cast<const VertexAttachment*>(att);
    // Matching on deformAttachment lets an attachment that names another as its deform source
    // follow the keys made for that one.
    return va->deformAttachment == keyed ? va : nullptr;
}

// The setup vertices of a deform of n floats: positions (unweighted) or no offsets (weighted).
float setupVertex(const VertexAttachment& va, size_t k) {
    return va.weighted() || k >= va.vertices.size() ? 0.f : va.vertices[k];
}

}  // namespace

void DeformTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    Slot& slot = *skeleton.slots()[target()];
    const VertexAttachment* va = deformed(slot, _attachment);
    if (!va) return;
    float p;
    int i = locate(time, p);
    if (i < 0) return;
    const std::vector<float>& a = _frames[i];
    const std::vector<float>& b = i + 1 < frameCount() ? _frames[i + 1] : a;
    size_t n = a.size();
    std::vector<float>& out = slot.deform;
    // A deform that is empty or of another size restarts from the setup shape, so an alpha below 1
    // blends from there and not from zeros.
    if (out.size() != n) {
        out.resize(n);
        for (size_t k = 0; k < n; ++k) out[k] = setupVertex(*va, k);
    }
    for (size_t k = 0; k < n; ++k) {
        float target = a[k] + (b[k] - a[k]) * p;
        out[k] += (target - out[k]) * alpha;
    }
}

void DeformTimeline::toSetup(Skeleton& skeleton, float alpha) const {
    Slot& slot = *skeleton.slots()[target()];
    const VertexAttachment* va = deformed(slot, _attachment);
    if (!va || slot.deform.empty()) return;  // empty already is the setup shape
    std::vector<float>& out = slot.deform;
    for (size_t k = 0; k < out.size(); ++k) out[k] += (setupVertex(*va, k) - out[k]) * alpha;
}

// Returns the last key at or before time, or -1. With keys at 0, 1 and 1, time 1 gives 2: among
// equal times the one added last wins.
int DiscreteTimeline::keyAt(double time) const {
    return static_cast<int>(std::upper_bound(_times.begin(), _times.end(), time) - _times.begin()) - 1;
}

void AttachmentTimeline::addFrame(float time, std::string name) {
    _times.push_back(time);
    _names.push_back(std::move(name));
}

namespace {

void showAttachment(Skeleton& skeleton, int slot, const std::string& name) {
    skeleton.slots()[slot]->setAttachment(name.empty() ? nullptr : skeleton.getAttachment(slot, name));
}

}  // namespace

// Alpha plays no part, as an attachment is either shown or not. Before the first key the slot
// keeps what it has.
void AttachmentTimeline::apply(Skeleton& skeleton, double time, float) const {
    int key = keyAt(time);
    if (key >= 0) showAttachment(skeleton, target(), _names[static_cast<size_t>(key)]);
}

void AttachmentTimeline::toSetup(Skeleton& skeleton, float) const {
    showAttachment(skeleton, target(), skeleton.slots()[target()]->data().attachmentName);
}

void DrawOrderTimeline::addFrame(float time, std::vector<int> order) {
    _times.push_back(time);
    _orders.push_back(std::move(order));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, double time, float alpha) const {
    int key = keyAt(time);
    if (key < 0) return;
    const std::vector<int>& keyed = _orders[static_cast<size_t>(key)];
    // An empty list is a key too: it calls for the setup order.
    if (keyed.empty()) return toSetup(skeleton, alpha);
    auto& order = skeleton.drawOrder();
    const auto& slots = skeleton.slots();
    // The keyed values are slot indices and must be valid for slots; only the positions in order
    // are bounds-checked.
    for (size_t k = 0; k < keyed.size() && k < order.size(); ++k) order[k] = slots[keyed[k]].get();
}

void DrawOrderTimeline::toSetup(Skeleton& skeleton, float) const {
    auto& order = skeleton.drawOrder();
    const auto& slots = skeleton.slots();
    for (size_t k = 0; k < slots.size() && k < order.size(); ++k) order[k] = slots[k].get();
}

void EventTimeline::addFrame(Event event) { _events.push_back(std::move(event)); }

}  // namespace skel

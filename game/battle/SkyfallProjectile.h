#pragma once

#include <string>

#include "battle/Projectile.h"
#include "engine/RefPtr.h"

// A strike from the sky: a marker on the ground ("state0", optional) follows the hero for
// "traceDur" seconds, rests for "fireDelay", then gives way to the falling animation ("state1"),
// whose "attack_begin" events are its strikes (boxes in slot "ba"); it leaves when the fall is
// done. Both are "skeleton/animation"; one without "/" or a missing skeleton fails init.
namespace skel {
class SkeletonNode;
struct TrackEntry;
}  // namespace skel

namespace zol {

class SkyfallProjectile : public Projectile {
public:
    enum Phase : int32_t { PHASE_TRACKING = 0, PHASE_WAITING = 1, PHASE_FALLING = 2 };
    // The marker closes in by this much per frame on each axis, whatever the frame time.
    static constexpr float TRACK_STEP = 6.f;

    explicit SkyfallProjectile(const ProjectileData* data);
    ~SkyfallProjectile() override;

    bool init(Unit* caster, float x, float y, float z) override;
    void update(float dt) override;
    // Towards the hero on x and z.
    void updatePhysics(float dt) override;

    int32_t getPhase() const { return phase; }
    float getTraceLeft() const { return traceLeft; }
    float getFireLeft() const { return fireLeft; }
    skel::SkeletonNode* getMarker() const { return marker.get(); }
    skel::SkeletonNode* getFall() const { return fall.get(); }

private:
    // Splits "skeleton/animation" and makes the node at that scale, mirrored on flip; null (with a
    // log line when the loader gave none) when either part is missing.
    skel::SkeletonNode* makeState(const std::string& value, float scale, int flip,
                                  std::string& animation) const;
    void startFall();

    float traceLeft;
    float fireLeft;
    engine::RefPtr<skel::SkeletonNode> marker;
    engine::RefPtr<skel::SkeletonNode> fall;
    std::string markerAnim, fallAnim;
    int32_t phase = PHASE_TRACKING;
};

}  // namespace zol

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameNode.h"
#include "battle/Rect2D.h"
#include "battle/SpriteEvent.h"
#include "data/BattleRecords.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "skel/SkeletonNode.h"

namespace zol {

class SpriteEventHandler;

// The picture of one unit: its skeleton (offset so the root bone stands at the node's origin), its
// floor shadow, the effect animations attached to it, after-images and the iron-body tint. It plays
// what the combat code asks for, turns the skeleton's callbacks and named events into SpriteEvents
// for its handler (in the order the animation produced them, inside the skeleton's update on the
// game scheduler), and answers the body box, attack boxes, root motion and hit point. A skeleton that
// does not load makes create return null (the skeleton reader logs the file).
class UnitSprite : public GameNode {
public:
    enum ShadowType { SHADOW_SIMPLE = 0, SHADOW_HERO = 1, SHADOW_BOSS = 2 };

    static constexpr const char* ANIM_NAME_IDLE = "idle";
    static constexpr const char* ANIM_NAME_WALK = "walk";
    static constexpr const char* ANIM_NAME_HIT = "hit";
    static constexpr const char* ANIM_NAME_HIT_0 = "hit0";
    static constexpr const char* ANIM_NAME_HIT_1 = "hit1";
    static constexpr const char* ANIM_NAME_FELL = "fell";
    static constexpr const char* ANIM_NAME_LIE = "lie";
    static constexpr const char* ANIM_NAME_RISE = "rise";
    static constexpr const char* ANIM_NAME_ATTACK = "attack";
    static constexpr const char* ANIM_NAME_PROVOKE = "provoke";
    static constexpr const char* ANIM_NAME_BLINK = "blink";
    static constexpr const char* ANIM_NAME_JUMP_PRE = "jump_pre";
    static constexpr const char* ANIM_NAME_JUMP_UP = "jump_up";
    static constexpr const char* ANIM_NAME_JUMP_DOWN = "jump_down";
    static constexpr const char* ANIM_NAME_LAND = "land";
    static constexpr const char* ANIM_NAME_DIE = "die";

    static constexpr const char* EVENT_NAME_ATTACK_BEGIN = "attack_begin";
    static constexpr const char* EVENT_NAME_ATTACK_END = "attack_end";
    static constexpr const char* EVENT_NAME_STUN_END = "stun_end";
    static constexpr const char* EVENT_NAME_SOUND = "sound";
    static constexpr const char* EVENT_NAME_PROJECTILE = "projectile";
    static constexpr const char* EVENT_NAME_RELOCATE = "relocate";
    static constexpr const char* EVENT_NAME_CAMERA_SHAKE = "camera_shake";

    static constexpr const char* BOUNDING_BOX_ATTACK = "ba";
    static constexpr const char* BOUNDING_BOX_BATTACK = "bd";

    // Shadow image scale falls with height and stays at this floor above SHADOW_FADE_HEIGHT.
    static constexpr float SHADOW_FADE_HEIGHT = 400.f;
    static constexpr float SHADOW_MIN_SCALE = 0.25f;
    // After-images: a new one after this much movement or time.
    static constexpr float AFTER_IMAGE_STEP_X = 20.f;
    static constexpr float AFTER_IMAGE_STEP_Y = 5.f;
    static constexpr float AFTER_IMAGE_INTERVAL = 0.2f;
    static constexpr float AFTER_IMAGE_FADE = 1.f;

    // "<path>/main.json" and "<path>/main.atlas" through the search paths.
    static UnitSprite* createWithFile(const std::string& path, float skeletonScale,
                                      SpriteEventHandler* handler);
    static UnitSprite* createWithData(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                                      SpriteEventHandler* handler);

    ~UnitSprite() override;

    // --- playing ------------------------------------------------------------------------------------
    // loops <= 0 repeats forever (reporting every pass); otherwise that many passes.
    void playStateAnimation(const std::string& name, int passes);
    void playSkillAnimation(const SkillData* skill);
    void playAnimationStart(const SkillAnimationData::AnimationData* act);
    void switchAnimation();
    void playCurrAniEff();

    bool hasAnimation(std::string_view name) const;
    skel::Bone* findBone(std::string_view name) const;
    bool setSkin(std::string_view name);
    skel::TrackEntry* setAnimation(int track, std::string_view name, bool loop);
    skel::TrackEntry* addAnimation(int track, std::string_view name, bool loop, float delay);
    int getEventNumber(std::string_view animation, const std::string& eventName) const;

    // --- placement ----------------------------------------------------------------------------------
    // shadowScale is the unit's scale times its shadow scale.
    void initShadow(ShadowType type, float shadowScale);
    void updateShadow(float x, float y, float z);
    void setFacing(int facing);
    void setPos(float vx, float vy);
    void setDepth(float z);

    // --- geometry -----------------------------------------------------------------------------------
    // Boxes in the sprite's unmirrored space (the root at the origin); box untouched when missing.
    void getBodyBox(Rect2D& box) const;
    bool getCustomBoundingBox(std::string_view attachment, Rect2D& box, std::string_view slot) const;
    void lockRootBone();
    void freeRootBone();
    void resetRootBone();
    // The root's displacement since the previous call, at the sprite's scale, unmirrored.
    engine::Vec2 getDeltaRootPos();
    engine::Vec2 getHitTrigPos() const;

    // --- effects ------------------------------------------------------------------------------------
    // Effect skeletons come from the resource manager's cache (preloaded packages).
    void playEffect(const std::string& file, const std::string& animation, bool behind);
    void playEffect(std::shared_ptr<const skel::SkeletonData> data, const std::string& animation,
                    bool behind);
    void playTrigEffect(const std::string& file, const std::string& animation, float relScale,
                        float rotation);
    void playHit(const std::string& file, float relScale, float rotation);
    void clearEffect(bool all);
    // hud is the battle HUD the number floats on.
    void playDamageNumber(int value, bool critical, engine::Node* hud);

    void enableAfterImage(bool on);
    void triggerAfterImage();
    void startIronBodyTint(float t);

    void update(float dt) override;

    // --- state --------------------------------------------------------------------------------------
    skel::SkeletonNode* getSkeleton() const { return skeleton.get(); }
    engine::Node* getShadowNode() const { return shadowNode.get(); }
    engine::Sprite* getShadowImage() const { return shadowImage; }
    engine::Sprite* getRingImage() const { return ringImage; }
    float getScaleFactor() const { return scale; }
    const std::string& getStateAnim() const { return stateAnim; }
    bool isPlayingSkill() const { return playingSkill; }
    int getSkillId() const { return skillId; }
    // The index of the next act to play; the one playing is currentAct.
    int getActIndex() const { return actIndex; }
    const SkillAnimationData::AnimationData* getCurrentAct() const { return currentAct; }
    int getLoopsDone() const { return loopsDone; }
    bool isAfterImageOn() const { return afterImageOn; }
    const engine::Vec2& getRootOffset() const { return rootOffset; }
    size_t attachedEffectCount() const { return attachedEffects.size(); }
    size_t triggerEffectCount() const { return triggerEffects.size(); }
    size_t finishedEffectCount() const { return finishedEffects.size(); }
    // After-images still on the battle layer.
    size_t afterImageCount() const;
    void setHandler(SpriteEventHandler* handler) { unit = handler; }

protected:
    UnitSprite() = default;
    using GameNode::init;

    virtual bool init(const std::string& path, float skeletonScale);
    virtual bool init(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale);
    virtual bool prepareMainUnit(const std::string& jsonFile, const std::string& atlasFile,
                                 float skeletonScale);
    virtual bool prepareMainUnit(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale);
    virtual void setupMainUnit();
    virtual void eventStartListener(skel::TrackEntry& track);
    virtual void eventEndListener(skel::TrackEntry& track);
    virtual void eventCompleteListener(skel::TrackEntry& track, int loopCount);
    virtual void eventCustomListener(skel::TrackEntry& track, const skel::Event& event);
    // The hero's sprite shows damage in the hero's colours.
    virtual bool isHeroSprite() const { return false; }
    // Hands the skeleton node to the sprite (child z 0, "idle" looping) and sets it up.
    bool adoptSkeleton(skel::SkeletonNode* node, float skeletonScale);
    void initCommon(SpriteEventHandler* handler);

    SpriteEventHandler* unit = nullptr;
    std::string source = "a preloaded skeleton";  // what log lines name
    float scale = 1.f;
    std::string stateAnim;
    engine::RefPtr<engine::Node> shadowNode;
    engine::Sprite* shadowImage = nullptr;
    engine::Sprite* ringImage = nullptr;
    int skillId = 0;
    const SkillData* acts = nullptr;
    const SkillAnimationData::AnimationData* currentAct = nullptr;
    int actIndex = 0;
    int loopsDone = 0;
    int loops = 0;
    bool playingSkill = false;
    std::vector<engine::RefPtr<skel::SkeletonNode>> attachedEffects;
    std::vector<engine::RefPtr<skel::SkeletonNode>> triggerEffects;
    std::vector<engine::RefPtr<skel::SkeletonNode>> finishedEffects;
    engine::Vec2 rootOffset;
    engine::RefPtr<skel::SkeletonNode> skeleton;
    skel::Bone* rootBone = nullptr;
    skel::Bone* hitBone = nullptr;
    bool afterImageOn = false;
    float afterImageTimer = 0.f;
    float lastX = 0.f, lastY = 0.f;
    float tintTime = 0.f, tintLeft = 0.f;

private:
    void send(const SpriteEvent& event);
    void sendType(int32_t type, int32_t intValue = 0);
    void effectStart(skel::SkeletonNode* effect, const std::string& name, bool attached, int z);
    void removeAfterImages();
    std::vector<engine::RefPtr<engine::Sprite>> afterImages;  // to clear leftovers when switched on again
};

}  // namespace zol

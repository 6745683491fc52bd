/*
 * Shows one unit as an animated skeleton and turns the skeleton's callbacks into SpriteEvents for
 * a single handler. A state animation plays on track 0, while a skill plays as a chain of acts on
 * track 1; both share the loops and loopsDone counters, and the complete listener decides whether
 * to repeat, hold the last frame or go on to the next act. Effects hang on the sprite as child
 * skeletons and are taken off the tree in update, after their own callbacks have returned. Boxes
 * and points are given in the sprite's own space, scaled and shifted by rootOffset but not
 * mirrored by facing.
 */
#include "battle/UnitSprite.h"

#include <algorithm>
#include <cmath>

#include "app/ActionCaster.h"
#include "app/Utils.h"
#include "battle/BoundingBox.h"
#include "battle/Shadow.h"
#include "battle/SpriteEventHandler.h"
#include "data/Option.h"
#include "data/ResourceManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Factory.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "skel/SkeletonNode.h"

namespace zol {

namespace {

const engine::Color3B WHITE(255, 255, 255);
// Yellow is white without blue, so update fades the tint out by raising the blue channel alone.
const engine::Color3B IRON_BODY(255, 255, 0);
const engine::Color3B AFTER_IMAGE_TINT(60, 180, 220);
const engine::Color3B BOSS_RING(255, 0, 0);
constexpr uint8_t AFTER_IMAGE_OPACITY = 200;
constexpr int DAMAGE_NUMBER_Z = 100;

// The whole pixels of a screen of the size that the skeleton's pose covers under transform, with
// two transparent pixels round it so the snapshot's filtered edge stays clear; empty off screen.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
};
PixelBox screenBoxOf(const skel::SkeletonNode& skeleton, const engine::Mat4& transform, int screenW, int screenH) {
    const engine::Rect bounds = skeleton.drawnBounds();
    if (bounds.size.width <= 0.f || bounds.size.height <= 0.f) return {};
    // The skeleton's own offset and scale are not part of transform, so they are applied to the
    // bounds first.
    const engine::Mat4 toScreen = transform * skeleton.getNodeToParentTransform();
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    // All four corners are needed, since mirroring or rotation can make any of them the lowest or
    // leftmost.
    const engine::Vec2 corners[] = {{bounds.getMinX(), bounds.getMinY()}, {bounds.getMaxX(), bounds.getMinY()},
                                    {bounds.getMinX(), bounds.getMaxY()}, {bounds.getMaxX(), bounds.getMaxY()}};
    for (size_t i = 0; i < 4; ++i) {
        const engine::Vec2 p = toScreen.transformPoint(corners[i]);
        // The first corner seeds the extremes; starting from zero would stretch the box to the
        // screen's origin.
        minX = i ? std::min(minX, p.x) : p.x, maxX = i ? std::max(maxX, p.x) : p.x;
        minY = i ? std::min(minY, p.y) : p.y, maxY = i ? std::max(maxY, p.y) : p.y;
    }
    constexpr int MARGIN = 2;
    // Rounds outwards, then clips to the screen: an extent from 10.4 to 20.2 becomes 8 to 23, a
    // width of 15.
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)) - MARGIN);
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)) - MARGIN);
    const int x1 = std::min(screenW, static_cast<int>(std::ceil(maxX)) + MARGIN);
    const int y1 = std::min(screenH, static_cast<int>(std::ceil(maxY)) + MARGIN);
    // A pose wholly off screen ends up with its edges crossed by the clipping, and yields the zero
    // box that callers test for.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

UnitSprite* UnitSprite::createWithFile(const std::string& path, float skeletonScale,
                                       SpriteEventHandler* handler) {
    auto* sprite = new UnitSprite();
    sprite->initCommon(handler);
    return engine::finishCreate(sprite, sprite->init(path, skeletonScale));
}

UnitSprite* UnitSprite::createWithData(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale,
                                       SpriteEventHandler* handler) {
    auto* sprite = new UnitSprite();
    sprite->initCommon(handler);
    return engine::finishCreate(sprite, sprite->init(std::move(data), skeletonScale));
}

UnitSprite::~UnitSprite() = default;

void UnitSprite::initCommon(SpriteEventHandler* handler) {
    // Set before init so that the handler is in place for the first event. Null is allowed; send
    // then drops every event.
    unit = handler;
}

bool UnitSprite::init(const std::string& path, float skeletonScale) {
    // Also names the sprite in the log lines for missing animations.
    source = path;
    if (!GameNode::init()) return false;
    return prepareMainUnit(path + "/main.json", path + "/main.atlas", skeletonScale);
}

bool UnitSprite::init(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale) {
    if (!GameNode::init()) return false;
    return prepareMainUnit(std::move(data), skeletonScale);
}

bool UnitSprite::prepareMainUnit(const std::string& jsonFile, const std::string& atlasFile,
                                 float skeletonScale) {
    return adoptSkeleton(skel::SkeletonNode::createWithFile(jsonFile, atlasFile), skeletonScale);
}

bool UnitSprite::prepareMainUnit(std::shared_ptr<const skel::SkeletonData> data, float skeletonScale) {
    return adoptSkeleton(skel::SkeletonNode::createWithData(std::move(data)), skeletonScale);
}

bool UnitSprite::adoptSkeleton(skel::SkeletonNode* node, float skeletonScale) {
    if (!node) return false;
    scale = skeletonScale;
    skeleton = node;
    node->setScale(skeletonScale);
    // Started before setupMainUnit installs the listeners, so this first idle does not report a
    // start to the handler.
    node->setAnimation(0, ANIM_NAME_IDLE, true);
    addChild(node, 0);
    setupMainUnit();
    if (option::visualbox) {
        engine::DrawNode* debug = engine::DrawNode::create();
        debug->drawDot(engine::Vec2(0.f, 0.f), 1.f, engine::Color4F(1.f, 0.f, 0.f, 1.f));
        addChild(debug, 0, "debug");
    }
    return true;
}

void UnitSprite::setupMainUnit() {
    skeleton->setStartListener([this](skel::TrackEntry& track) { eventStartListener(track); });
    skeleton->setEndListener([this](skel::TrackEntry& track) { eventEndListener(track); });
    skeleton->setCompleteListener(
        [this](skel::TrackEntry& track, int loopCount) { eventCompleteListener(track, loopCount); });
    skeleton->setEventListener(
        [this](skel::TrackEntry& track, const skel::Event& event) { eventCustomListener(track, event); });
    rootBone = skeleton->findBone("root");
    // Cancels the root bone's setup position so that the root rests on the sprite's origin: a root
    // at (10, 20) with scale 0.5 gives an offset of (-5, -10). Every box and point computed below
    // adds the same offset.
    if (rootBone) rootOffset = engine::Vec2(-rootBone->data().x * scale, -rootBone->data().y * scale);
    skeleton->setPosition(rootOffset);
    // Optional: getHitTrigPos falls back to the sprite's origin when the skeleton has no such
    // bone.
    hitBone = skeleton->findBone("htgr");
    scheduleUpdate();
}

// --- callbacks ---------------------------------------------------------------------------------------

void UnitSprite::send(const SpriteEvent& event) {
    if (unit) unit->onSpriteEvent(event);
}

void UnitSprite::sendType(int32_t type, int32_t intValue) {
    SpriteEvent event;
    event.type = type;
    event.intValue = intValue;
    send(event);
}

// Undoes the zero time scale with which the complete listener holds a last frame. It is set after
// the event is sent, so a time scale the handler chooses during the event is overwritten.
void UnitSprite::eventStartListener(skel::TrackEntry&) {
    sendType(SpriteEvent::TYPE_ANIM_START);
    skeleton->setTimeScale(1.f);
}

void UnitSprite::eventEndListener(skel::TrackEntry&) {}

// Runs at the end of each pass. With loops at zero or less the animation goes on for good and
// reports every pass. Otherwise passes are counted: an act with loop 3 replays its effects after
// passes 1 and 2, and after pass 3 freezes and hands over to switchAnimation. The track is not
// looked at, so the counters apply to whichever track finishes.
void UnitSprite::eventCompleteListener(skel::TrackEntry&, int) {
    if (loops <= 0) {
        sendType(SpriteEvent::TYPE_ANIM_COMPLETE);
        return;
    }
    ++loopsDone;
    skeleton->resetRootBone();
    if (loopsDone < loops) {
        playCurrAniEff();
        return;
    }
    skeleton->freeRootBone();
    loopsDone = loops = 0;
    // Hold the last frame until something else plays.
    skeleton->setTimeScale(0.f);
    // Remembered before switchAnimation, whose events may let the handler start something else.
    // For a skill, switchAnimation reports completion itself after the last act, so sending it
    // here as well would report it twice.
    const bool actsPlaying = playingSkill && acts;
    switchAnimation();
    if (!actsPlaying) sendType(SpriteEvent::TYPE_ANIM_COMPLETE);
}

void UnitSprite::eventCustomListener(skel::TrackEntry&, const skel::Event& event) {
    SpriteEvent out;
    out.type = spriteEventTypeOf(event.name());
    if (out.type == SpriteEvent::TYPE_IGNORED) return;
    out.str = event.stringValue;
    out.intValue = event.intValue;
    out.floatValue = event.floatValue;
    // The event's string names the attachment to strike with, and the box is measured now, in the
    // pose the skeleton has at this moment. If there is no such attachment the box keeps its
    // default.
    if (out.type == SpriteEvent::TYPE_ATTACK_BEGIN)
        getCustomBoundingBox(out.str, out.box, BOUNDING_BOX_ATTACK);
    send(out);
}

// --- playing -----------------------------------------------------------------------------------------

void UnitSprite::playStateAnimation(const std::string& name, int passes) {
    // Ends a running skill: with acts cleared, the complete listener can no longer step to a next
    // act.
    playingSkill = false;
    acts = nullptr;
    currentAct = nullptr;
    stateAnim = name;
    // The counters are set before the animation starts, so its callbacks never see those of the
    // previous one.
    loopsDone = 0;
    loops = passes;
    skeleton->clearTracks();
    // A looping track is needed for more than one pass; the complete listener does the counting
    // and stops it.
    if (!skeleton->setAnimation(0, name, passes != 1))
        engine::log("sprite: %s has no animation '%s'", source.c_str(), name.c_str());
}

// Keeps only a pointer to the skill, and currentAct points into it, so the skill data must outlive
// the playing. Null leaves the current animation running.
void UnitSprite::playSkillAnimation(const SkillData* skill) {
    if (!skill) return;
    playingSkill = true;
    acts = skill;
    skillId = skill->id;
    stateAnim = ANIM_NAME_ATTACK;
    actIndex = 0;
    switchAnimation();
}

// Clears all tracks first, so the act on track 1 does not mix with a state animation on track 0.
void UnitSprite::playAnimationStart(const SkillAnimationData::AnimationData* act) {
    currentAct = act;
    skeleton->clearTracks();
    if (!skeleton->setAnimation(1, act->act, act->loop != 1))
        engine::log("sprite: %s has no animation '%s'", source.c_str(), act->act.c_str());
    playCurrAniEff();
}

// Starts the act at actIndex and moves the index on, so between calls it names the next act. With
// two acts, the first call plays act 0, the second act 1, and the third finds index 2, plays
// nothing and reports completion. The listener calls it after each act's last pass.
void UnitSprite::switchAnimation() {
    if (!playingSkill || !acts) return;
    currentAct = nullptr;
    if (actIndex >= acts->actCount) {
        sendType(SpriteEvent::TYPE_ANIM_COMPLETE);
        return;
    }
    const auto& act = acts->acts[actIndex];
    loopsDone = 0;
    loops = act.loop;
    playAnimationStart(&act);
    // Sent after the animation has been started, so currentAct is already this act when the
    // handler runs.
    sendType(SpriteEvent::TYPE_ACT_BEGIN, actIndex);
    ++actIndex;
}

// Restarts the act's effects, once at its start and again for each further pass. Outside a skill
// there are none, and the finished pass is reported as a completion instead.
void UnitSprite::playCurrAniEff() {
    if (!playingSkill || !currentAct) {
        sendType(SpriteEvent::TYPE_ANIM_COMPLETE);
        return;
    }
    for (const auto& effect : currentAct->effects)
        if (!effect.eff.empty()) playEffect(effect.eff, effect.ani, effect.type == 1);
}

bool UnitSprite::hasAnimation(std::string_view name) const {
    return skeleton->hasAnimation(name);
}
skel::Bone* UnitSprite::findBone(std::string_view name) const {
    return skeleton->findBone(name);
}
bool UnitSprite::setSkin(std::string_view name) {
    return skeleton->setSkin(name);
}
// Bypasses the pass counters: loops keeps the value of the last state or act, and the complete
// listener applies it to this animation too.
skel::TrackEntry* UnitSprite::setAnimation(int track, std::string_view name, bool loop) {
    return skeleton->setAnimation(track, name, loop);
}
skel::TrackEntry* UnitSprite::addAnimation(int track, std::string_view name, bool loop, float delay) {
    return skeleton->addAnimation(track, name, loop, delay);
}
int UnitSprite::getEventNumber(std::string_view animation, const std::string& eventName) const {
    return skeleton->animated().eventCount(animation, eventName);
}

// --- placement ---------------------------------------------------------------------------------------

void UnitSprite::initShadow(ShadowType type, float shadowScale) {
    // The node is only built here and not added to any parent, so the caller has to place it in
    // the world.
    shadowNode = engine::Node::create();
    shadowNode->setScale(shadowScale);
    shadowImage = engine::Sprite::createWithSpriteFrameName("Battle/shadow.png");
    if (shadowImage) shadowNode->addChild(shadowImage);
    // Cleared before the early returns, so a second call without a ring does not keep the old one.
    ringImage = nullptr;
    if (type == SHADOW_SIMPLE) return;
    engine::RenderTexture* ring = Shadow::getShadow2Tex();
    if (!ring) return;
    ringImage = engine::Sprite::createWithTexture(ring->getTexture());
    if (!ringImage) return;
    // Flattened so that the ring looks as if it lies on the ground.
    ringImage->setScale(-1.f, 0.4f);
    if (type == SHADOW_BOSS) ringImage->setColor(BOSS_RING);
    shadowNode->addChild(ringImage);
}

// The shadow stays on the floor: height y only changes the size of the dark image, while the ring
// keeps its own. The image is full size at height 0, half size at half of SHADOW_FADE_HEIGHT, and
// has the fixed SHADOW_MIN_SCALE above it.
void UnitSprite::updateShadow(float x, float y, float z) {
    if (!shadowNode) return;
    if (shadowImage)
        shadowImage->setScale(y <= SHADOW_FADE_HEIGHT ? (SHADOW_FADE_HEIGHT - y) / SHADOW_FADE_HEIGHT
                                                      : SHADOW_MIN_SCALE);
    // Depth counts half on screen, so 100 units of z move the shadow up by 50.
    shadowNode->setPosition(x, z * 0.5f);
}

void UnitSprite::setFacing(int facing) {
    // A negative value mirrors the whole node, including the effects attached to it.
    setScaleX(static_cast<float>(facing));
}
void UnitSprite::setPos(float vx, float vy) {
    setPosition(vx, vy);
}

void UnitSprite::setDepth(float z) {
    // A greater depth is drawn earlier, behind nearer units. At z 120.7 the unit gets 880 and its
    // shadow 879, so the shadow lies just beneath its own unit.
    setLocalZOrder(1000 - static_cast<int>(std::trunc(z)));
    if (shadowNode) shadowNode->setLocalZOrder(1000 - static_cast<int>(std::trunc(z + 1.f)));
}

// --- geometry ----------------------------------------------------------------------------------------

void UnitSprite::getBodyBox(Rect2D& box) const {
    getCustomBoundingBox(BOUNDING_BOX_BATTACK, box, BOUNDING_BOX_BATTACK);
}

// Converts from skeleton to sprite space: with scale 0.5 and an x offset of -5, a range of -20 to
// 20 becomes -15 to 5. When nothing is found it returns false and leaves the caller's box
// untouched.
bool UnitSprite::getCustomBoundingBox(std::string_view attachment, Rect2D& box, std::string_view slot) const {
    Rect2D raw;
    if (!zol::getBoundingBox(raw, *skeleton, slot, attachment)) return false;
    box = Rect2D{raw.minX * scale + rootOffset.x, raw.minY * scale + rootOffset.y,
                 raw.maxX * scale + rootOffset.x, raw.maxY * scale + rootOffset.y};
    return true;
}

void UnitSprite::lockRootBone() {
    skeleton->lockRootBone();
}
void UnitSprite::freeRootBone() {
    skeleton->freeRootBone();
}
void UnitSprite::resetRootBone() {
    skeleton->resetRootBone();
}

// Scaled like the skeleton but without rootOffset, because this is a movement and not a position.
engine::Vec2 UnitSprite::getDeltaRootPos() {
    const engine::Vec2 motion = skeleton->takeRootMotion();
    return engine::Vec2(motion.x * scale, motion.y * scale);
}

engine::Vec2 UnitSprite::getHitTrigPos() const {
    if (!hitBone) return engine::Vec2(0.f, 0.f);
    // Where the skeleton posed it, in the sprite's space.
    return engine::Vec2(hitBone->worldX * scale + rootOffset.x, hitBone->worldY * scale + rootOffset.y);
}

// --- effects -----------------------------------------------------------------------------------------

void UnitSprite::playEffect(const std::string& file, const std::string& animation, bool behind) {
    auto data = ResourceManager::instance().shareSkeletonData(file);
    if (!data) return;  // the cache logged the package
    playEffect(std::move(data), animation, behind);
}

void UnitSprite::playEffect(std::shared_ptr<const skel::SkeletonData> data, const std::string& animation,
                            bool behind) {
    skel::SkeletonNode* effect = skel::SkeletonNode::createWithData(std::move(data));
    if (!effect) return;
    effect->setScale(scale);
    // The skeleton is a child at order 0, so -1 puts the effect behind the body and 1 in front of
    // it.
    effectStart(effect, animation, true, behind ? -1 : 1);
}

void UnitSprite::playTrigEffect(const std::string& file, const std::string& animation, float relScale,
                                float rotation) {
    auto data = ResourceManager::instance().shareSkeletonData(file);
    skel::SkeletonNode* effect = data ? skel::SkeletonNode::createWithData(std::move(data)) : nullptr;
    if (!effect) return;
    effect->setScale(scale * relScale);
    effect->setRotation(rotation);
    const engine::Vec2 hit = getHitTrigPos();
    // A little scatter keeps repeated hits from landing on exactly the same spot.
    effect->setPosition(hit.x + static_cast<float>(randInRange(-5, 5)),
                        hit.y + static_cast<float>(randInRange(-3, 3)));
    // Not attached, so clearEffect lets it play to its end even when asked to clear all.
    effectStart(effect, animation, false, 1);
}

void UnitSprite::playHit(const std::string& file, float relScale, float rotation) {
    playTrigEffect(file, "a0", relScale, rotation);
}

void UnitSprite::effectStart(skel::SkeletonNode* effect, const std::string& name, bool attached, int z) {
    auto& list = attached ? attachedEffects : triggerEffects;
    list.emplace_back(effect);
    // The effect becomes a child, so it moves and mirrors with the sprite.
    addChild(effect, z);
    // Finished effects leave the lists' live part; clearEffect takes them off the tree between callbacks.
    auto finish = [this, effect] {
        for (auto* from : {&attachedEffects, &triggerEffects}) {
            auto it = std::find_if(from->begin(), from->end(),
                                   [effect](const auto& e) { return e.get() == effect; });
            if (it == from->end()) continue;
            // Copied before the erase, so a reference remains while the effect's own callback is
            // still running.
            finishedEffects.push_back(*it);
            from->erase(it);
            return;
        }
    };
    effect->setCompleteListener([finish](skel::TrackEntry&, int) { finish(); });
    if (!effect->setAnimation(0, name, false)) {
        engine::log("sprite: an effect of %s has no animation '%s'", source.c_str(), name.c_str());
        // An animation that never started never completes, so the effect is retired by hand or it
        // would stay on the sprite.
        finish();
    }
}

// Takes finished effects off the tree; with all set, the attached ones that are still playing go
// too. Call it outside an effect's callback, as it may release the effect.
void UnitSprite::clearEffect(bool all) {
    for (auto& effect : finishedEffects) effect->removeFromParent();
    finishedEffects.clear();
    if (!all) return;
    for (auto& effect : attachedEffects) effect->removeFromParent();
    attachedEffects.clear();
}

void UnitSprite::playDamageNumber(int value, bool critical, engine::Node* hud) {
    const engine::Vec2 hit = getHitTrigPos();
    const engine::Vec2 local(hit.x + static_cast<float>(randInRange(-20, 20)),
                             hit.y + static_cast<float>(randInRange(15, 40)));
    // The number belongs to the hud and not to this sprite, so its position is passed in world
    // space.
    ActionCaster::instance().castDamage(value, hud, critical, isHeroSprite(), convertToWorldSpace(local),
                                        DAMAGE_NUMBER_Z);
}

// Switching on removes leftover images and restarts the step and timer from the current position.
// Switching off only stops new ones; those already shown fade out by themselves.
void UnitSprite::enableAfterImage(bool on) {
    if (on) removeAfterImages();
    afterImageOn = on;
    afterImageTimer = 0.f;
    lastX = getPositionX();
    lastY = getPositionY();
}

void UnitSprite::removeAfterImages() {
    for (auto& image : afterImages) image->removeFromParent();
    afterImages.clear();
}

// Counts by parent because an image that has faded out leaves the tree before update drops it from
// the list.
size_t UnitSprite::afterImageCount() const {
    return static_cast<size_t>(std::count_if(afterImages.begin(), afterImages.end(),
                                             [](const auto& image) { return image->getParent(); }));
}

// Draws the current pose into a texture and leaves it in the unit's layer as a fading sprite. It
// does nothing without a layer or an active renderer, or when the pose is off screen.
void UnitSprite::triggerAfterImage() {
    engine::Node* layer = getParent();
    engine::Renderer* renderer = engine::Renderer::active();
    if (!layer || !renderer) return;
    auto* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    // The skeleton where it stands on screen; the texture keeps only the box its pose covers
    // (a whole-screen one for each of the many images of a dash cost megabytes).
    engine::Mat4 transform = getNodeToWorldTransform();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // Moves the visible area's corner to zero, the range that screenBoxOf clips to.
    transform = engine::Mat4::translation(-origin.x, -origin.y, 0.f) * transform;
    const PixelBox box = screenBoxOf(*skeleton, transform, static_cast<int>(std::lround(size.width)),
                                     static_cast<int>(std::lround(size.height)));
    if (box.width <= 0) return;
    engine::RenderTexture* target = engine::RenderTexture::create(box.width, box.height);
    if (!target) return;
    target->beginWithClear(0.f, 0.f, 0.f, 0.f);
    // Shifts the pose so that the box's lower left corner falls on the texture's origin.
    skeleton->visit(*renderer, engine::Mat4::translation(-float(box.x), -float(box.y), 0.f) * transform,
                    engine::FLAGS_TRANSFORM_DIRTY);
    target->end();

    engine::Sprite* image = engine::Sprite::createWithTexture(target->getTexture());
    if (!image) return;
    image->setColor(AFTER_IMAGE_TINT);
    image->setOpacity(AFTER_IMAGE_OPACITY);
    image->setScaleY(-1.f);  // render textures come out upside down
    // Puts the visible origin back, as the image is placed in world coordinates.
    const engine::Vec2 centre(origin.x + float(box.x) + float(box.width) * 0.5f,
                              origin.y + float(box.y) + float(box.height) * 0.5f);
    // Converts to the layer's space by its position alone, which holds for a layer that is not
    // scaled or rotated. A centre at 130 in a layer at -400 gives 530.
    image->setPosition(centre.x - layer->getPositionX(), centre.y - layer->getPositionY());
    // One below the unit, so the image never covers the body that left it.
    layer->addChild(image, getLocalZOrder() - 1);
    image->runAction(
        engine::Sequence::create(engine::FadeTo::create(AFTER_IMAGE_FADE, 0), engine::RemoveSelf::create()));
    afterImages.emplace_back(image);
}

// The time must be above zero, since update only fades the colour back while some is left.
void UnitSprite::startIronBodyTint(float t) {
    tintTime = tintLeft = t;
    skeleton->setColor(IRON_BODY);
}

void UnitSprite::update(float dt) {
    if (tintLeft > 0.f) {
        tintLeft -= dt;
        if (tintLeft > 0.f) {
            // With a time of 0.2 and 0.05 left, three quarters have passed and blue is 191; at the
            // end white leaves the skeleton untinted.
            const float blue = 255.f * (1.f - tintLeft / tintTime);
            skeleton->setColor(engine::Color3B(255, 255, static_cast<uint8_t>(std::clamp(blue, 0.f, 255.f))));
        } else {
            tintLeft = 0.f;
            skeleton->setColor(WHITE);
        }
    }
    if (afterImageOn) {
        afterImageTimer += dt;
        const float x = getPositionX(), y = getPositionY();
        // Either a large enough step on one axis or the elapsed interval is enough, so a unit
        // standing still leaves images as well.
        if (std::fabs(x - lastX) > AFTER_IMAGE_STEP_X || std::fabs(y - lastY) > AFTER_IMAGE_STEP_Y ||
            afterImageTimer >= AFTER_IMAGE_INTERVAL) {
            triggerAfterImage();
            afterImageTimer = 0.f;
            lastX = x;
            lastY = y;
        }
    }
    // Drop after-images that faded out and removed themselves.
    std::erase_if(afterImages, [](const auto& image) { return !image->getParent(); });
    clearEffect(false);
}

}  // namespace zol

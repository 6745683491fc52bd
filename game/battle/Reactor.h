#pragma once

#include <string>

#include "app/GameNode.h"
#include "battle/Object.h"
#include "battle/Rect2D.h"
#include "data/BattleRecords.h"
#include "engine/RefPtr.h"
#include "skel/SkeletonNode.h"

// A prop placed in a battle: a skeleton that shows one of a few numbered states ("<n>-idle" looping,
// "<n>-action" once on the way out of state n) and may be hit by the hero's strikes. The plain prop
// shrugs hits off; SceneObj counts them. A missing action animation is skipped (the state changes at
// once), a missing idle one leaves the picture as it is; a missing skeleton makes init fail.
namespace zol {

class ResourceManager;

class Reactor : public Object {
public:
    static constexpr uint32_t FLAG_ATTACKABLE = 1u << 0;
    // Breaks at the end of its last state and drops its loot.
    static constexpr uint32_t FLAG_BREAKS = 1u << 3;
    static constexpr const char* ANIM_FORMAT_IDLE = "%d-idle";
    static constexpr const char* ANIM_FORMAT_ACTION = "%d-action";
    static constexpr const char* BODY_BOX = "bd";
    // Loot starts this far above the prop.
    static constexpr float LOOT_HEIGHT = 20.f;
    static constexpr int DEPTH_ORDER_BASE = 1000;

    // data and tables are not owned and outlive the prop; tables give its skeleton and loot.
    Reactor(uint32_t id, const ReactorData& data, ResourceManager& tables);
    ~Reactor() override;
    Reactor(const Reactor&) = delete;
    Reactor& operator=(const Reactor&) = delete;

    virtual bool init(float x, float y, float z);
    // Plays the action of the state it leaves; s follows when that ends.
    virtual void transferTo(int32_t s);
    virtual void switchTo(int32_t s);
    virtual bool canBeAttacked() const;
    // Asks the world to remove it, once.
    virtual void destroy();
    virtual void handleActionAnimComplete();

    void beAttacked(Object* attacker) override;
    void update(float dt) override;
    void onEnterScene(const WorldPos* pos) override;
    void preExitScene() override;
    Rect2D getBodyBox() const override;

    // Draws from its loot table and lets the world drop one pickup per reward; table 0 drops nothing.
    void lotto();

    const ReactorData& getData() const { return *_data; }
    uint32_t getFlags() const { return _flags; }
    int32_t getLottoId() const { return _lottoId; }
    void setLottoId(int32_t id) { _lottoId = id; }
    int32_t getState() const { return _state; }
    int32_t getNextState() const { return _nextState; }
    bool isInAction() const { return _inAction; }
    bool isRemoved() const { return _removed; }
    // The node the world shows; its child is the skeleton.
    engine::Node* getNode() const { return _holder.get(); }
    skel::SkeletonNode* getAnimation() const { return _animation.get(); }
    // The animation the prop last asked for, whether or not the skeleton has it.
    const std::string& getPlayingName() const { return _playing; }

protected:
    // Leaves the current state for next through the one-shot animation anim.
    void startAction(int32_t next, const std::string& anim);
    // Clears the tracks and plays name; a missing action animation ends at once.
    void play(const std::string& name, bool loop);
    static std::string animName(const char* format, int32_t state);
    void refreshDisplay();

    const ReactorData* _data;
    ResourceManager& _tables;
    uint32_t _flags;
    engine::RefPtr<GameNode> _holder;
    engine::RefPtr<skel::SkeletonNode> _animation;
    int32_t _lottoId;
    int32_t _state = 0;
    int32_t _nextState = 0;
    bool _inAction = false;
    bool _removed = false;
    Rect2D _bodyBox;
    std::string _playing;
};

}  // namespace zol

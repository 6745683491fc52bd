#pragma once

#include <cstdint>

#include "engine/RefPtr.h"
#include "ui/battle/BattleLayer.h"

namespace engine {
class FiniteTimeAction;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace zol {

class HeroBattlePanel;
class ProgressBar;

// The battle's heads-up display: the hero's panel, the HP bar of the last mob hit, the level timer,
// the money and material counters, and the short-lived signs of the battle flow (level-up, the
// "go" sign, the boss warning, the rank battle's count-down). It shows and reports: the ends of
// the boss warning and of the count-down are posted as UI flow events. Its children run on the
// layer's scheduler (the game scheduler), so the HUD's animations stop while the battle is paused.
//
// Bad input: a missing picture leaves that piece out; bars that cannot be made fail the layer.
class BattleUILayer : public BattleLayer {
public:
    static constexpr int BLINKING_BELOW = 16;  // seconds left
    static constexpr int COUNT_FROM = 3;
    static constexpr int FIGHT_CALL_TEXT = 89;

    // Autoreleased; null on failure.
    static BattleUILayer* create();

    void setHeroHp(float fromPct, float toPct);
    void setHeroSp(float fromPct, float toPct);
    void setMobHp(float fromPct, float toPct);
    void setMobHpVisible(bool on);
    void updateTimeMeter(float secondsLeft);
    void setTimeMeterVisible(bool on);
    void updateBonus(int32_t money, int32_t iron, int32_t soul);
    void updateHeroLv();
    void enableGo(bool on);
    void enableBossWarning();
    void enablePVPBattle(bool on);
    void updateCount();

    HeroBattlePanel* getHeroPanel() const { return heroPanel_; }
    ProgressBar* getMobHpBar() const { return mobHpBar_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }
    engine::Node* getTimeNode() const { return timeNode_; }
    bool isTimeBlinking() const { return timeBlinking_; }
    engine::Sprite* getMoneyIcon() const { return moneyIcon_; }
    engine::Sprite* getIronIcon() const { return ironIcon_; }
    engine::Sprite* getSoulIcon() const { return soulIcon_; }
    engine::Label* getMoneyLabel() const { return moneyLabel_; }
    engine::Label* getIronLabel() const { return ironLabel_; }
    engine::Label* getSoulLabel() const { return soulLabel_; }
    engine::Node* getGoSign() const { return goSign_.get(); }
    engine::Sprite* getBossWarning() const { return bossWarning_.get(); }
    engine::Label* getCountLabel() const { return countLabel_.get(); }
    int32_t getCountValue() const { return countValue_; }

protected:
    BattleUILayer() = default;
    bool init() override;

private:
    bool initTimeMeter();
    bool initCounters();
    // The count-down's pop of one step, then next.
    void runCountStep(engine::FiniteTimeAction* next);

    HeroBattlePanel* heroPanel_ = nullptr;  // child
    ProgressBar* mobHpBar_ = nullptr;       // child
    engine::Node* timeNode_ = nullptr;      // child
    engine::Label* timeLabel_ = nullptr;    // child of timeNode_
    engine::Sprite* moneyIcon_ = nullptr;   // the counters: children of their node
    engine::Sprite* ironIcon_ = nullptr;
    engine::Sprite* soulIcon_ = nullptr;
    engine::Label* moneyLabel_ = nullptr;
    engine::Label* ironLabel_ = nullptr;
    engine::Label* soulLabel_ = nullptr;
    engine::RefPtr<engine::Node> goSign_;
    engine::RefPtr<engine::Sprite> bossWarning_;
    engine::RefPtr<engine::Label> countLabel_;
    int32_t shownSeconds_ = 0;
    bool timeBlinking_ = false;
    int32_t countValue_ = COUNT_FROM;
};

}  // namespace zol

#pragma once

#include <string>

// What the battle world shows on the screen that hosts it: sprites and nodes in the world layer,
// the overlays that open and close a battle, the HUD and the touch controls. The battle scene is
// the one screen; the world reaches it only through this, so battles run and test headless on a
// screen that shows nothing (every default below does nothing).
namespace engine {
class Node;
}
namespace skel {
class SkeletonNode;
}

namespace zol {

struct CutSceneData;
class Player;
class UnitSprite;

class BattleScreen {
public:
    virtual ~BattleScreen() = default;

    // --- the world layer ---
    // The layer world nodes (projectiles, pickups, props, effects) are added to; null shows none.
    virtual engine::Node* battleLayer() { return nullptr; }
    virtual void addUnitSprite(UnitSprite* sprite) { (void)sprite; }
    virtual void removeUnitSprite(UnitSprite* sprite) { (void)sprite; }
    virtual void setMap(engine::Node* mapNode) { (void)mapNode; }
    // A one-shot skeletal animation on the screen, released after it completes.
    virtual void playSkeletonAnim(skel::SkeletonNode* anim, const std::string& name, int z) {
        (void)anim, (void)name, (void)z;
    }

    // --- running and halting the battle ---
    virtual void battleStart() {}
    virtual void battlePause(bool blur) { (void)blur; }
    virtual void battleResume() {}
    // The pause view's continue: closes the screen's pause view and resumes the battle; false
    // when the screen has no pause view, so the caller leaves the view itself.
    virtual bool closePauseView() { return false; }

    // --- overlays ---
    virtual void showPrelog(const std::string& title, const std::string& text) { (void)title, (void)text; }
    virtual void showDialog(const CutSceneData& line, bool firstLine) { (void)line, (void)firstLine; }
    virtual void clearShadow() {}
    virtual void showReviveDialog() {}
    virtual void showContinueDialog() {}
    // The victory view.
    virtual void battleEnd() {}
    virtual void enableWarning(bool on) { (void)on; }

    // --- the HUD ---
    virtual void showBattleUI() {}
    virtual void setHeroHp(int fromPct, int toPct) { (void)fromPct, (void)toPct; }
    virtual void setHeroSp(int fromPct, int toPct) { (void)fromPct, (void)toPct; }
    virtual void setMobHp(int fromPct, int toPct) { (void)fromPct, (void)toPct; }
    virtual void setMobHpVisible(bool on) { (void)on; }
    virtual void updateTimeMeter(float secondsLeft) { (void)secondsLeft; }
    virtual void setTimeMeterVisible(bool on) { (void)on; }
    virtual void updateBonus(int money, int iron, int soul) { (void)money, (void)iron, (void)soul; }
    virtual void updateHeroLv() {}
    virtual void enableGo(bool on) { (void)on; }
    virtual void enableBossWarning() {}

    // --- the touch controls ---
    virtual bool hasInputLayer() const { return false; }
    virtual void updateSpView(int sp) { (void)sp; }
    virtual void updateCooldown(const Player& hero) { (void)hero; }
};

}  // namespace zol

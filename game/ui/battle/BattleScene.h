#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleScreen.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {
class Event;
class Sprite;
}  // namespace engine

namespace zol {

class BattleLayer;
class BattleUILayer;
class GameScene;
class InputLayer;
class ScreenSqureEffect;
class ShadowLayer;

// The scene of one battle: owns the battle's world (GameScene, driven by the level manager) and
// stacks the world layer, the HUD, the touch controls, the blurred still of a pause and the low-HP
// warning. It runs on the game scheduler, so halting that scheduler's targets halts the whole
// battle at once; its own per-frame work (the effect caster's, and stepping the world while not
// paused) runs on the root scheduler, so prompts and the release of finished animations go on
// during pauses.
//
// Bad input: a level id without a record, or a map that cannot be loaded, gives no scene (create is
// null; the loaders log the file), so the player stays where they were.
class BattleScene : public engine::Scene, public BattleScreen {
public:
    static constexpr int Z_WORLD = 0;
    static constexpr int Z_HUD = 1;
    static constexpr int Z_INPUT = 2;
    static constexpr int Z_BLUR = 4;
    static constexpr int Z_SHADOW = 5;
    static constexpr int Z_WARNING = 6;
    static constexpr int BLUR_SHADER = 0;
    static constexpr float BLUR_RADIUS = 10.f;
    static constexpr float BLUR_SAMPLES = 7.f;
    static constexpr const char* WARNING_IMAGE = "Screen/warning.png";

    // Autoreleased; null on failure.
    static BattleScene* create(int levelId);
    ~BattleScene() override;

    using engine::Scene::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

    void onEnter() override;
    void cleanup() override;
    void update(float dt) override;
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    // --- BattleScreen: the world layer ---
    engine::Node* battleLayer() override;
    void addUnitSprite(UnitSprite* sprite) override;
    void removeUnitSprite(UnitSprite* sprite) override;
    void setMap(engine::Node* mapNode) override;
    void playSkeletonAnim(skel::SkeletonNode* anim, const std::string& name, int z) override;

    // --- BattleScreen: running and halting ---
    void battleStart() override;
    void battlePause(bool blur) override;
    void battleResume() override;
    void clearPause();
    void showPauseView();
    bool closePauseView() override;

    // --- BattleScreen: overlays; each one replaces the one shown ---
    void showPrelog(const std::string& title, const std::string& text) override;
    // The first line opens the dialogue overlay; later ones go to the same overlay.
    void showDialog(const CutSceneData& line, bool firstLine) override;
    void showReviveDialog() override;
    void battleEnd() override;
    void showContinueDialog() override;
    void clearShadow() override;
    // Hides the HUD and controls and makes the overlay of that type, placed but not yet added.
    ShadowLayer* makeShadow(int type);
    ShadowLayer* getShadowLayer() const { return shadowLayer_.get(); }
    void enableWarning(bool on) override;
    void showInputLayer();
    void battleCountStart();
    void battleCountEnd();

    // --- BattleScreen: the HUD ---
    void showBattleUI() override { clearShadow(); }
    void setHeroHp(int fromPct, int toPct) override;
    void setHeroSp(int fromPct, int toPct) override;
    void setMobHp(int fromPct, int toPct) override;
    void setMobHpVisible(bool on) override;
    void updateTimeMeter(float secondsLeft) override;
    void setTimeMeterVisible(bool on) override;
    void updateBonus(int money, int iron, int soul) override;
    void updateHeroLv() override;
    void enableGo(bool on) override;
    void enableBossWarning() override;

    // --- BattleScreen: the touch controls ---
    bool hasInputLayer() const override { return inputLayer_ != nullptr; }
    void updateSpView(int sp) override;
    void updateCooldown(const Player& hero) override;

    int getLevelId() const { return levelId_; }
    bool isPaused() const { return paused_; }
    bool isPauseViewClosed() const { return pauseViewClosed_; }
    const engine::Scheduler::TargetSet& getPausedTargets() const { return pausedTargets_; }
    GameScene* getGameScene() const { return gameScene_.get(); }
    BattleLayer* getBattleLayer() const { return battleLayer_; }
    BattleUILayer* getUILayer() const { return uiLayer_; }
    InputLayer* getInputLayer() const { return inputLayer_; }
    engine::Sprite* getBlurSprite() const { return blurSprite_; }
    ScreenSqureEffect* getWarningEffect() const { return warningEffect_; }
    size_t releaseQueueSize() const { return releaseQueue_.size(); }

protected:
    BattleScene() = default;
    bool initWithLevel(int levelId);

private:
    void makeBlurredStill();
    void placeAtOrigin(engine::Node* node) const;
    // clearShadow, makeShadow and add at Z_SHADOW; the overlay, or null when none could be made.
    ShadowLayer* showOverlay(int type);
    void removeShadow();

    int levelId_ = 0;
    bool pauseViewClosed_ = false;
    bool paused_ = true;
    engine::Scheduler::TargetSet pausedTargets_;
    BattleLayer* battleLayer_ = nullptr;          // child
    BattleUILayer* uiLayer_ = nullptr;            // child
    InputLayer* inputLayer_ = nullptr;            // child
    engine::Sprite* blurSprite_ = nullptr;        // child
    ScreenSqureEffect* warningEffect_ = nullptr;  // child
    engine::RefPtr<ShadowLayer> shadowLayer_;     // child while shown; a flow handler may remove it
    std::vector<engine::RefPtr<skel::SkeletonNode>> releaseQueue_;
    std::unique_ptr<GameScene> gameScene_;
    engine::Scheduler* updateScheduler_ = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};

}  // namespace zol

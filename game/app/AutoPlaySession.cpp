#include "app/AutoPlaySession.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameContext.h"
#include "app/VisibleRect.h"
#include "battle/GameScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "ui/battle/BattleResultPanel.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/widgets/Button.h"

namespace zol {

namespace {

// The overlay in front: the one added last at the highest z among the running scene's children.
ShadowLayer* frontOverlay() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    ShadowLayer* front = nullptr;
    for (const auto& child : scene->getChildren()) {
        auto* overlay = dynamic_cast<ShadowLayer*>(child.get());
        if (overlay && overlay->isVisible() && (!front || overlay->getLocalZOrder() >= front->getLocalZOrder()))
            front = overlay;
    }
    return front;
}

engine::Vec2 worldCentre(const engine::Node& node) { return node.convertToWorldSpace(engine::Vec2::ZERO); }

}  // namespace

AutoPlaySession* AutoPlaySession::create(const LaunchOptions& options) {
    auto* session = new AutoPlaySession(options);
    if (!options.replayPath.empty()) {
        if (!session->_tape.load(options.replayPath)) {
            delete session;
            return nullptr;
        }
        session->_options.level = session->_tape.level();
        session->_options.seed = session->_tape.seed();
    } else {
        session->_tape = InputTape(options.level, options.seed);
    }
    session->autorelease();
    return session;
}

void AutoPlaySession::start(engine::Scheduler& scheduler) {
    // Every draw of the battle comes from this one source; the same seed plays the same battle.
    srand48(static_cast<long>(_options.seed));
    _scheduler = &scheduler;
    scheduler.scheduleUpdate(this, 0, false);
    if (_options.level > 0) GameContext::switchToBattleScene(_options.level);
}

int AutoPlaySession::exitStatus() const {
    return _report && _report->result == BattleReport::Result::VICTORY ? 0 : 1;
}

void AutoPlaySession::attach(GameScene& scene) {
    _attached = &scene;
    _frame = 0;
    engine::Director::getInstance()->getFrameTimeStats().reset();  // the report times this battle alone
    scene.setFrameStartHook([this, &scene] { onBattleFrame(scene); });
}

void AutoPlaySession::onBattleFrame(GameScene& scene) {
    Joystick& joystick = Joystick::instance();
    if (!_options.replayPath.empty()) {
        _tape.play(_frame, joystick);
    } else {
        if (_options.autoplay) _pilot.drive(scene);
        if (!_options.recordPath.empty()) _tape.capture(joystick);
    }
    ++_frame;
}

void AutoPlaySession::update(float dt) {
    if (_report) return;
    GameScene* scene = GameContext::gameScene;
    if (!scene) return;
    if (scene != _attached) attach(*scene);
    _sinceStart += dt;
    if (ShadowLayer* overlay = frontOverlay()) handleOverlay(*overlay, dt);
    if (!_report && _sinceStart > GIVE_UP_AFTER) finish(BattleReport::Result::TIME_OUT);
}

void AutoPlaySession::handleOverlay(ShadowLayer& overlay, float dt) {
    // Scripted sessions tap; a recorded player taps for themselves.
    if (!_options.isScripted()) {
        if (overlay.getShadowType() == ShadowLayer::SHADOW_SUCCESS) finish(BattleReport::Result::VICTORY);
        return;
    }
    _tapTimer -= dt;
    const bool mayTap = _tapTimer <= 0.f;
    if (mayTap) _tapTimer = TAP_INTERVAL;
    BattleResultPanel* panel = overlay.getResultPanel();
    switch (overlay.getShadowType()) {
        case ShadowLayer::SHADOW_DIALOG:
            if (mayTap) tap(VisibleRect::center().x, VisibleRect::center().y);
            break;
        case ShadowLayer::SHADOW_GUIDE:
            if (mayTap) {
                const engine::Vec2 at = overlay.convertToWorldSpace(overlay.guideTarget());
                tap(at.x, at.y);
            }
            break;
        case ShadowLayer::SHADOW_SUCCESS:
            if (!panel || panel->isCounting() || !mayTap) break;
            // The chest a player opens before leaving; then the battle's account is complete.
            if (!_chestTaken && panel->getChest(0)) {
                _chestTaken = true;
                const engine::Vec2 at = worldCentre(*panel->getChest(0));
                tap(at.x, at.y);
                break;
            }
            finish(BattleReport::Result::VICTORY);
            break;
        case ShadowLayer::SHADOW_FAILED:
            if (!panel || !mayTap) break;
            // A first run offers to rise again, and a player takes it.
            if (Button* revive = panel->getReviveButton(); revive && revive->isVisible()) {
                const engine::Vec2 at = worldCentre(*revive);
                tap(at.x, at.y);
                break;
            }
            finish(BattleReport::Result::FAILURE);
            break;
        case ShadowLayer::SHADOW_TIMEOUT: finish(BattleReport::Result::TIME_OUT); break;
        default: break;
    }
}

void AutoPlaySession::tap(float x, float y) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (!dispatcher) return;
    dispatcher->handleTouchBegan(TAP_TOUCH_ID, engine::Vec2(x, y));
    dispatcher->handleTouchEnded(TAP_TOUCH_ID, engine::Vec2(x, y));
}

void AutoPlaySession::finish(BattleReport::Result result) {
    GameScene* scene = GameContext::gameScene;
    if (!scene) return;
    _report = BattleReport::of(*scene, scene->getLevelId(), result);
    std::printf("%s\n", _report->toJson().c_str());
    std::fflush(stdout);
    if (!_options.recordPath.empty() && !_tape.save(_options.recordPath))
        engine::log("replay: the recording is lost");
    scene->setFrameStartHook(nullptr);
    _attached = nullptr;
    if (_scheduler) _scheduler->unscheduleUpdate(this);
    if (_options.isScripted()) engine::Director::getInstance()->end();
}

}  // namespace zol

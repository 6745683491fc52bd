/*
 * Plays or watches one battle and reports its end. The scheduler calls update, which attaches to
 * the battle scene once it exists, counts the time and answers the overlay in front; the hook set
 * in attach runs once per battle frame and feeds or records the joystick. Both paths end in
 * finish, which fills _report, and from then on a filled _report means that only leaving the scene
 * remains. The order is create, start, then updates until the session unschedules itself.
 */
#include "app/AutoPlaySession.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameContext.h"
#include "app/ScriptedTouch.h"
#include "app/VisibleRect.h"
#include "battle/GameScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "ui/battle/BattleResultPanel.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/widgets/Button.h"

namespace zol {


AutoPlaySession* AutoPlaySession::create(const LaunchOptions& options) {
    auto* session = new AutoPlaySession(options);
    // A replay takes level and seed from the tape, overriding the options, because the recorded
    // input only fits the battle it was made in.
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
    // The caller must keep its own reference, or the session goes with the autorelease pool.
    session->autorelease();
    return session;
}

// Seeding comes before the scene switch, so draws made while the level is being built already
// follow the seed.
void AutoPlaySession::start(engine::Scheduler& scheduler) {
    // Every draw of the battle comes from this one source; the same seed plays the same battle.
    srand48(static_cast<long>(_options.seed));
    _scheduler = &scheduler;
    scheduler.scheduleUpdate(this, 0, false);
    if (_options.level > 0) GameContext::switchToBattleScene(_options.level);
}

// Without a report yet, the status is 1, the same as for a failure or a time-out.
int AutoPlaySession::exitStatus() const {
    return _report && _report->result == BattleReport::Result::VICTORY ? 0 : 1;
}

void AutoPlaySession::attach(GameScene& scene) {
    _attached = &scene;
    // Tape positions count from the battle's first frame, so the counter restarts with the scene.
    _frame = 0;
    engine::Director::getInstance()->getFrameTimeStats().reset();  // the report times this battle alone
    scene.setFrameStartHook([this, &scene] { onBattleFrame(scene); });
}

void AutoPlaySession::onBattleFrame(GameScene& scene) {
    Joystick& joystick = Joystick::instance();
    // A replay leaves the pilot out, so the tape alone drives the joystick. Otherwise the pilot
    // acts before the capture, so that the tape holds this frame's input and not the previous
    // one's.
    if (!_options.replayPath.empty()) {
        _tape.play(_frame, joystick);
    } else {
        if (_options.autoplay) _pilot.drive(scene);
        if (!_options.recordPath.empty()) _tape.capture(joystick);
    }
    ++_frame;
}

void AutoPlaySession::update(float dt) {
    GameScene* scene = GameContext::gameScene;
    if (_report) {
        // Only a campaign's session stays after its report, to see the battle left.
        if (!scene) {
            _left = true;
            if (_scheduler) _scheduler->unscheduleUpdate(this);
            return;
        }
        if (ShadowLayer* overlay = ScriptedTouch::frontOverlay()) handleOverlay(*overlay, dt);
        return;
    }
    if (!scene) return;
    if (scene != _attached) attach(*scene);
    _sinceStart += dt;
    if (ShadowLayer* overlay = ScriptedTouch::frontOverlay()) handleOverlay(*overlay, dt);
    // handleOverlay may have finished the battle just above; testing _report again prevents a
    // second report.
    if (!_report && _sinceStart > GIVE_UP_AFTER) {
        _gaveUp = true;
        finish(BattleReport::Result::TIME_OUT);
    }
}

void AutoPlaySession::handleOverlay(ShadowLayer& overlay, float dt) {
    // Scripted sessions tap; a recorded player taps for themselves.
    if (!_options.isScripted()) {
        if (overlay.getShadowType() == ShadowLayer::SHADOW_SUCCESS) finish(BattleReport::Result::VICTORY);
        return;
    }
    // The timer runs only while an overlay is in front. It starts at 0, so the first overlay is
    // tapped at once and the next chance comes 0.4 s later, about 24 updates at 60 per second. A
    // chance is spent even if the case below cannot use it, for example while the panel is still
    // counting.
    _tapTimer -= dt;
    const bool mayTap = _tapTimer <= 0.f;
    if (mayTap) _tapTimer = TAP_INTERVAL;
    BattleResultPanel* panel = overlay.getResultPanel();
    switch (overlay.getShadowType()) {
        case ShadowLayer::SHADOW_DIALOG:
            if (mayTap) ScriptedTouch::tap(VisibleRect::center());
            break;
        case ShadowLayer::SHADOW_GUIDE:
            if (mayTap) ScriptedTouch::tap(overlay.convertToWorldSpace(overlay.guideTarget()));
            break;
        case ShadowLayer::SHADOW_SUCCESS:
            if (!panel || panel->isCounting() || !mayTap) break;
            if (_report) {
                leaveResult(overlay.getShadowType(), *panel);
                break;
            }
            // The chests a player opens before leaving; then the battle's account is complete.
            if (takeChest(*panel)) break;
            finish(BattleReport::Result::VICTORY);
            break;
        case ShadowLayer::SHADOW_FAILED:
            if (!panel || !mayTap) break;
            if (_report) {
                leaveResult(overlay.getShadowType(), *panel);
                break;
            }
            // A first run offers to rise again, and a player takes it.
            if (Button* revive = panel->getReviveButton(); revive && revive->isVisible()) {
                ScriptedTouch::tap(*revive);
                break;
            }
            finish(BattleReport::Result::FAILURE);
            break;
        case ShadowLayer::SHADOW_TIMEOUT:
            // The report needs neither panel nor tap; in a campaign, later updates then tap the
            // way out.
            if (!_report) finish(BattleReport::Result::TIME_OUT);
            else if (panel && mayTap) leaveResult(overlay.getShadowType(), *panel);
            break;
        default: break;
    }
}

// _chestsTaken is both the count and the index of the next chest, so chests 0 to 3 are tapped in
// order, at most four in all.
bool AutoPlaySession::takeChest(BattleResultPanel& panel) {
    if (panel.getLottoChances() < 1 || _chestsTaken >= 4) return false;
    Button* chest = panel.getChest(_chestsTaken);
    if (!chest) return false;
    ++_chestsTaken;
    ScriptedTouch::tap(*chest);
    return true;
}

void AutoPlaySession::leaveResult(ShadowLayer::SHADOW_TYPE type, BattleResultPanel& panel) {
    if (_leaveTapped) return;
    // A rank battle's victory has no button: it returns to the menu by itself.
    Button* out = type == ShadowLayer::SHADOW_SUCCESS ? panel.getLeaveButton() : panel.getRestartButton();
    // _leaveTapped stays false until the button is shown, so the tap is tried again at the next
    // chance.
    if (!out || !ScriptedTouch::isShown(*out)) return;
    _leaveTapped = true;
    ScriptedTouch::tap(*out);
}

// Runs from update, not from the frame hook, so clearing the hook here does not destroy a function
// that is still executing. The report is taken first, while the scene is still there to be read.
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
    _pilot.releaseAll();
    // A campaign's session stays scheduled, so that update can leave the result view and set
    // _left.
    if (_options.campaign) return;
    if (_scheduler) _scheduler->unscheduleUpdate(this);
    if (_options.isScripted()) engine::Director::getInstance()->end();
}

}  // namespace zol

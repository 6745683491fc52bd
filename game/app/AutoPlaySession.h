#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "battle/AutoPlayer.h"
#include "battle/BattleReport.h"
#include "battle/InputTape.h"
#include "engine/Ref.h"
#include "ui/battle/ShadowLayer.h"

namespace engine {
class Scheduler;
}

namespace zol {

class BattleResultPanel;
class GameScene;

// One battle played from the command line: the level entered at once on a seeded random source,
// the controller driven by the autoplayer or put back from a tape (or only recorded, when a player
// plays), the overlays tapped through where a player would tap, and the end reported as one JSON
// line on stdout. A scripted session then ends the game with status 0 on victory, 1 otherwise;
// in a campaign it leaves the result view as a player does (the leave or restart button) instead.
class AutoPlaySession : public engine::Ref {
public:
    // Null, with one log line, when the replay tape cannot be read.
    static AutoPlaySession* create(const LaunchOptions& options);

    // Seeds the battle, enters the level (without one, the first battle the player enters) and
    // starts watching it on the given scheduler.
    void start(engine::Scheduler& scheduler);
    void update(float dt);

    const std::optional<BattleReport>& getReport() const { return _report; }
    int exitStatus() const;
    // A campaign's battle is over and the game has left its scene.
    bool hasLeft() const { return _left; }
    // The battle ran past GIVE_UP_AFTER without ending: nobody leaves it.
    bool gaveUp() const { return _gaveUp; }

    // Seconds between two taps of the same overlay, as a patient thumb would.
    static constexpr float TAP_INTERVAL = 0.4f;
    // A battle that runs this long without ending is reported as a time-out (a stuck bot).
    static constexpr float GIVE_UP_AFTER = 900.f;

private:
    explicit AutoPlaySession(const LaunchOptions& options) : _options(options) {}

    void attach(GameScene& scene);
    void onBattleFrame(GameScene& scene);
    void handleOverlay(ShadowLayer& overlay, float dt);
    void finish(BattleReport::Result result);
    // The victory's draws, one chest per tap while the panel offers one; false when none is left.
    bool takeChest(BattleResultPanel& panel);
    // After the report: the button out of the result view, tapped once.
    void leaveResult(ShadowLayer::SHADOW_TYPE type, BattleResultPanel& panel);

    LaunchOptions _options;
    AutoPlayer _pilot;
    InputTape _tape;
    GameScene* _attached = nullptr;
    uint64_t _frame = 0;
    float _tapTimer = 0.f;
    float _sinceStart = 0.f;
    int _chestsTaken = 0;
    bool _leaveTapped = false;
    bool _left = false;
    bool _gaveUp = false;
    std::optional<BattleReport> _report;
    engine::Scheduler* _scheduler = nullptr;
};

}  // namespace zol

#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CampaignTable.h"
#include "app/LaunchOptions.h"
#include "app/UpgradePolicy.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {
class Scheduler;
}

namespace zol {

class AutoPlaySession;
class HeroInfo;
class MenuScene;

// The whole game played from the save by the autoplayer in one process, as a player plays it:
// the welcome screen's start, each battle played through an AutoPlaySession that leaves the
// result view by its button, then in the menu the upgrades UpgradePolicy picks (bought on the
// upgrade menu's button) and the next battle of CampaignPlan entered from the level select or
// the rank path. A lost battle is tried again after spending, up to MAX_TRIES in all; then the
// sweep stops with status 1. It ends with status 0 after the battle of `through` (or the last
// one) is won and paid for. Every battle is a row of the table; the hero state found at the start
// and left at the end are JSON lines on stdout.
class CampaignSession : public engine::Ref {
public:
    static constexpr int MAX_TRIES = 3;
    static constexpr float TAP_INTERVAL = 0.4f;
    // A menu that neither shows what is wanted nor moves for this long is stuck.
    static constexpr float STUCK_AFTER = 30.f;

    static CampaignSession* create(const LaunchOptions& options);
    ~CampaignSession() override;

    void start(engine::Scheduler& scheduler);
    void update(float dt);
    int exitStatus() const { return _status; }
    const CampaignTable& table() const { return _table; }

    // The hero's level, progress, currencies and owned steps as one JSON object.
    static std::string heroJson(const HeroInfo& hero);

private:
    enum class Phase { WELCOME, ENTERING, BATTLE, MENU, DONE };

    explicit CampaignSession(const LaunchOptions& options) : _options(options), _table(options.tablePath) {}

    void onWelcome();
    void onBattle();
    void onMenu(MenuScene& menu);
    // The front overlay a player answers first (a guide step, the daily gift); true when one is up.
    bool answerOverlay();
    void newBattleSession(int expectedLevel);
    void battleOver();
    void spent(const UpgradeChoice& choice);
    void stop(int status, const std::string& why);

    LaunchOptions _options;
    CampaignTable _table;
    engine::Scheduler* _scheduler = nullptr;
    Phase _phase = Phase::WELCOME;
    engine::RefPtr<AutoPlaySession> _battle;
    int _expectedLevel = 0;
    int _battles = 0;
    std::map<int, int> _tries;  // lost tries by level id
    float _tapTimer = 0.f;
    float _idle = 0.f;  // seconds without progress in the current phase
    int _moneyBefore = 0;
    std::optional<UpgradeChoice> _buying;  // tapped, waiting for the hero state to show it
    std::vector<std::string> _bought;      // since the last battle
    int _spent = 0;                        // money, since the last battle
    int _status = 0;
};

}  // namespace zol

/*
 * Plays a whole campaign as a state machine that the scheduler ticks. After start, each update
 * runs the handler of the current phase: WELCOME leads to ENTERING or MENU, then ENTERING, BATTLE
 * and MENU repeat for each battle until stop sets DONE. The handlers share _tapTimer, which spaces
 * the taps, and _idle, which ends a sweep that makes no progress for longer than STUCK_AFTER. A
 * finished battle adds a table row, and the purchases that follow in the menu are written into
 * that same row.
 */
#include "app/CampaignSession.h"

#include <cstdio>

#include "app/AutoPlaySession.h"
#include "app/CampaignPlan.h"
#include "app/GameContext.h"
#include "app/MenuPilot.h"
#include "app/ScriptedTouch.h"
#include "app/VisibleRect.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "progress/HeroInfo.h"
#include "ui/battle/ShadowLayer.h"
#include "ui/menu/DailyGiftPanel.h"
#include "ui/menu/LevelUpMenu.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/UpgradeItem.h"
#include "ui/menu/WelcomeLayer.h"
#include "ui/menu/WelcomeScene.h"
#include "ui/widgets/Button.h"

namespace zol {

namespace {

const char* kindWord(HeroInfo::Kind kind) {
    switch (kind) {
        case HeroInfo::KIND_WEAPON: return "weapon";
        case HeroInfo::KIND_SKILL: return "skill";
        case HeroInfo::KIND_FASHION: return "costume";
    }
    return "";
}

// Writes the current step id of each chain in menu order as a JSON array. The comma goes before
// each element but the first, so ids 1, 2 and 3 give [1,2,3].
std::string chainIds(const HeroInfo& hero, HeroInfo::Kind kind) {
    std::string out = "[";
    for (int index = 0; index < LevelUpMenu::ITEM_COUNT; ++index) {
        if (index > 0) out += ",";
        out += std::to_string(UpgradeItem::currentId(hero, kind, LevelUpMenu::chainOf(kind, index)));
    }
    return out + "]";
}

}  // namespace

CampaignSession* CampaignSession::create(const LaunchOptions& options) {
    auto* session = new CampaignSession(options);
    session->autorelease();
    return session;
}

// Defined here, where AutoPlaySession is a complete type; the header only forward-declares what
// _battle holds.
CampaignSession::~CampaignSession() = default;

std::string CampaignSession::heroJson(const HeroInfo& hero) {
    // The fixed text takes 97 characters and nine ints of at most 11 characters take 99, so with
    // the terminator 197 of the 256 bytes can be used. New fields must keep within that; the lists
    // are appended as strings because their length varies.
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"level\":%d,\"levelProgress\":%d,\"money\":%d,\"iron1\":%d,\"iron2\":%d,\"soul1\":%d,"
                  "\"soul2\":%d,\"weaponId\":%d,\"fashionId\":%d,",
                  hero.getLevel(), hero.getLevelProgress(), hero.getMoney(), hero.getIron1(), hero.getIron2(),
                  hero.getSoul1(), hero.getSoul2(), hero.getWeaponId(), hero.getFashionId());
    return std::string(head) + "\"weapons\":" + chainIds(hero, HeroInfo::KIND_WEAPON) +
           ",\"skills\":" + chainIds(hero, HeroInfo::KIND_SKILL) +
           ",\"fashions\":" + chainIds(hero, HeroInfo::KIND_FASHION) + "}";
}

void CampaignSession::start(engine::Scheduler& scheduler) {
    // Kept as a plain pointer for stop and for starting battle sessions, so the scheduler must
    // outlive the sweep.
    _scheduler = &scheduler;
    scheduler.scheduleUpdate(this, 0, false);
    if (GameContext::heroInfo)
        std::printf("{\"campaign\":\"start\",\"hero\":%s}\n", heroJson(*GameContext::heroInfo).c_str());
    std::fflush(stdout);
}

void CampaignSession::update(float dt) {
    // The handlers use heroInfo without checking it and rely on this guard. While it is null the
    // timers stand still, so the wait does not count as being stuck.
    if (_phase == Phase::DONE || !GameContext::heroInfo) return;
    _tapTimer -= dt;
    _idle += dt;
    switch (_phase) {
        case Phase::WELCOME: onWelcome(); break;
        case Phase::ENTERING:
            // The battle scene sets gameScene, so a non-null value shows that the battle exists.
            if (GameContext::gameScene) {
                _phase = Phase::BATTLE;
                _idle = 0.f;
            } else if (_idle > STUCK_AFTER) {
                stop(1, "the battle of level " + std::to_string(_expectedLevel) + " did not begin");
            }
            break;
        case Phase::BATTLE: onBattle(); break;
        case Phase::MENU: {
            MenuScene* menu = GameContext::menuScene_.get();
            // The menu scene outlives its time on screen, so the pointer alone does not show that
            // the menu is up; it must also be the running scene.
            if (menu && engine::Director::getInstance()->getRunningScene() == menu) onMenu(*menu);
            else if (_idle > STUCK_AFTER) stop(1, "the menu did not come");
            break;
        }
        case Phase::DONE: break;
    }
}

void CampaignSession::onWelcome() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* welcome = dynamic_cast<WelcomeScene*>(running);
    if (!welcome) {
        // Without the first test, no running scene and no menu scene would compare equal as two
        // nulls.
        if (running && running == GameContext::menuScene_.get()) _phase = Phase::MENU;
        else if (_idle > STUCK_AFTER) stop(1, "the welcome screen does not come");
        return;
    }
    Button* startButton = welcome->getLayer() ? welcome->getLayer()->getStartButton() : nullptr;
    if (!startButton || !ScriptedTouch::isShown(*startButton) || _tapTimer > 0.f) {
        if (_idle > STUCK_AFTER) stop(1, "the welcome screen shows no start");
        return;
    }
    _tapTimer = TAP_INTERVAL;
    // A player who never won a story level is led straight into level 1.
    const bool intoBattle =
        WelcomeLayer::startTargetFor(GameContext::heroInfo->getLevelProgress()) == WelcomeLayer::START_FIRST_LEVEL;
    // Must come before the tap, so that the money is noted and the autoplayer is scheduled when
    // the tap starts the level.
    if (intoBattle) newBattleSession(1);
    ScriptedTouch::tap(*startButton);
    _idle = 0.f;
    _phase = intoBattle ? Phase::ENTERING : Phase::MENU;
}

void CampaignSession::newBattleSession(int expectedLevel) {
    LaunchOptions options;
    options.autoplay = true;
    options.campaign = true;
    // One seed per battle of the sweep: the same sweep draws the same battles.
    options.seed = _options.seed + static_cast<uint32_t>(_battles);
    _battle = AutoPlaySession::create(options);
    _expectedLevel = expectedLevel;
    _moneyBefore = GameContext::heroInfo->getMoney();
    // Raised after the seed is taken: with a base seed of 7 the battles get 7, 8, 9 and so on.
    // Lost tries count too, so a retry gets a new seed.
    ++_battles;
    if (_battle && _scheduler) _battle->start(*_scheduler);
}

void CampaignSession::onBattle() {
    if (!_battle) return;
    if (_battle->gaveUp()) {
        stop(1, "the autoplayer is stuck in level " + std::to_string(_expectedLevel));
        return;
    }
    if (_battle->hasLeft()) battleOver();
}

void CampaignSession::battleOver() {
    const HeroInfo& hero = *GameContext::heroInfo;
    // Copied by value, because dropping _battle on the next line may destroy the session the
    // report came from.
    const BattleReport report = *_battle->getReport();
    _battle = nullptr;
    CampaignTable::Row row;
    row.report = report;
    // _tries holds only the losses so far, so after one loss this is attempt 2.
    row.attempt = _tries[report.level] + 1;
    row.heroLevel = hero.getLevel();
    row.moneyBefore = _moneyBefore;
    row.moneyWon = hero.getMoney();
    // Equal to moneyWon until something is bought, which makes the row's gift money 0 for now.
    row.moneyAfter = hero.getMoney();
    // Added before the checks below, so a battle that ends the sweep still has its row.
    _table.add(row);
    _bought.clear();
    _spent = 0;
    _phase = Phase::MENU;
    _idle = 0.f;
    if (report.level != _expectedLevel) {
        stop(1, "the battle played was level " + std::to_string(report.level) + ", not " +
                    std::to_string(_expectedLevel));
        return;
    }
    if (report.result == BattleReport::Result::VICTORY) return;
    // With MAX_TRIES at 3, the first two losses leave the phase at MENU, where the hero can spend
    // before the next battle; the third stops the sweep.
    if (++_tries[report.level] >= MAX_TRIES)
        stop(1, "level " + std::to_string(report.level) + " lost " + std::to_string(MAX_TRIES) + " times");
}

bool CampaignSession::answerOverlay() {
    ShadowLayer* overlay = ScriptedTouch::frontOverlay();
    if (!overlay) return false;
    switch (overlay->getShadowType()) {
        case ShadowLayer::SHADOW_GUIDE:
            ScriptedTouch::tap(overlay->convertToWorldSpace(overlay->guideTarget()));
            break;
        case ShadowLayer::SHADOW_DAILY:
            if (DailyGiftPanel* panel = overlay->getGiftPanel(); panel && panel->getClaimButton())
                ScriptedTouch::tap(*panel->getClaimButton());
            break;
        default: ScriptedTouch::tap(VisibleRect::center()); break;
    }
    // True even when nothing could be tapped, as with a gift panel that has no claim button yet,
    // so that onMenu does not act behind the overlay.
    return true;
}

void CampaignSession::spent(const UpgradeChoice& choice) {
    const HeroInfo& hero = *GameContext::heroInfo;
    // Read after the purchase, so the step recorded is the one now owned.
    const int now = UpgradeItem::currentId(hero, choice.kind, LevelUpMenu::chainOf(choice.kind, choice.index));
    _bought.push_back(std::string(kindWord(choice.kind)) + " " + std::to_string(now));
    engine::log("campaign: bought %s %d for %d money", kindWord(choice.kind), now, choice.money);
    _spent += choice.money;
    // Passes the full list and sum since the last battle, not just this purchase: after steps of
    // 100 and 250 the row shows 350 spent.
    _table.setSpending(_bought, _spent, hero.getMoney());
}

// Takes at most one decision per TAP_INTERVAL, in a fixed order: overlay, pending purchase, next
// upgrade, end of the sweep, next battle.
void CampaignSession::onMenu(MenuScene& menu) {
    if (_tapTimer > 0.f) return;
    _tapTimer = TAP_INTERVAL;
    if (answerOverlay()) return;
    const HeroInfo& hero = *GameContext::heroInfo;
    MenuPilot pilot(menu);
    if (_buying) {
        const int now = UpgradeItem::currentId(hero, _buying->kind, LevelUpMenu::chainOf(_buying->kind, _buying->index));
        // The purchase is confirmed by the hero's step id moving away from the one noted when the
        // upgrade was chosen.
        if (now != _buying->currentId) {
            spent(*_buying);
            _buying.reset();
            _idle = 0.f;
        } else if (_idle > STUCK_AFTER) {
            stop(1, "the upgrade button did not buy the step");
        }
        // Nothing else starts while a purchase is pending; otherwise the same step could be chosen
        // and tapped again.
        return;
    }
    // Comes before the checks that end the sweep, so the money from the last battle is spent
    // first.
    if (std::optional<UpgradeChoice> choice = UpgradePolicy::next(hero)) {
        const MenuPilot::Step step = pilot.buy(*choice);
        if (step == MenuPilot::Step::DONE) _buying = choice;
        else if (step == MenuPilot::Step::REFUSED) stop(1, "cannot buy: " + pilot.reason());
        else if (_idle > STUCK_AFTER) stop(1, "the upgrade menu does not come");
        return;
    }
    // Also for a save that had it won already.
    if (_options.through > 0 && hero.getLevelRecord(_options.through)) {
        stop(0, "level " + std::to_string(_options.through) + " won");
        return;
    }
    const int next = CampaignPlan::next(hero);
    if (next == 0) {
        stop(0, "every battle won");
        return;
    }
    // Called again at each interval until it reports DONE or REFUSED. The battle session is made
    // in the callback, since making it here would replace it on each of those calls.
    const MenuPilot::Step step = pilot.enter(next, [this, next] { newBattleSession(next); });
    if (step == MenuPilot::Step::DONE) {
        _phase = Phase::ENTERING;
        _idle = 0.f;
    } else if (step == MenuPilot::Step::REFUSED) {
        stop(1, "cannot enter: " + pilot.reason());
    } else if (_idle > STUCK_AFTER) {
        stop(1, "the menu does not lead to level " + std::to_string(next));
    }
}

void CampaignSession::stop(int status, const std::string& why) {
    engine::log("campaign: %s; the sweep ends", why.c_str());
    _status = status;
    // Makes update return at once should it be called again.
    _phase = Phase::DONE;
    if (GameContext::heroInfo)
        std::printf("{\"campaign\":\"end\",\"status\":%d,\"hero\":%s}\n", status,
                    heroJson(*GameContext::heroInfo).c_str());
    std::fflush(stdout);
    if (_scheduler) _scheduler->unscheduleUpdate(this);
    engine::Director::getInstance()->end();
}

}  // namespace zol

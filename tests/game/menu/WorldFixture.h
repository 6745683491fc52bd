#pragma once

// The menu scene with the martial-world tab, the daily-gift overlay and the help and info cards
// registered as at launch, achievements and the rank board read from the same save store.
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/ActionCaster.h"
#include "engine/Label.h"
#include "progress/AchievementManager.h"
#include "progress/HeroInfo.h"
#include "progress/LeaderboardManager.h"
#include "ui/menu/JianghuMenu.h"
#include "ui/menu/WorldMenus.h"

class WorldMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        zol::ResourceManager& tables = zol::ResourceManager::instance();
        zol::AchievementManager& achievements = zol::AchievementManager::instance();
        achievements.init(tables);
        // The records outlive a test: each starts from nothing done.
        for (zol::Achievement* record : tables.getAchievementRecords())
            achievements.initAchievement(*record, 0);
        zol::LeaderboardManager::instance().init(tables);
        zol::WorldMenus::install();
        zol::Audio::enableSound(true);
    }
    void TearDown() override {
        zol::Audio::enableSound(true);
        zol::LeaderboardManager::instance().endBattle();
        MenuTest::TearDown();
    }

    // The gift already offered today, so that nothing covers the menu.
    void giftOfferedToday() { hero().setdailyGiftStart(zol::HeroInfo::today()); }

    zol::JianghuMenu* openWorld() {
        giftOfferedToday();
        openMenu(zol::MenuUILayer::TAB_JIANGHU);
        return dynamic_cast<zol::JianghuMenu*>(tabs()->getContent());
    }
    // The menu entered again, as after a battle: the board and the path are read again.
    zol::JianghuMenu* reopenWorld() {
        reopenMenu(zol::MenuUILayer::TAB_JIANGHU);
        return dynamic_cast<zol::JianghuMenu*>(tabs()->getContent());
    }

};

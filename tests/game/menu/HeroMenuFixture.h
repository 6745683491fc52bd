#pragma once

// The menu scene with the real upgrade and character tabs, over a hero read from a save written
// into the temporary store, and restarted from that store to read back what was saved.
#include <string>

#include "MenuFixture.h"
#include "app/Utils.h"
#include "progress/DataCenter.h"
#include "ui/menu/CharMenu.h"
#include "ui/menu/HeroMenus.h"
#include "ui/menu/LevelUpMenu.h"
#include "ui/widgets/MuiltButton.h"
#include "ui/widgets/TribleButton.h"

class HeroMenuTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        zol::registerHeroMenus();
    }

    // A hero whose "Hero" section holds these members (JSON without the braces); absent ones
    // start as a new hero's. Story progress 3 keeps the first-run guides away.
    zol::HeroInfo& startWith(const std::string& members) {
        const std::string text = R"({"levelProgress":3)" + (members.empty() ? "" : "," + members) + "}";
        EXPECT_TRUE(store.put(zol::DataCenter::SECTION_HERO, text));
        EXPECT_TRUE(store.open());
        return restartHero(false);
    }
    // The next start of the game on the same file: a new hero state read from it.
    zol::HeroInfo& restartHero(bool flush = true) {
        if (flush) {
            EXPECT_TRUE(store.reopen());
        }
        zol::GameContext::init(zol::ResourceManager::instance());
        zol::GuideManager::instance().init(hero(), zol::ResourceManager::instance());
        return hero();
    }
    // Sets a balance exactly, through the hero's own gains and payments.
    void setBalance(zol::HeroInfo::Currency currency, int value) {
        const int d = value - hero().getCurrency(currency);
        if (d > 0) gain(currency, d);
        if (d < 0) {
            EXPECT_TRUE(pay(currency, -d));
        }
    }
    void gain(zol::HeroInfo::Currency currency, int amount) {
        switch (currency) {
            case zol::HeroInfo::MONEY:
                hero().addMoney(amount);
                break;
            case zol::HeroInfo::SOUL1:
                hero().addSoul1(amount);
                break;
            case zol::HeroInfo::SOUL2:
                hero().addSoul2(amount);
                break;
            case zol::HeroInfo::IRON1:
                hero().addIron1(amount);
                break;
            default:
                hero().addIron2(amount);
                break;
        }
    }
    bool pay(zol::HeroInfo::Currency currency, int amount) {
        switch (currency) {
            case zol::HeroInfo::MONEY:
                return hero().costMoney(amount);
            case zol::HeroInfo::SOUL1:
                return hero().costSoul1(amount);
            case zol::HeroInfo::SOUL2:
                return hero().costSoul2(amount);
            case zol::HeroInfo::IRON1:
                return hero().costIron1(amount);
            default:
                return hero().costIron2(amount);
        }
    }
    void setBalances(int value) {
        for (int c = 0; c < zol::HeroInfo::CURRENCY_COUNT; ++c)
            setBalance(static_cast<zol::HeroInfo::Currency>(c), value);
    }

    zol::LevelUpMenu* upgradeMenu() {
        return dynamic_cast<zol::LevelUpMenu*>(tabs()->getTabMenu(zol::MenuUILayer::TAB_LEVELUP));
    }
    zol::CharMenu* charMenu() {
        return dynamic_cast<zol::CharMenu*>(tabs()->getTabMenu(zol::MenuUILayer::TAB_CHAR));
    }
    // The upgrade tab open on the page, with the icon of the index chosen, by taps.
    zol::LevelUpMenu* openUpgrade(int type, int index) {
        openMenu(zol::MenuUILayer::TAB_LEVELUP);
        zol::LevelUpMenu* menu = upgradeMenu();
        if (!menu) return nullptr;
        tap(70, centre(menu->getPageTab(type)));
        tap(71, centre(menu->getItemIcon(type, index)));
        frameStep();
        return menu;
    }
    void tapUpgrade(int finger = 80) { tap(finger, centre(upgradeMenu()->getUpgradeButton())); }

    static engine::Vec2 centre(const engine::Node* node) { return node->convertToWorldSpace(engine::Vec2()); }

};

#pragma once

#include <array>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace zol {

class Button;
class TribleButton;

// The upgrade tab: three pages (weapons, skills, costumes) of three chains each. The chosen
// chain's current step stands beside the next one with what the next one costs; the button asks
// HeroInfo for the upgrade, and the game context calls back with the refresh once it is paid.
// Nothing is spent here: refusals (short of money or material, the last step) only prompt.
//
// Bad input: a picture missing from the caches leaves that piece out; a hero step the tables lack
// shows the nearest step they have; without a hero state the page stays as built.
class LevelUpMenu : public engine::Node {
public:
    enum LEVELUP_TYPE { LU_NONE = -1, LU_WEAPON = 0, LU_SKILL = 1, LU_FASHION = 2 };

    static constexpr int PAGE_COUNT = 3;
    static constexpr int ITEM_COUNT = 3;
    static constexpr int STAT_ROWS = 4;
    static constexpr int COST_ROWS = 3;
    static constexpr int LAST_LEVEL = 20;
    static constexpr int FLASH_FRAMES = 6;
    static constexpr float FLASH_FRAME_SECONDS = 0.1f;
    // A second tap while the last upgrade still flashes is taken as part of the same tap.
    static constexpr float UPGRADE_LOCK_SECONDS = FLASH_FRAMES * FLASH_FRAME_SECONDS;

    // The type is not used: the weapon page comes first.
    static LevelUpMenu* create(int type);
    ~LevelUpMenu() override;

    void switchType(int type);
    void switchWeapon(int index);
    void switchSkill(int index);
    void switchFashion(int index);
    void updateWeaponView(int chainId, bool flash);
    void updateSkillView(int chainId, bool flash);
    void updateFashionView(int chainId, bool flash);
    void updateCurrView();
    void levelUpWeapon(int index);
    void levelUpSkill(int index);
    void levelUpFashion(int index);

    // The first id of the chain behind an icon of a page, 0 outside the tables of chains.
    static int chainOf(int type, int index);
    // The level a step shows, and whether a step has a next one.
    static int levelOf(int type, int id);
    static bool isLastStep(int type, int id);

    int getType() const { return type_; }
    int getChosen(int type) const;
    TribleButton* getPageTab(int type) const;
    TribleButton* getItemIcon(int type, int index) const;
    Button* getUpgradeButton() const { return upgrade_; }
    engine::Sprite* getStamp() const { return stamp_; }
    engine::Sprite* getButtonPlate() const { return plate_; }
    engine::Sprite* getBackground(int type) const;
    engine::Label* getNameLabel() const { return name_; }
    // Row 0 is the level, rows 1..4 the stats.
    engine::Label* getCaption(int row) const { return captions_[static_cast<size_t>(row)]; }
    engine::Label* getCurrValue(int row) const { return currValues_[static_cast<size_t>(row)]; }
    engine::Label* getNextValue(int row) const { return nextValues_[static_cast<size_t>(row)]; }
    engine::Label* getCostCaption(int row) const { return costCaptions_[static_cast<size_t>(row)]; }
    engine::Label* getCostAmount(int row) const { return costAmounts_[static_cast<size_t>(row)]; }
    // The resource icon shown on a cost row of the page shown now (row 0 is the money's).
    engine::Sprite* getCostIcon(int row) const;
    bool isUpgradeLocked() const { return locked_; }

protected:
    LevelUpMenu() = default;
    bool init() override;

private:
    void buildFrame();
    void buildTabs();
    void buildIcons();
    void buildTable();
    void buildCosts();
    void chooseItem(int type, int index);
    void drawView(int type, int chainId, bool flash);
    void levelUp(int type, int index);
    void unlockUpgrade();

    int type_ = LU_NONE;
    std::array<int, PAGE_COUNT> chosen_{-1, -1, -1};
    std::array<engine::Sprite*, PAGE_COUNT> backgrounds_{};  // children
    std::array<engine::Sprite*, PAGE_COUNT> guides_{};       // children
    std::array<TribleButton*, PAGE_COUNT> tabs_{};           // children
    // Off-screen pages' icons are kept here.
    std::array<std::array<engine::RefPtr<TribleButton>, ITEM_COUNT>, PAGE_COUNT> icons_{};
    // The icons of cost rows 1 and 2 per page; the money icon of row 0 is shared.
    std::array<std::array<engine::Sprite*, COST_ROWS - 1>, PAGE_COUNT> costIcons_{};  // children
    engine::Sprite* moneyIcon_ = nullptr;                                             // child
    std::array<engine::Label*, STAT_ROWS + 1> captions_{}, nextCaptions_{}, currValues_{}, nextValues_{};
    std::array<engine::Label*, COST_ROWS> costCaptions_{}, costAmounts_{};
    engine::Label* name_ = nullptr;
    Button* upgrade_ = nullptr;
    engine::Sprite* plate_ = nullptr;
    engine::Sprite* stamp_ = nullptr;
    bool locked_ = false;
};

}  // namespace zol

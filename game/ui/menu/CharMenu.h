#pragma once

#include <array>

#include "engine/Label.h"
#include "engine/Node.h"
#include "ui/battle/Joystick.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace zol {

class TribleButton;

// The character tab: the hero's sheet (level, combat power, the four stats of the level with the
// bonus the worn weapon and costume add, the best combo) and two rows of three icons that choose
// which weapon chain and which costume chain the hero wears. The hero always wears the chosen
// chain's current step; the choice is saved.
//
// Bad input: a picture missing from the caches leaves that piece out; a worn step without a record
// adds nothing; without a hero state the sheet keeps its placeholders.
class CharMenu : public engine::Node {
public:
    static constexpr int CHAIN_COUNT = 3;
    static constexpr uint8_t DIMMED = 140;

    static CharMenu* create();
    ~CharMenu() override;

    void onEnter() override;

    void wpIconTouchBegan(engine::Touch* touch, engine::Event* event, Joystick::Key key);
    void skIconTouchBegan(engine::Touch* touch, engine::Event* event, Joystick::Key key);
    void updateCharView(bool force);
    void switchWp(int index, bool force);
    void switchSk(int index, bool force);
    void updateBaseData();
    void updateAddProp();
    void updateCombat();

    // The chains of the two rows by index, and an equipped id back to its index.
    static int weaponChain(int index);
    static int fashionChain(int index);
    static int weaponIndex(int id);
    static int fashionIndex(int id);

    int getCurWeapon() const { return curWeapon_; }
    int getCurFashion() const { return curFashion_; }
    int getWeaponId() const { return weaponId_; }
    int getFashionId() const { return fashionId_; }
    TribleButton* getWeaponIcon(int index) const;
    TribleButton* getFashionIcon(int index) const;
    engine::Label* getWeaponName(int index) const;
    engine::Label* getFashionName(int index) const;
    engine::Label* getLevelLabel() const { return level_; }
    engine::Label* getCombatLabel() const { return combat_; }
    // 0 health, 1 attack, 2 armour, 3 critical rate.
    engine::Label* getBaseLabel(int stat) const { return base_[static_cast<size_t>(stat)]; }
    engine::Label* getBonusLabel(int stat) const { return bonus_[static_cast<size_t>(stat)]; }
    engine::Label* getComboLabel() const { return combo_; }

protected:
    CharMenu() = default;
    bool init() override;

private:
    void buildSheet();
    void buildWeaponRow();
    void buildFashionRow();

    int curWeapon_ = -1;
    int curFashion_ = -1;
    int weaponId_ = -1;
    int fashionId_ = -1;
    std::array<TribleButton*, CHAIN_COUNT> wpIcons_{}, fsIcons_{};   // children of the rows
    std::array<engine::Label*, CHAIN_COUNT> wpNames_{}, fsNames_{};  // children of the rows
    std::array<engine::Label*, 4> base_{}, bonus_{};                 // children of the sheet
    engine::Label* level_ = nullptr;
    engine::Label* combat_ = nullptr;
    engine::Label* combo_ = nullptr;
};

}  // namespace zol

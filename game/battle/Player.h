#pragma once

#include <cstdint>

#include "battle/Unit.h"
#include "data/BattleRecords.h"

// The hero in battle: a unit built from the hero state, its stats from the level's property record
// plus the equipped weapon and costume. Each frame it reads the virtual controller once: the attack
// key walks the weapon's combo chain, the three skill keys cast the hero's skill chains (SP cost and
// cooldown), the weapon key swaps weapons. It refills SP in one-second ticks, gains experience,
// picks up items, dies into the revive decision and revives with a burst. Ids without a table
// record are ignored; without a sprite (no "main" skeleton) the hero still fights, unseen.
namespace zol {

class GameScene;
class HeroInfo;
class Joystick;
class PlayerSprite;
struct Cooldown;

class Player : public Unit {
public:
    static constexpr int CHAIN_SKILL_1 = 10100;
    static constexpr int CHAIN_SKILL_2 = 10200;
    static constexpr int CHAIN_SKILL_3 = 10300;
    static constexpr int SKILL_REVIVE = 10400;
    static constexpr int WEAPON_CHAIN_0 = 8000000;
    static constexpr int WEAPON_SLOTS = 3;
    static constexpr int DEFAULT_WEAPON = 8000000;
    static constexpr int DEFAULT_FASHION = 92001;
    static constexpr int MAX_LEVEL = 100;
    // A combo goes on when the attack key comes this soon after the last strike became cancellable.
    static constexpr int COMBO_WINDOW_MS = 400;
    static constexpr float SP_REFILL_INTERVAL = 1.f;
    // Potions restore this share of the maximum.
    static constexpr int POTION_PCT = 30;
    static constexpr int LANG_SP_SHORT = 48;
    static constexpr int LANG_COOLING = 50;
    static constexpr float REFUSAL_SHAKE_AMP_X = 5.f;
    static constexpr float REFUSAL_SHAKE_TIME = 0.5f;
    // From this story progress on a weapon swap in battle is saved.
    static constexpr int SAVED_SWAP_PROGRESS = 2;

    explicit Player(uint32_t id);
    ~Player() override;

    // The sprite, level, experience, equipment and skills from the hero state (corrected where it
    // names something the hero does not own); full hp and SP. False only without a hero state.
    bool init(HeroInfo* heroInfo);

    // The controller read each frame; the process-wide one by default, null reads no input.
    void setJoystick(Joystick* joystick) { _joystick = joystick; }
    Joystick* getJoystick() const { return _joystick; }

    // --- Unit / Object ---
    void update(float dt) override;
    void onEnterScene(const WorldPos* pos) override;
    void preExitScene() override;
    void addExp(int amount) override;
    void addItem(int itemId, int count) override;
    void setLiveState(int32_t s) override;
    void startAttack(Skill* s) override;
    void handleAnimationStunEnd(const SpriteEvent& e) override;

    virtual void normalAttack(int skillId);
    virtual void skillStart(int skillId, int chain);

    // --- equipment ---
    void refreshProps();
    bool swapWeaponById(int id);
    bool swapFashionById(int id);
    // The hero state upgraded a chain; only the equipped chain changes the unit.
    void upgradeWeapon(int id);
    void upgradeFashion(int id);
    void swapWeapon();

    // --- skills ---
    using Unit::addSkill;
    void addSkill(int id);
    void activitySkill(int id);
    bool checkHasSkill(int chain) const;
    void onSkillKeyDown(int skillId, int chain);
    // The cooldown of the owned skill of that chain, null when it was never cast.
    const Cooldown* getSkillCooldown(int chain) const;

    // --- progress and life ---
    void setLevel(int level);
    void levelUpEffect();
    void revive();

    void handleInput();
    void onAttackKeyDown();

    PlayerSprite* getPlayerSprite() const { return _playerSprite; }
    int getWeaponIndex() const { return _weaponIndex; }
    int getPrevWeaponIndex() const { return _prevWeaponIndex; }
    const WeaponData* getWeaponData() const { return _weaponData; }
    int getWeaponId() const { return _weaponData ? _weaponData->id : 0; }
    const FashionData* getFashionData() const { return _fashionData; }
    const ComboActionData* getCombo() const { return _combo; }
    int getComboIndex() const { return _comboIndex; }
    int getComboTime() const { return _comboTime; }
    int getChainSkill(int chain) const;
    float getSpRefillTimer() const { return _spRefillTimer; }

private:
    // The battle world as the game scene, when it is one.
    GameScene* gameScene() const;
    int battleMs() const;
    void refuseSkill(int langId);

    PlayerSprite* _playerSprite = nullptr;  // also the unit's sprite, which holds it
    int32_t _weaponIndex = 0;
    int32_t _prevWeaponIndex = 0;
    const WeaponData* _weaponData = nullptr;
    const FashionData* _fashionData = nullptr;
    const ComboActionData* _combo = nullptr;
    int32_t _comboIndex = -1;
    int32_t _comboTime = 0;
    HeroInfo* _heroInfo = nullptr;
    int32_t _chainSkill1 = 0, _chainSkill2 = 0, _chainSkill3 = 0;
    float _spRefillTimer = SP_REFILL_INTERVAL;
    Joystick* _joystick;
};

}  // namespace zol

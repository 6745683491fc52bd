#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/RefPtr.h"
#include "ui/battle/BattleLayer.h"
#include "ui/battle/Joystick.h"
#include "ui/battle/KeyControls.h"
#include "ui/battle/JoystickPad.h"
#include "ui/widgets/Button.h"
#include "ui/widgets/HorSwitcher.h"
#include "ui/widgets/SkillButton.h"

namespace zol {

struct Cooldown;

// The battle's touch controls: the stick, the attack button (held, it attacks again every 0.3 s),
// three skill buttons enabled by SP and showing their cooldowns, the weapon switcher and the pause
// button. Touches never reach the hero: the controls press and release keys on the controller. In
// the very first level no control shows until its guide step brings it in.
//
// Bad input: a control whose pictures are missing is left out (the others work); a weapon id
// outside the three chains leaves the switcher as it was.
class InputLayer : public BattleLayer {
public:
    static constexpr float ATTACK_REPEAT = 0.3f;
    static constexpr int SKILL_CHAINS[3] = {10100, 10200, 10300};
    static constexpr int WEAPON_CHAINS[3] = {8000000, 8000100, 8000200};

    // Autoreleased; null when the layer cannot be initialised. Keys go to the given controller.
    static InputLayer* create(Joystick& joystick = Joystick::instance());
    ~InputLayer() override;

    // Switcher position of a weapon chain id; false (and nothing changes) for other ids.
    bool updateWeaponButton(int weaponChainId);
    // The hero's weapon now, with the switcher's slash and a sound.
    void switchWeaponButton();
    void updateSpCost();
    void updateSpView(int sp);
    // Each chain's cooldown as the hero has it (null: none running).
    using CooldownOf = std::function<const Cooldown*(int chainId)>;
    void updateCooldown(const CooldownOf& cooldownOf);
    void attackInput(float dt);
    void enterInputGuide(int guideId);

    JoystickPad* getPad() const { return pad_.get(); }
    Button* getAttackButton() const { return attack_.get(); }
    SkillButton* getSkillButton(int i) const { return skills_[i].get(); }
    HorSwitcher* getWeaponSwitcher() const { return switcher_.get(); }
    Button* getPauseButton() const { return pause_; }
    int32_t getSpCost(int i) const { return spCost_[i]; }
    // Keyboard and controller play through the same controller; P or Start opens the pause view.
    void onKey(engine::KeyCode key, bool down);
    void update(float dt) override;
    void onExit() override;

protected:
    explicit InputLayer(Joystick& joystick) : joystick_(joystick), keys_(joystick) {}
    bool init() override;

private:
    void buildControls(bool show);
    void onAttackBegan();
    void onAttackEnded();
    // The node a guide id brings in and where it goes; null for other ids.
    engine::Node* guidedControl(int guideId, engine::Vec2* target) const;

    Joystick& joystick_;
    KeyControls keys_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    engine::RefPtr<JoystickPad> pad_;
    engine::RefPtr<Button> attack_;
    std::array<engine::RefPtr<SkillButton>, 3> skills_;
    engine::RefPtr<HorSwitcher> switcher_;
    Button* pause_ = nullptr;  // child
    std::array<int32_t, 3> spCost_ = {0, 0, 0};
};

}  // namespace zol

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "ui/battle/BattleResult.h"
#include "ui/battle/Joystick.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace zol {

class Button;
struct LevelData;

// The content of the overlays that end a battle. The victory view wipes in its banner, stamps the
// grade (the score in a rank battle), counts the four statistics up from zero against the level's
// thresholds and offers four chests for one or two reward draws; the failure and time-out views
// offer the way back to the menus and, on a first run, a revive. Positions are relative to the
// panel, which sits at the visible centre.
//
// Bad input: without a current level record the victory view shows nothing and never completes;
// a missing sprite frame leaves that piece out.
class BattleResultPanel : public engine::Node {
public:
    enum RESULT_TYPE : int32_t { RESULT_FAILED = 0, RESULT_SUCCESS = 1, RESULT_TIMEOUT = 2 };

    static constexpr int CHEST_COUNT = 4;
    static constexpr float BANNER_WIPE_TIME = 0.2f;
    static constexpr float LEAVE_DELAY = 2.0f;
    static constexpr float RANK_LEAVE_DELAY = 5.0f;

    // The result block of the current battle (GameContext::gameScene).
    static BattleResultPanel* create(RESULT_TYPE type);
    static BattleResultPanel* create(RESULT_TYPE type, const BattleResult& result);
    ~BattleResultPanel() override;

    void update(float dt) override;
    void startNumberCount() { counting_ = true; }

    // Button handlers.
    void restartHandler(engine::Touch* touch, engine::Event* event, Joystick::Key key);
    void reviveHandler(engine::Touch* touch, engine::Event* event, Joystick::Key key);
    void treasureHandler(engine::Touch* touch, engine::Event* event, Joystick::Key key);

    // One draw when one is left (true); else places the leave button the first time (false).
    bool enterLotto(engine::Touch* touch);
    void updateLottoLabel(bool special);
    void resetBtn();

    // Set by the overlay: the content is done (count finished, or the player chose to revive).
    std::function<void()> onComplete;

    RESULT_TYPE getResultType() const { return resultType_; }
    const BattleResult& getResult() const { return resultCopy_; }
    bool isCounting() const { return counting_; }
    int getLottoChances() const { return lottoChances_; }
    int getLottoTotal() const { return lottoTotal_; }
    bool isEndButtonShown() const { return endButtonShown_; }
    engine::Label* getTimeLabel() const { return timeLabel_.get(); }
    engine::Label* getHpLabel() const { return hpLabel_.get(); }
    engine::Label* getComboLabel() const { return comboLabel_.get(); }
    engine::Label* getDieLabel() const { return dieLabel_.get(); }
    engine::Label* getLottoLabel() const { return lottoLabel_.get(); }
    Button* getChest(int i) const { return chests_[static_cast<size_t>(i)].get(); }
    Button* getReviveButton() const { return reviveButton_.get(); }
    Button* getRestartButton() const { return restartButton_.get(); }
    Button* getCloseButton() const { return closeButton_.get(); }
    Button* getLeaveButton() const { return leaveButton_.get(); }

protected:
    BattleResultPanel() = default;
    bool initWithResult(RESULT_TYPE type, const BattleResult& result);

private:
    void buildSuccessView(const BattleResult& result);
    void buildLoseView();
    // The banner uncovered from left to right; then is called when the wipe is over.
    void addBannerWipe(const std::string& frame, std::function<void()> then);
    void showSuccessTitle();
    void showStamp();
    engine::Label* addStatRow(int captionText, float y, const std::string& initial, bool missed);
    void buildLotto();
    void showLeaveButton();
    void leave();

    RESULT_TYPE resultType_ = RESULT_FAILED;
    bool counting_ = false;
    int shownTime_ = 0;
    int shownCombo_ = 0;
    int shownDieNum_ = 0;
    int shownHpPct_ = 0;
    BattleResult resultCopy_;
    int lottoChances_ = 0;
    int lottoTotal_ = 0;
    bool endButtonShown_ = false;
    bool leaving_ = false;
    bool tipsHeld_ = false;
    const LevelData* level_ = nullptr;
    engine::RefPtr<engine::Label> timeLabel_, hpLabel_, comboLabel_, dieLabel_, lottoLabel_;
    std::array<engine::RefPtr<Button>, CHEST_COUNT> chests_;
    engine::RefPtr<Button> reviveButton_, restartButton_, closeButton_, leaveButton_;
};

}  // namespace zol

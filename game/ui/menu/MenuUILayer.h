#pragma once

#include <array>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "ui/menu/BattleMenu.h"
#include "ui/menu/ChapterSwipe.h"

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine
namespace skel {
class SkeletonNode;
}

namespace zol {

class MuiltButton;
class Button;

// The hub's middle: the living background, the currency bar, the main tabs, and under the battle
// tab the chapter carousel with its story, hard and nightmare modes. The menus of the other tabs
// come from MenuTabs; a tab without one is not in the bar.
//
// Bad input: a picture missing from the caches leaves that piece out (one log line from the
// sprite); the carousel works without its background.
class MenuUILayer : public engine::Layer {
public:
    enum TAB_CONTENT { TAB_NONE = -1, TAB_BATTLE = 0, TAB_LEVELUP = 1, TAB_JIANGHU = 2, TAB_CHAR = 3 };
    enum BATTLE_MENU { MENU_PREV = -1, MENU_CURR = 0, MENU_NEXT = 1 };

    static constexpr float PAGE_SPACING = 660.f;
    static constexpr float PAGE_Y = 30.f;
    static constexpr float MOVE_SECONDS = 1.f;
    static constexpr float SLOW_TIME_SCALE = 0.05f;
    static constexpr int TAB_COUNT = 4;

    static MenuUILayer* create();
    ~MenuUILayer() override;

    void initBattleTab(engine::Node* topLayer);
    void switchMenu(int tab, bool force);
    void switchBattle(int type, bool force);
    void adjustTabPosition(bool all);
    void enterBattleMenu();
    void enterSpecialBattleMenu(int type);
    void makeBattleMenu(int chapter, BATTLE_MENU slot);
    void enterMoveBattleMenu(bool toRight);
    void resetBattleMenuPos();
    void removeCurrMenu();
    void updateCashView();
    void playBackAnim(bool slow);
    // Shows the tab in currTab_ (the battle tab when none), as entering does.
    void showCurrentTab();

    void battleMenuBegan(engine::Touch* touch, engine::Event* event, int levelId);
    void battleMenuMoved(engine::Touch* touch, engine::Event* event, int levelId);
    void battleMenuEnd(engine::Touch* touch, engine::Event* event, int levelId);
    // A drag the system took away: the pages go back to their places.
    void battleMenuCancelled(engine::Touch* touch, engine::Event* event, int levelId);

    int getCurrTab() const { return currTab_; }
    void setCurrTab(int tab) { currTab_ = tab; }
    int getBattleType() const { return battleType_; }
    bool isMoving() const { return moving_; }
    BattleMenu* getPrevMenu() const { return prevMenu_.get(); }
    BattleMenu* getCurrMenu() const { return currMenu_.get(); }
    BattleMenu* getNextMenu() const { return nextMenu_.get(); }
    engine::Node* getContent() const { return content_; }
    // The menu of a tab other than the battle tab, once built.
    engine::Node* getTabMenu(int tab) const;
    MuiltButton* getMainTab(int tab) const;
    Button* getModeTab(int type) const;
    engine::Node* getModeTabNode() const { return modeTabs_.get(); }
    engine::Label* getCashLabel(int index) const { return cash_[static_cast<size_t>(index)]; }
    engine::Sprite* getLeftArrow() const { return leftArrow_.get(); }
    engine::Sprite* getRightArrow() const { return rightArrow_.get(); }
    engine::Sprite* getBackground() const { return background_; }
    skel::SkeletonNode* getBackAnim() const { return backAnim_; }
    bool isNightNext() const { return nightNext_; }
    const ChapterSwipe& getSwipe() const { return swipe_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    MenuUILayer() = default;
    bool init() override;

private:
    engine::RefPtr<BattleMenu>& slot(BATTLE_MENU which);
    void addPage(BattleMenu* page, float x, int z);
    void listenTo(BattleMenu* page);
    void dropPage(engine::RefPtr<BattleMenu>& page);
    void tint(const engine::Color3B& color);
    void showArrows(bool on);
    void tabTouched(engine::Touch* touch, engine::Event* event, int tab);
    void modeTouched(engine::Event* event, int type);
    void tapTile(int levelId);
    void buildCashBar();
    void buildMainTabs();
    engine::Vec2 pagePosition(float dx) const;

    int currTab_ = TAB_NONE;
    int battleType_ = BattleMenu::BATTLE_STORY;
    engine::Node* topLayer_ = nullptr;  // the scene's, which outlives this layer's use of it
    engine::RefPtr<engine::Node> modeTabs_;
    std::array<Button*, 3> modeButtons_{};  // children of modeTabs_
    engine::RefPtr<BattleMenu> prevMenu_, currMenu_, nextMenu_, outMenu_;
    std::array<engine::RefPtr<engine::Node>, TAB_COUNT> tabMenus_;
    engine::Node* content_ = nullptr;       // one of the pages or tab menus above
    engine::Sprite* background_ = nullptr;  // child
    engine::RefPtr<engine::Sprite> leftArrow_, rightArrow_;
    std::array<engine::Label*, 5> cash_{};        // children of the cash bar
    std::array<MuiltButton*, TAB_COUNT> tabs_{};  // children; null when the tab has no menu
    skel::SkeletonNode* backAnim_ = nullptr;      // child
    bool nightNext_ = false;                      // the toggle: the next clip is "night"
    bool slow_ = true;
    bool wasSlow_ = false;
    bool animEnded_ = false;
    bool moving_ = false;
    bool allTabs_ = true;  // false in the pause view
    ChapterSwipe swipe_;
    int dragTouch_ = -1;  // the finger that drives the carousel
    float clock_ = 0.f;   // seconds this layer has run, for the fling speed
};

}  // namespace zol

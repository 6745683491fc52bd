#pragma once

#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

namespace engine {
class Event;
class Label;
}  // namespace engine

namespace zol {

class Button;
class FlashButton;
class MenuUILayer;

// The hub between battles: the tab layer under a top layer with the help drop-down, the leave
// button and its caption; the device keys ask the host for its quit dialog; pushed over a paused
// battle it shows the continue and quit overlay. The game context keeps one for the process.
//
// Bad input: pictures missing from the caches leave their pieces out (the sprites log them).
class MenuScene : public engine::Scene {
public:
    static constexpr int TOP_Z = 10;
    static constexpr int PAUSE_Z = 20;

    static MenuScene* create();
    ~MenuScene() override;

    // Takes effect when the scene is next entered; -1 keeps the tab.
    void switchMenu(int tab);
    void adjustTabPosition(bool all);
    void setPauseLayerVisible(bool visible);
    bool isPauseLayerVisible() const;
    // Shows or hides the help drop-down.
    void toggleHelp();

    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event);

    MenuUILayer* getTabLayer() const { return tabLayer_; }
    engine::Layer* getTopLayer() const { return topLayer_; }
    engine::Layer* getPauseLayer() const { return pauseLayer_.get(); }
    engine::Node* getHelpPanel() const { return helpPanel_.get(); }
    FlashButton* getHelpButton() const { return helpButton_; }
    Button* getQuitButton() const { return quitButton_; }
    Button* getContinueButton() const { return continueButton_; }
    Button* getPauseQuitButton() const { return pauseQuitButton_; }
    // The help drop-down's three entries, top to bottom (null before it is first shown).
    Button* getHelpEntry(int index) const;

    // The menu shown again while it is the running scene (quitting the pause view pops the
    // battle and replaces it by the menu above it, which the director does not enter again).
    void reenter();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The back keys: the pause view's continue, else from another tab back to the battle tab,
    // else the device's back (the host's quit dialog).
    void back();

protected:
    MenuScene() = default;
    bool init() override;

private:
    void entered();
    void addFocusScope();
    void buildPauseLayer();
    void buildHelpPanel();
    engine::Node* pauseGroup(int textId, bool captionLeft, Button* button);

    engine::Layer* topLayer_ = nullptr;  // child
    MenuUILayer* tabLayer_ = nullptr;    // child
    engine::RefPtr<engine::Layer> pauseLayer_;
    engine::RefPtr<engine::Node> helpPanel_;
    FlashButton* helpButton_ = nullptr;                     // child of the top layer
    Button* quitButton_ = nullptr;                          // child of the top layer
    Button* continueButton_ = nullptr;                      // in the pause layer
    Button* pauseQuitButton_ = nullptr;                     // in the pause layer
    Button* helpEntries_[3] = {nullptr, nullptr, nullptr};  // in the help panel
    engine::RefPtr<engine::EventListenerKeyboard> keys_;
};

}  // namespace zol

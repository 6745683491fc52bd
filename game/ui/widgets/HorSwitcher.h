#pragma once

#include <string>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "ui/widgets/Button.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine

namespace zol {

// Three items fanned out to the left behind the front one (a weapon switch). A touch that begins on
// the front item reports to the began callback and is claimed; lifting it anywhere reports to the end
// callback. The owner decides when to switch. A switch to an index outside 0..2 only plays the slash.
//
// Bad input: an item frame that is not in the cache gives null.
class HorSwitcher : public engine::Node {
public:
    static HorSwitcher* createWithContent(const std::string& backFrame, const std::string& item0,
                                          const std::string& item1, const std::string& item2);
    ~HorSwitcher() override;

    void performSwitch(int index);
    void switchContent(int step) { performSwitch(((index_ + step) % 3 + 3) % 3); }
    int getIndex() const { return index_; }

    void setTouchBeganListener(const ButtonCallback& callback) { onBegan_ = callback; }
    void setTouchEndListener(const ButtonCallback& callback) { onEnded_ = callback; }
    void tuneBack(float x, float y);
    void tuneEffPos(float x, float y) { effPos_ = engine::Vec2(x, y); }
    engine::Sprite* getItem(int i) const { return items_[i]; }

    void onEnter() override;
    void onExit() override;

    Joystick::Key key = Joystick::KEY_NONE;

protected:
    HorSwitcher() = default;
    bool initWithContent(const std::string& backFrame, const std::string& item0, const std::string& item1,
                         const std::string& item2);

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    ButtonCallback onBegan_;
    ButtonCallback onEnded_;
    engine::Rect touchRect_;
    int index_ = -1;
    engine::Sprite* back_ = nullptr;        // child
    engine::Sprite* items_[3] = {nullptr};  // children
    engine::Vec2 effPos_;
};

}  // namespace zol

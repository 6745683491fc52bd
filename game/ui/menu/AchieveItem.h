#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zol {

struct Achievement;
class ProgressBar;

// One row of the achievement list: mark, name, description with its target, progress as a number
// and a bar, and up to three stars. playAchieveUp is the pop-up of a stage just reached: the row
// shows that stage's threshold, fills its bar and then lands the new star.
//
// The record comes from a lookup (by default the achievement records of ResourceManager, whose
// stage, value and nextTarget the achievement manager keeps). An id without a record leaves the row
// as it was.
//
// Bad input: a frame that is not in the cache, or no GL for the bar, gives null.
class AchieveItem : public engine::Node {
public:
    using Lookup = std::function<const Achievement*(int id)>;
    // Null puts the default lookup back.
    static void setAchievementLookup(Lookup lookup);
    static const Achievement* findAchievement(int id);

    static AchieveItem* create();

    void updateView(int id);
    void updateStarView(int stars);
    void playAchieveUp(int id);

    engine::Label* getNameLabel() const { return name_; }
    engine::Label* getDescLabel() const { return desc_; }
    engine::Label* getProgressLabel() const { return progress_; }
    ProgressBar* getProgressBar() const { return bar_; }
    engine::Sprite* getMark() const { return mark_; }
    engine::Sprite* getStar(int i) const { return stars_[static_cast<size_t>(i)]; }

protected:
    AchieveItem() = default;
    bool initItem();

private:
    void showMark(int markNumber);

    engine::Sprite* back_ = nullptr;  // children, all of them
    engine::Sprite* mark_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* desc_ = nullptr;
    engine::Label* progress_ = nullptr;
    ProgressBar* bar_ = nullptr;
    engine::Node* starNode_ = nullptr;
    std::array<engine::Sprite*, 3> stars_{};
};

}  // namespace zol

#pragma once

#include "engine/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace zol {

// One day of the daily-gift calendar: its card (the fifth day's is the big one with a surprise
// mark), the day's title, the gift's icon and amount, and a frame when it is today's.
//
// Bad input: a card picture that is not in the sprite-frame cache gives null; a day without its
// gift record shows the card without a gift.
class DailyItem : public engine::Node {
public:
    static constexpr int LAST_DAY = 5;

    static DailyItem* create(int day, bool isToday);

    int getDay() const { return day_; }
    bool isFinal() const { return day_ >= LAST_DAY; }
    engine::Sprite* getTodayFrame() const { return frame_; }
    engine::Sprite* getIcon() const { return icon_; }
    engine::Label* getTitle() const { return title_; }
    engine::Label* getAmount() const { return amount_; }
    engine::Sprite* getPlus() const { return plus_; }
    engine::Sprite* getQuestion() const { return question_; }

protected:
    DailyItem() = default;
    bool initDay(int day, bool isToday);

private:
    int day_ = -1;
    engine::Sprite* frame_ = nullptr;  // children, all of these; null when absent
    engine::Sprite* icon_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* amount_ = nullptr;
    engine::Sprite* plus_ = nullptr;
    engine::Sprite* question_ = nullptr;
};

}  // namespace zol

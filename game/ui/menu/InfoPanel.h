#pragma once

#include "engine/Node.h"

namespace engine {
class Sprite;
}

namespace zol {

class Button;

// The help card (the sound switch and how to play) or the information card, on a dark framed
// back with a close button. Closing goes through the game context, which also lifts the shield.
//
// Bad input: a picture that is not in the sprite-frame cache gives null. Without GL the dark back
// is left out.
class InfoPanel : public engine::Node {
public:
    enum INFO_TYPE { INFO_HELP = 0, INFO_INFO = 1 };
    static constexpr float WIDTH = 480.f;
    static constexpr float HEIGHT = 240.f;

    static InfoPanel* create(int type);

    int getType() const { return type_; }
    Button* getCloseButton() const { return close_; }
    Button* getSoundButton() const { return sound_; }
    engine::Sprite* getSoundMark() const { return soundMark_; }

    // A modal card for the keys: the back key closes it as its close button does.
    void onEnter() override;
    void onExit() override;

protected:
    InfoPanel() = default;
    bool initType(int type);

private:
    bool initHelp();
    void initInfo();

    int type_ = INFO_HELP;
    Button* close_ = nullptr;  // children
    Button* sound_ = nullptr;
    engine::Sprite* soundMark_ = nullptr;  // only in the help card
};

}  // namespace zol

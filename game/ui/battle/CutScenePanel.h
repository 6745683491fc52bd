#pragma once

#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

namespace zol {

struct CutSceneData;
class Button;
class ScrollDailog;

// One cut-scene dialogue, a line at a time: the speaker's portrait slides in at its side while the
// other side dims, the name shows, and once both portraits are in place the text is uncovered.
// A touch finishes the text, the next asks for the following line through onLineDone; the skip
// button ends the whole scene. Placed at the visible centre; positions are relative to it.
//
// Bad input: a null record shows nothing; a portrait frame that is not in the cache leaves that
// side empty and the line goes on; an unknown speaker key shows language text 0 as the name.
class CutScenePanel : public engine::Node {
public:
    enum LineState { LINE_WAIT_PORTRAITS = -3, LINE_READY = -1, LINE_SHOWN = 0, LINE_ADVANCE = 1 };

    static constexpr float SLIDE_TIME = 0.2f;
    static constexpr int BYTES_PER_LINE = 51;  // 17 three-byte characters

    static CutScenePanel* create();
    ~CutScenePanel() override;

    void updateCutSceneView(const CutSceneData* record);
    // Every touch on the dialogue screen.
    void onSkipClick();
    static std::string getCharName(const std::string& key);

    void update(float dt) override;

    std::function<void()> onLineDone;

    int getLineState() const { return lineState_; }
    const std::string& getLeftName() const { return leftName_; }
    const std::string& getRightName() const { return rightName_; }
    engine::Sprite* getLeftPortrait() const { return left_.portrait.get(); }
    engine::Sprite* getRightPortrait() const { return right_.portrait.get(); }
    engine::Label* getNameLabel() const { return nameLabel_.get(); }
    ScrollDailog* getDialogBox() const { return box_.get(); }
    Button* getSkipButton() const { return skipButton_.get(); }

protected:
    CutScenePanel() = default;
    bool init() override;

private:
    struct Side {
        engine::RefPtr<engine::Sprite> portrait;
        bool changed = false;
        float direction = -1.f;  // towards its edge: -1 left, +1 right
    };

    void rebuildNameLabel();
    // The side stays or takes its new speaker; either way one portrait step is counted, at once or
    // when the old portrait has left.
    void keepSpeaker(Side& side);
    void changeSpeaker(Side& side);
    void dimSide(Side& side);
    void countPortraitStep() { ++portraitSteps_; }
    void placePortrait(Side& side, const std::string& key);

    std::string leftName_, rightName_;
    Side left_, right_;
    int portraitSteps_ = -1;
    int lineState_ = LINE_WAIT_PORTRAITS;
    engine::RefPtr<engine::Label> nameLabel_;
    engine::RefPtr<ScrollDailog> box_;
    engine::RefPtr<Button> skipButton_;
    std::string pendingText_;
};

}  // namespace zol

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/RenderTexture.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace zol {

class BattleResultPanel;
class CutScenePanel;
class DailyGiftPanel;
class ScrollDailog;
struct CutSceneData;
struct GuideData;

// The modal overlay: dims the screen, keeps every touch from what lies beneath and hosts one piece
// of content (the level's title, a cut-scene line, a battle's result, a guide step, the daily
// gift). When the content is done it posts its type's UI flow event, whose handler moves the
// battle or the menu on and removes the overlay; the types without an event remove themselves.
//
// Bad input: without its content data (no title texts, no guide record) the overlay shows nothing
// and never completes; its owner removes it.
class ShadowLayer : public engine::LayerColor {
public:
    enum SHADOW_TYPE : int32_t {
        SHADOW_NONE = -1,
        SHADOW_PRELOG = 0,
        SHADOW_DIALOG = 1,
        SHADOW_FAILED = 2,
        SHADOW_SUCCESS = 3,
        SHADOW_GUIDE = 4,
        SHADOW_DAILY = 6,
        SHADOW_TIMEOUT = 8,
    };

    struct PrelogText {
        std::string title;
        std::string description;
    };

    static constexpr uint8_t DIM_ALPHA = 140;
    static constexpr uint8_t VICTORY_DIM_ALPHA = 75;
    static constexpr float FADE_TIME = 0.8f;
    static constexpr int GUIDE_Z = 10;

    static ShadowLayer* create(SHADOW_TYPE type);
    ~ShadowLayer() override;

    void paramSetPrelog(const std::string& title, const std::string& description);
    void paramSetDialog(const CutSceneData* record) { dialogData_ = record; }
    // The next line of the dialogue in the same overlay.
    void updateDailog(const CutSceneData* record);

    void shadowContentEnter();
    void shadowContentExit();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onExit() override;

    // Written by the game context before the overlay is added.
    int giftDay = -1;
    const GuideData* guideData = nullptr;

    SHADOW_TYPE getShadowType() const { return shadowType_; }
    const PrelogText* getPrelogText() const { return prelogText_.get(); }
    BattleResultPanel* getResultPanel() const { return resultPanel_.get(); }
    CutScenePanel* getCutScenePanel() const { return cutScenePanel_.get(); }
    DailyGiftPanel* getGiftPanel() const { return giftPanel_.get(); }
    ScrollDailog* getGuideDialog() const { return guideDialog_.get(); }
    engine::RenderTexture* getGuideDimming() const { return guideDimming_.get(); }
    bool hasTouchListener() const { return listener_ != nullptr; }
    // The centre of the guide's lit target, in the overlay's space.
    engine::Vec2 guideTarget() const;
    // The flow event posted when content of this type is done; FLOW_NONE for the self-removing types.
    static int flowTypeOf(SHADOW_TYPE type);

protected:
    ShadowLayer() = default;
    bool initWithType(SHADOW_TYPE type);

private:
    void showPrelog();
    void showPrelogDesc();
    void showDailog();
    void showResult(int resultType);
    void showDaily();
    void showGuide();
    void addGuideDimming(const engine::Vec2& target);
    // The character's size (zero without her picture), which places the explanation beside her.
    engine::Size addGuideCharacter();
    void addGuideDialog(const engine::Size& character);
    bool onGuideTouch(engine::Touch* touch);
    void addFocusScope();
    // Leaves the parent once the current frame's walk is over.
    void removeLater();

    SHADOW_TYPE shadowType_ = SHADOW_NONE;
    std::unique_ptr<PrelogText> prelogText_;
    const CutSceneData* dialogData_ = nullptr;  // not owned
    engine::RefPtr<BattleResultPanel> resultPanel_;
    engine::RefPtr<CutScenePanel> cutScenePanel_;
    engine::RefPtr<DailyGiftPanel> giftPanel_;
    engine::RefPtr<ScrollDailog> guideDialog_;
    engine::RefPtr<engine::RenderTexture> guideDimming_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

}  // namespace zol

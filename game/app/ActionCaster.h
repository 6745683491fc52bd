#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"

namespace engine {
class FiniteTimeAction;
class Label;
class Node;
class Sprite;
class Texture2D;
}  // namespace engine

namespace zol {

// The short-lived feedback every screen shares: floating prompts and a queue of tips, the queue of
// achievement pop-ups, one-shot frame animations, damage numbers, pointing hands for guides, and a
// list that keeps removed nodes alive to the end of the frame. The menu and battle scenes call the
// per-frame operations (updatePromptTips, updateAchieveTips, clearGuideHands, performDelay) in that
// order. Missing parents, scenes, frames or textures make a cast do nothing.
class ActionCaster {
public:
    enum ActionKey { ACTION_NONE = -1, ACTION_DAMAGE_MOVE = 0, ACTION_DAMAGE_FADE = 1, ACTION_COMBO_SCALE = 2 };
    enum TextureKey { TEXTURE_DAMAGE = 0, TEXTURE_COMBO = 1 };

    static constexpr float TIP_INTERVAL = 0.8f;  // at most one tip this often
    static constexpr int PROMPT_Z = 100001;

    static ActionCaster& instance();

    // Builds the shared actions and loads the two textures (after the search paths are set).
    void init();

    // An autoreleased copy of a shared action, or null for an unknown key.
    engine::FiniteTimeAction* fetchAction(int key) const;
    engine::Texture2D* fetchTexture(int key) const;

    // A gold text that waits 0.8 s, then rises and fades away; small ones sit at the left edge.
    void castPrompt(const std::string& text, engine::Node* parent, bool small);
    // Queued small prompts on the running scene, one every TIP_INTERVAL.
    void castPromptTips(const std::string& text);
    void clearPrompt();
    // While held (a victory panel counting up its rewards), queued tips wait.
    void holdTips() { ++_tipHold; }
    void releaseTips() {
        if (_tipHold > 0) --_tipHold;
    }
    size_t pendingTipCount() const { return _tips.size(); }
    int tipHoldCount() const { return _tipHold; }

    // Queues the pop-up of an achievement stage (shown by the achievement row of the menus).
    void castAchieve(int achievementId);
    const std::deque<int>& pendingAchievements() const { return _achievements; }
    // While a pop-up shows (5.1 s), the next one waits.
    bool isAchieveShown() const { return _achieveShown; }

    // Plays frames name0.png .. name(count-1).png of name.plist once on a new sprite, then removes
    // it; tracked ones go at clearFrameAnimation (every scene switch).
    void castFrameAnimation(const std::string& name, engine::Node* parent, int frameCount, float delayPerFrame,
                            const engine::Vec2& position, int zOrder, bool track);
    void clearFrameAnimation();

    // A floating damage number in the colour and size of its kind.
    void castDamage(int value, engine::Node* parent, bool critical, bool heroIsVictim, const engine::Vec2& position,
                    int zOrder);
    // Places the node (when a position is given), adds it to the parent if it has none, and runs a
    // copy of the shared action (none for ACTION_NONE).
    void cast(engine::Node* node, engine::Node* parent, int actionKey, const engine::Vec2* position, int zOrder);

    // A hand pointing at a guide's target on the running scene, animated by its hand type.
    void castGuideHand(int guideId, int handType, const engine::Vec2& position);
    // Removes the hand now; it leaves the map at the frame's end (clearGuideHands).
    void freeGuideHand(int guideId);
    void clearGuideHands();
    bool hasGuideHand(int guideId) const { return _guideHands.count(guideId) != 0; }

    // Keeps the node alive until the next performDelay.
    void pushDelayNode(engine::Node* node);

    void updatePromptTips(float dt);
    // Slides the next queued achievement in at the left edge of the running scene for 5 s; without
    // a running scene (or when the row cannot be made) the id is dropped.
    void updateAchieveTips();
    void performDelay();

private:
    ActionCaster();
    ~ActionCaster();

    std::map<int, engine::RefPtr<engine::FiniteTimeAction>> _actions;
    std::map<int, engine::RefPtr<engine::Texture2D>> _textures;
    std::vector<engine::RefPtr<engine::Label>> _prompts;
    std::deque<std::string> _tips;
    float _tipTimer = 0.f;
    int _tipHold = 0;
    std::deque<int> _achievements;
    bool _achieveShown = false;
    std::vector<engine::RefPtr<engine::Node>> _achieveItems;
    std::vector<engine::RefPtr<engine::Sprite>> _frameAnimations;
    std::map<int, engine::RefPtr<engine::Sprite>> _guideHands;
    std::vector<int> _freedHands;
    std::vector<engine::RefPtr<engine::Node>> _delayed;
};

}  // namespace zol

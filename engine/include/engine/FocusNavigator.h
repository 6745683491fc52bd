#pragma once

#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/RefPtr.h"

namespace engine {

class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class FocusRing;
class Node;

enum class FocusDirection { LEFT, RIGHT, UP, DOWN };

// How a node takes part in key navigation.
struct FocusableDef {
    // The focus box in node space; an empty one means the node's content box.
    Rect rect;
    // Asked before each use; null means always enabled.
    std::function<bool()> enabled;
    // The first focus of a scope goes to its highest priority (ties: the first in draw order).
    int priority = 0;
    // Null: a tap at the box's centre through the event dispatcher, as a finger would make it.
    std::function<void()> press;
};

// A modal layer: while it is the front-most scope in draw order, only the focusables inside it
// (and not inside a scope nested in it) can be reached.
struct FocusScopeDef {
    // The back keys; null lets them pass on to the other listeners.
    std::function<void()> back;
    // Nothing lies in that direction; returns whether the scope did something with the key.
    std::function<bool(FocusDirection)> edge;
    // Where the confirm key taps (world space) when the scope holds nothing focusable; null: no tap.
    std::function<bool(Vec2&)> tapPoint;
};

// Moves a visible focus among the focusable nodes of the running scene's front-most scope with the
// arrow keys and d-pad, presses the focused one with Enter, Space or the south face button, and
// sends Escape, Backspace and the east face button to the scope's back. Focusables are visible
// (with all their ancestors), enabled and on screen (by the middle of their box). A real touch hides the focus ring until the
// next key; the ring is drawn over everything of the running scene.
//
// Nodes register themselves while on stage (add on enter, remove on exit). Without a scope on the
// stage the navigator takes no key, so keys keep their other meanings (walking in a battle).
// Bad input: a null node is ignored; removing one that is not registered does nothing.
class FocusNavigator {
public:
    static FocusNavigator& instance();

    void addFocusable(Node* node, FocusableDef def);
    void removeFocusable(Node* node);
    void addScope(Node* node, FocusScopeDef def);
    void removeScope(Node* node);

    // The key entry point its keyboard listener uses; true when the key was taken.
    bool handleKey(KeyCode key, bool pressed);
    // The three verbs behind the keys. Each first shows the focus where there is none.
    bool move(FocusDirection direction);
    bool press();
    bool back();
    void hideFocus();
    // Shows the focus on the node when it can take it now.
    bool focus(Node* node);
    // A tap at a world point through the dispatcher, as the navigator presses (the ring stays).
    void tapAt(const Vec2& world);

    // The focused node while the ring shows, else null.
    Node* getFocused() const;
    bool isFocusVisible() const { return _visible && _focused; }
    // The front-most scope of the running scene, or null.
    Node* frontScope();
    // What can take the focus now, in draw order.
    std::vector<Node*> candidates();
    // The focus box of a registered node in world space (empty when not registered).
    Rect worldRect(Node* node) const;

    // Registers its keyboard and touch listeners with the director's dispatcher when they are not
    // (a director reset drops them); scopes call it when added.
    void attach();

    // The touch id of the navigator's own taps.
    static constexpr int TAP_TOUCH_ID = 0x7ffffff0;

private:
    FocusNavigator();
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    struct Walk {
        Node* scope = nullptr;
        std::vector<Node*> focusables;  // of the front scope, in draw order
    };
    Walk walk();
    void collect(Node* node, Node* scope, std::vector<std::pair<Node*, Node*>>& found,
                 std::vector<Node*>& scopes);
    bool usable(Node* node) const;
    Node* pickFirst(const std::vector<Node*>& list) const;
    // Shows the focus in the scope (the remembered one, else the first); false when there is none.
    bool reveal(const Walk& w);
    void setFocus(Node* scope, Node* node);
    void showRing();

    std::unordered_map<const Node*, FocusableDef> _focusables;
    std::unordered_map<const Node*, FocusScopeDef> _scopes;
    std::unordered_map<const Node*, Node*> _remembered;  // scope -> its last focus
    Node* _focused = nullptr;
    bool _visible = false;
    std::set<KeyCode> _taken;  // pressed keys whose release is ours too
    RefPtr<EventListenerKeyboard> _keys;
    RefPtr<EventListenerTouchOneByOne> _touches;
    RefPtr<FocusRing> _ring;
};

// The best node from `from` in the direction: inside a 45-degree cone first, then anywhere ahead;
// nearer along the direction and less off its axis wins. Null when nothing lies ahead.
Node* pickInDirection(const Vec2& from, FocusDirection direction, const std::vector<std::pair<Node*, Vec2>>& centres);

}  // namespace engine

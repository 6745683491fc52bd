/*
 * Lets keys and gamepad buttons work a touch interface: arrows move a focus ring between
 * registered nodes, confirm presses the focused one and back calls the scope's handler. Nothing
 * about the screen is cached: each key walks the running scene afresh, and the scope drawn last is
 * the one in charge, with only the usable nodes inside it as candidates. The navigator keeps the
 * focused node, the last focus of each scope and the keys it has taken, and its listeners come
 * into being with the first addScope().
 */
#include "engine/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "FocusRing.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Heard before every listener of the scene graph.
constexpr int LISTENER_PRIORITY = -1000;
// Over everything the scenes draw.
constexpr int RING_Z = std::numeric_limits<int>::max();

Vec2 unitOf(FocusDirection direction) {
    switch (direction) {
        case FocusDirection::LEFT: return Vec2(-1.f, 0.f);
        case FocusDirection::RIGHT: return Vec2(1.f, 0.f);
        case FocusDirection::UP: return Vec2(0.f, 1.f);
        case FocusDirection::DOWN: return Vec2(0.f, -1.f);
    }
    return Vec2();
}

bool directionOf(KeyCode key, FocusDirection& direction) {
    switch (key) {
        case KeyCode::KEY_LEFT_ARROW:
        case KeyCode::KEY_DPAD_LEFT: direction = FocusDirection::LEFT; return true;
        case KeyCode::KEY_RIGHT_ARROW:
        case KeyCode::KEY_DPAD_RIGHT: direction = FocusDirection::RIGHT; return true;
        case KeyCode::KEY_UP_ARROW:
        case KeyCode::KEY_DPAD_UP: direction = FocusDirection::UP; return true;
        case KeyCode::KEY_DOWN_ARROW:
        case KeyCode::KEY_DPAD_DOWN: direction = FocusDirection::DOWN; return true;
        default: return false;
    }
}

bool isConfirm(KeyCode key) {
    return key == KeyCode::KEY_RETURN || key == KeyCode::KEY_ENTER || key == KeyCode::KEY_SPACE ||
           key == KeyCode::KEY_GAMEPAD_SOUTH;
}

bool isBack(KeyCode key) {
    return key == KeyCode::KEY_ESCAPE || key == KeyCode::KEY_BACKSPACE || key == KeyCode::KEY_GAMEPAD_EAST;
}

Rect visibleWorld() {
    Director* director = Director::getInstance();
    return Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

Vec2 centreOf(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }

}  // namespace

// along is the distance in the wanted direction, across the distance beside it. A node within 45
// degrees of the direction beats any outside; among equals the lowest along + 2 * across wins, and
// the first listed on a tie. Going right from (0,0), (100,0) scores 100 and beats (60,30) with 60
// + 60 = 120; (10,20) scores only 50 but is outside the cone. Null if nothing lies more than 1
// unit ahead.
Node* pickInDirection(const Vec2& from, FocusDirection direction,
                      const std::vector<std::pair<Node*, Vec2>>& centres) {
    const Vec2 d = unitOf(direction);
    Node* best = nullptr;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& [node, centre] : centres) {
        const float dx = centre.x - from.x, dy = centre.y - from.y;
        const float along = dx * d.x + dy * d.y;
        if (along <= 1.f) continue;  // beside or behind
        const float across = std::fabs(dx * d.y - dy * d.x);
        const bool inCone = across <= along;
        // Off-axis distance weighs double: a button straight ahead beats a nearer one aside.
        const float score = along + 2.f * across;
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = node;
            bestInCone = inCone;
            bestScore = score;
        }
    }
    return best;
}

FocusNavigator& FocusNavigator::instance() {
    static FocusNavigator navigator;
    return navigator;
}

FocusNavigator::FocusNavigator() = default;
FocusNavigator::~FocusNavigator() = default;

void FocusNavigator::addFocusable(Node* node, FocusableDef def) {
    if (node) _focusables[node] = std::move(def);
}

// Also wipes the node from the focus and from each scope's memory, so no stale pointer is taken
// for a later node at the same address.
void FocusNavigator::removeFocusable(Node* node) {
    if (!_focusables.erase(node)) return;
    if (_focused == node) _focused = nullptr;
    for (auto it = _remembered.begin(); it != _remembered.end();) {
        it = it->second == node ? _remembered.erase(it) : std::next(it);
    }
}

void FocusNavigator::addScope(Node* node, FocusScopeDef def) {
    if (!node) return;
    _scopes[node] = std::move(def);
    attach();
}

void FocusNavigator::removeScope(Node* node) {
    _scopes.erase(node);
    _remembered.erase(node);
}

// Makes the listeners once, then registers whichever is not registered at the moment, so a later
// addScope() restores them if the dispatcher has dropped them.
void FocusNavigator::attach() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!_keys) {
        _keys = EventListenerKeyboard::create();
        auto taken = [this](KeyCode key, Event* event, bool pressed) {
            if (handleKey(key, pressed) && event) event->stopPropagation();
        };
        _keys->onKeyPressed = [taken](KeyCode key, Event* event) { taken(key, event, true); };
        _keys->onKeyReleased = [taken](KeyCode key, Event* event) { taken(key, event, false); };
        _touches = EventListenerTouchOneByOne::create();
        // Only looks: a finger hides the ring and goes on to the controls.
        _touches->onTouchBegan = [this](Touch* touch, Event*) {
            // tapAt() sends its taps through the same dispatcher, so its id is left out; otherwise
            // each confirm that taps would hide the ring.
            if (touch->getId() != TAP_TOUCH_ID) hideFocus();
            return false;
        };
    }
    if (!_keys->isRegistered()) dispatcher->addEventListenerWithFixedPriority(_keys.get(), LISTENER_PRIORITY);
    if (!_touches->isRegistered())
        dispatcher->addEventListenerWithFixedPriority(_touches.get(), LISTENER_PRIORITY);
}

bool FocusNavigator::usable(Node* node) const {
    auto it = _focusables.find(node);
    if (it == _focusables.end()) return false;
    if (it->second.enabled && !it->second.enabled()) return false;
    // A box counts as on the screen by its middle: buttons may stand half over the edge.
    return visibleWorld().containsPoint(centreOf(worldRect(node)));
}

// Visits nodes in draw order: children with negative z, the node itself, then the rest, which
// needs the children sorted first. An inner scope at z 0 thus lands after its outer scope and
// comes in front of it; at z -1 it lands before. A hidden node drops out with its whole subtree.
void FocusNavigator::collect(Node* node, Node* scope, std::vector<std::pair<Node*, Node*>>& found,
                             std::vector<Node*>& scopes) {
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    const bool isScope = _scopes.count(node) > 0;
    Node* inner = isScope ? node : scope;
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(children[i].get(), inner, found, scopes);
    if (isScope) scopes.push_back(node);
    // Filed under the scope around it, not inner: a node that is both scope and focusable belongs
    // to the outer scope.
    if (_focusables.count(node)) found.emplace_back(node, scope);
    for (; i < children.size(); ++i) collect(children[i].get(), inner, found, scopes);
}

FocusNavigator::Walk FocusNavigator::walk() {
    Walk w;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || _scopes.empty()) return w;
    std::vector<std::pair<Node*, Node*>> found;  // focusable, its innermost scope
    std::vector<Node*> scopes;                   // in draw order
    collect(scene, nullptr, found, scopes);
    if (scopes.empty()) return w;
    // Drawn last means in front. Nodes of other scopes are dropped, even those of a scope nested
    // in or around this one.
    w.scope = scopes.back();
    for (const auto& [node, scope] : found) {
        if (scope == w.scope && usable(node)) w.focusables.push_back(node);
    }
    return w;
}

Node* FocusNavigator::frontScope() { return walk().scope; }

std::vector<Node*> FocusNavigator::candidates() { return walk().focusables; }

Rect FocusNavigator::worldRect(Node* node) const {
    auto it = _focusables.find(node);
    if (it == _focusables.end()) return Rect();
    Rect local = it->second.rect;
    if (local.size.width <= 0.f || local.size.height <= 0.f) local = Rect(Vec2(), node->getContentSize());
    // All four corners are needed, as rotation can make any of them the extreme: a 100 x 20 box
    // turned by 90 degrees spans 20 x 100 in the world.
    const Vec2 corners[] = {Vec2(local.getMinX(), local.getMinY()), Vec2(local.getMaxX(), local.getMinY()),
                            Vec2(local.getMinX(), local.getMaxY()), Vec2(local.getMaxX(), local.getMaxY())};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Vec2& c : corners) {
        const Vec2 p = node->convertToWorldSpace(c);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Null while the ring is hidden, though _focused is kept so that the next key can bring it back.
Node* FocusNavigator::getFocused() const { return _visible ? _focused : nullptr; }

Node* FocusNavigator::pickFirst(const std::vector<Node*>& list) const {
    Node* first = nullptr;
    int best = std::numeric_limits<int>::min();
    for (Node* node : list) {
        const int priority = _focusables.at(node).priority;
        if (!first || priority > best) {
            first = node;
            best = priority;
        }
    }
    return first;
}

void FocusNavigator::setFocus(Node* scope, Node* node) {
    _focused = node;
    if (scope && node) _remembered[scope] = node;
    _visible = node != nullptr;
    if (_visible) showRing();
}

// Tries the present focus, then the one remembered for this scope, then pickFirst(), each only if
// it is a candidate now. Returns false when there is none to focus. Old pointers are just
// compared, not followed, until found in the list.
bool FocusNavigator::reveal(const Walk& w) {
    const auto& list = w.focusables;
    auto has = [&list](Node* n) { return n && std::find(list.begin(), list.end(), n) != list.end(); };
    if (has(_focused)) {
        setFocus(w.scope, _focused);
        return true;
    }
    auto it = _remembered.find(w.scope);
    if (it != _remembered.end() && has(it->second)) {
        setFocus(w.scope, it->second);
        return true;
    }
    Node* first = pickFirst(list);
    setFocus(w.scope, first);
    return first != nullptr;
}

void FocusNavigator::showRing() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (!_ring) _ring = FocusRing::create();
    if (!_ring) return;
    // After a scene change the ring may still hang in the old scene, so it is moved to the running
    // one.
    if (_ring->getParent() != scene) {
        _ring->removeFromParent();
        scene->addChild(_ring.get(), RING_Z);
    }
    // The root clock: a battle's own clock stops while its pause view is up.
    _ring->setScheduler(Director::getInstance()->getScheduler());
    _ring->update(0.f);
}

// True whenever a scope is in front, even if the focus stays put, so the key does not reach
// listeners behind. With no candidate that way, the scope's edge call gets the direction.
bool FocusNavigator::move(FocusDirection direction) {
    const Walk w = walk();
    if (!w.scope) return false;
    const bool wasShown = isFocusVisible() &&
                          std::find(w.focusables.begin(), w.focusables.end(), _focused) != w.focusables.end();
    if (!wasShown) {
        // The first key only shows where the focus is.
        if (reveal(w)) return true;
        if (auto edge = _scopes[w.scope].edge) edge(direction);
        return true;
    }
    std::vector<std::pair<Node*, Vec2>> centres;
    for (Node* node : w.focusables) {
        if (node != _focused) centres.emplace_back(node, centreOf(worldRect(node)));
    }
    if (Node* next = pickInDirection(centreOf(worldRect(_focused)), direction, centres)) {
        setFocus(w.scope, next);
        return true;
    }
    // A copy: the call may take the scope off the stage.
    if (auto edge = _scopes[w.scope].edge) edge(direction);
    return true;
}

// Unlike move(), acts at once when the ring was hidden: reveal() picks the node and it is pressed
// on the same key. With nothing to focus, the scope's tapPoint may supply a place to tap.
bool FocusNavigator::press() {
    const Walk w = walk();
    if (!w.scope) return false;
    if (!reveal(w)) {
        Vec2 point;
        const auto tapPoint = _scopes[w.scope].tapPoint;
        if (tapPoint && tapPoint(point)) tapAt(point);
        return true;
    }
    RefPtr<Node> keep(_focused);  // the press may take the screen down
    // A copy, since the press may remove this focusable and with it the stored call while it runs.
    const FocusableDef def = _focusables.at(_focused);
    if (def.press) {
        def.press();
    } else {
        tapAt(centreOf(worldRect(_focused)));
    }
    return true;
}

bool FocusNavigator::back() {
    const Walk w = walk();
    if (!w.scope) return false;
    const auto backCall = _scopes[w.scope].back;
    if (!backCall) return false;
    RefPtr<Node> keep(w.scope);
    backCall();
    return true;
}

void FocusNavigator::hideFocus() {
    _visible = false;
    if (_ring) _ring->clear();
}

bool FocusNavigator::focus(Node* node) {
    const Walk w = walk();
    if (!node || std::find(w.focusables.begin(), w.focusables.end(), node) == w.focusables.end()) return false;
    setFocus(w.scope, node);
    return true;
}

// Began and ended at one point go through the dispatcher like a finger's tap, so a control needs
// no press call of its own.
void FocusNavigator::tapAt(const Vec2& world) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->handleTouchBegan(TAP_TOUCH_ID, world);
    dispatcher->handleTouchEnded(TAP_TOUCH_ID, world);
}

// A press that is used goes into _taken, and its release is then claimed even if the front scope
// has changed since.
bool FocusNavigator::handleKey(KeyCode key, bool pressed) {
    if (!pressed) {
        // The release of a key whose press was ours is ours too; back acts on it, as the
        // device's back key does.
        if (!_taken.erase(key)) return false;
        if (isBack(key)) back();
        return true;
    }
    bool used = false;
    FocusDirection direction;
    if (directionOf(key, direction)) {
        used = move(direction);
    } else if (isConfirm(key)) {
        used = press();
    } else if (isBack(key)) {
        // The press of a back key only claims it if the scope has a back call; back() runs on
        // release and looks up the front scope anew.
        const Walk w = walk();
        used = w.scope && _scopes[w.scope].back;
    }
    if (used) _taken.insert(key);
    return used;
}

}  // namespace engine

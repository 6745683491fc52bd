/*
 * Runs the frame loop, the scene stack and the mapping between frame and design coordinates. Scene
 * calls just edit _sceneStack and note the scene to show in _nextScene; mainLoop() makes the
 * switch after the scheduler update and before drawing, so no scene is torn down by its own call.
 * _shownStack remembers the stack as of the last switch, which tells later which scenes have left
 * it. Ending is put off in the same way, to the start of the next mainLoop(). The geometry methods
 * work from the scales and _winSize that updateDesignResolution() derives.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/ResidentMemory.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

FrameRenderer::~FrameRenderer() = default;

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive main still reach the dispatcher and scheduler safely.
    static Director* instance = new Director();
    return instance;
}

Director::Director() : _scheduler(Scheduler::create()), _eventDispatcher(std::make_unique<EventDispatcher>()) {
    // The scales are divisors in the conversions, so they are worked out before anyone can ask for
    // a point.
    updateDesignResolution();
}

Director::~Director() = default;

ActionManager* Director::getActionManager() const { return _scheduler->getActionManager(); }

void Director::setFrameRenderer(std::unique_ptr<FrameRenderer> renderer) { _frameRenderer = std::move(renderer); }

// --- scenes ----------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!_sceneStack.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    if (_sceneStack.back() == scene) return;
    // Only the top entry changes; scenes below stay stacked. The old top stays on stage through
    // _runningScene until the pending switch is applied.
    _sceneStack.back() = scene;
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _sceneStack.emplace_back(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_sceneStack.empty()) return;
    _sceneStack.pop_back();
    // Popping the last scene ends the run. The scene stays in _runningScene until the next
    // mainLoop() purges it.
    if (_sceneStack.empty()) {
        end();
        return;
    }
    _nextScene = _sceneStack.back();
}

void Director::popToRootScene() {
    if (_sceneStack.size() <= 1) return;
    _sceneStack.resize(1);
    _nextScene = _sceneStack.front();
}

bool Director::isStacked(const Scene* scene) const {
    return std::any_of(_sceneStack.begin(), _sceneStack.end(), [scene](const auto& s) { return s == scene; });
}

void Director::cleanupDroppedScenes() {
    // Scenes that were pushed down and have left the stack since (a pop followed by a replace, a
    // pop to the root) never show again: they go for good. Scenes that came and went between two
    // frames never entered, so there is nothing to undo.
    std::vector<RefPtr<Scene>> dropped;
    // The running scene is left out here because applyPendingScene() has to send it through its
    // exit calls before its cleanup.
    for (auto& scene : _shownStack) {
        if (scene != _runningScene && !isStacked(scene.get())) dropped.push_back(scene);
    }
    _shownStack = _sceneStack;
    for (auto& scene : dropped) scene->cleanup();
}

void Director::applyPendingScene() {
    if (!_nextScene) return;
    RefPtr<Scene> next = std::move(_nextScene);
    // The request is cleared before any scene callback runs, so a scene change asked for from
    // onEnter() or onExit() stays pending for the next frame.
    _nextScene = nullptr;
    cleanupDroppedScenes();
    // A push followed by a pop within one frame leads back to the scene on stage, which then sees
    // neither exit nor enter.
    if (next == _runningScene) return;
    if (RefPtr<Scene> old = _runningScene) {
        old->onExitTransitionDidStart();
        old->onExit();
        // A scene still on the stack was pushed down: it keeps its actions and timers.
        if (!isStacked(old.get())) old->cleanup();
    }
    // Set before onEnter(), so code run from there already finds the new scene as the running one.
    _runningScene = next;
    _sceneChanged = true;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::purgeScenes() {
    _nextScene = nullptr;
    if (RefPtr<Scene> running = _runningScene) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    // Every scene that was on stage once, whether still stacked or dropped since.
    std::vector<RefPtr<Scene>> others = _shownStack;
    // Adds the stacked scenes that never reached the stage, skipping those already in the list so
    // they aren't cleaned up a second time.
    for (auto& scene : _sceneStack) {
        if (std::find(others.begin(), others.end(), scene) == others.end()) others.push_back(scene);
    }
    for (auto& scene : others) {
        if (scene != _runningScene) scene->cleanup();
    }
    _runningScene = nullptr;
    _sceneStack.clear();
    _shownStack.clear();
}

// --- frame loop ------------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // Queued work runs first, and does so even while the animation is stopped or after the end.
    MainThreadQueue::instance().drain();
    if (_purgePending) {
        // The flag is cleared before the teardown. Scenes go first, while the dispatcher and
        // scheduler they may call still hold their entries, and the pool is cleared last.
        _purgePending = false;
        purgeScenes();
        _eventDispatcher->removeAllEventListeners();
        _scheduler->unscheduleAll();
        _ended = true;
        AutoreleasePool::instance().clear();
        return;
    }
    if (_animating && !_ended) {
        // The negated test also turns a NaN into 0, besides zero and negative values, so the
        // scheduler never gets a backward or undefined step.
        if (_nextDeltaTimeZero || !(dt > 0.f)) dt = 0.f;
        _nextDeltaTimeZero = false;
        _deltaTime = dt;
        _scheduler->update(dt);
        applyPendingScene();
        if (_runningScene && _frameRenderer) _frameRenderer->drawScene(*_runningScene, getProjection());
        ++_totalFrames;
    }
    AutoreleasePool::instance().clear();
    if (_sceneChanged) {
        // The old scene and the new one's load buffers are gone by now.
        _sceneChanged = false;
        releaseFreeHeap();
    }
}

void Director::stopAnimation() { _animating = false; }

void Director::startAnimation() {
    // The first frame after a stop gets a delta of 0, so the time spent stopped doesn't arrive as
    // one big step. Calling this while already running leaves the next delta alone.
    if (!_animating) _nextDeltaTimeZero = true;
    _animating = true;
}

void Director::setAnimationInterval(double interval) {
    if (interval > 0.0) _animationInterval = interval;
}

void Director::end() { _purgePending = true; }

void Director::reset() {
    purgeScenes();
    _eventDispatcher->removeAllEventListeners();
    // With the listeners gone, this just empties the table of active touches; no callback hears
    // the cancellations.
    _eventDispatcher->cancelAllTouches();
    _eventDispatcher->setEnabled(true);
    // A fresh root scheduler: nothing scheduled by an earlier run survives, system entries included.
    _scheduler = Scheduler::create();
    _frameRenderer.reset();
    _animating = true;
    _nextDeltaTimeZero = false;
    _ended = false;
    _purgePending = false;
    _animationInterval = 1.0 / 60.0;
    _deltaTime = 0.f;
    _totalFrames = 0;
    _frameSize = Size(800.f, 480.f);
    _designSize = Size(800.f, 480.f);
    _policy = ResolutionPolicy::SHOW_ALL;
    _contentScaleFactor = 1.f;
    _displayStats = false;
    _frameTimes.reset();
    updateDesignResolution();
}

// --- geometry --------------------------------------------------------------------------------------

void Director::setFrameSize(float width, float height) {
    // Written as a negation so that NaN is refused too. Zero must not get through, as both sizes
    // serve as divisors in updateDesignResolution().
    if (!(width > 0.f) || !(height > 0.f)) {
        log("Director::setFrameSize: %g x %g is not a size; ignored", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.f) || !(height > 0.f)) {
        log("Director::setDesignResolutionSize: %g x %g is not a size; ignored", static_cast<double>(width),
            static_cast<double>(height));
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

// Derives the scales and the window size from frame, design size and policy. With a frame of 800 x
// 480 and a design of 1024 x 768 the raw scales are 0.78125 and 0.625. SHOW_ALL takes 0.625 for
// both, NO_BORDER 0.78125. FIXED_HEIGHT takes 0.625 and widens the window to 1280, and FIXED_WIDTH
// takes 0.78125 and lowers it to 614.4. EXACT_FIT keeps both scales and so stretches the picture.
void Director::updateDesignResolution() {
    float scaleX = _frameSize.width / _designSize.width;
    float scaleY = _frameSize.height / _designSize.height;
    _winSize = _designSize;
    switch (_policy) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX = scaleY = std::max(scaleX, scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            scaleX = scaleY = std::min(scaleX, scaleY);
            break;
        // The free side is frame side * design side / frame side in double precision, so that
        // whole ratios come out whole (1024 x 768 at width 800 gives exactly 600).
        case ResolutionPolicy::FIXED_HEIGHT:
            scaleX = scaleY;
            _winSize.width = static_cast<float>(static_cast<double>(_frameSize.width) * _designSize.height /
                                                _frameSize.height);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            scaleY = scaleX;
            _winSize.height = static_cast<float>(static_cast<double>(_frameSize.height) * _designSize.width /
                                                 _frameSize.width);
            break;
    }
    _scaleX = scaleX;
    _scaleY = scaleY;
}

Size Director::getVisibleSize() const {
    // Under NO_BORDER part of the design area lies outside the frame. In the 800 x 480 example
    // 1024 x 614.4 of the 1024 x 768 units can be seen, and the visible origin is (0, 76.8).
    if (_policy == ResolutionPolicy::NO_BORDER) {
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    }
    return _winSize;
}

Vec2 Director::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_winSize.width - visible.width) * 0.5f, (_winSize.height - visible.height) * 0.5f);
    }
    return Vec2::ZERO;
}

// Centres the scaled window in the frame. SHOW_ALL in the example gives 640 x 480 at x 80, with
// bars left and right; NO_BORDER gives 800 x 600 at y -60, cut off above and below.
Rect Director::getViewport() const {
    float width = _winSize.width * _scaleX;
    float height = _winSize.height * _scaleY;
    return Rect((_frameSize.width - width) * 0.5f, (_frameSize.height - height) * 0.5f, width, height);
}

Mat4 Director::getProjection() const {
    return Mat4::orthographic(0.f, _winSize.width, 0.f, _winSize.height, -1024.f, 1024.f);
}

// Frame points count y downwards from the top, design points upwards from the bottom, hence the
// flip before the offset is taken off. For SHOW_ALL in the example, (400, 120) becomes x (400 -
// 80) / 0.625 = 512 and y (480 - 120) / 0.625 = 576.
Vec2 Director::convertToGL(const Vec2& framePoint) const {
    Rect viewport = getViewport();
    float x = (framePoint.x - viewport.origin.x) / _scaleX;
    float y = (_frameSize.height - framePoint.y - viewport.origin.y) / _scaleY;
    return {x, y};
}

// The exact reverse of convertToGL(): (512, 576) goes back to (400, 120). Both must change
// together.
Vec2 Director::convertToUI(const Vec2& designPoint) const {
    Rect viewport = getViewport();
    float x = designPoint.x * _scaleX + viewport.origin.x;
    float y = _frameSize.height - (designPoint.y * _scaleY + viewport.origin.y);
    return {x, y};
}

void Director::setContentScaleFactor(float scale) {
    if (scale > 0.f) _contentScaleFactor = scale;
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FrameTimeStats.h"
#include "engine/Geometry.h"
#include "engine/Mat4.h"
#include "engine/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;

// How the design resolution fits the frame (the window or screen, in pixels).
enum class ResolutionPolicy {
    // Whole design area visible, scaled to fill the frame; may distort.
    EXACT_FIT,
    // Uniform scale that fills the frame; part of the design area may be cut off.
    NO_BORDER,
    // Uniform scale that shows the whole design area; bars where the aspect differs.
    SHOW_ALL,
    // The design height fills the frame height; the visible width follows the aspect.
    FIXED_HEIGHT,
    // The design width fills the frame width; the visible height follows the aspect.
    FIXED_WIDTH,
};

// Draws the running scene; the rendering layer implements it. Without one the director ticks but
// draws nothing (scene logic runs without GL).
class FrameRenderer {
public:
    virtual ~FrameRenderer();
    virtual void drawScene(Scene& scene, const Mat4& projection) = 0;
};

// The frame loop, the scene stack, the root scheduler, the event dispatcher and the geometry of the
// design space. One per process.
//
// Scene changes (run, replace, push, pop) take effect in the next frame, after the scheduler's tick
// and before drawing; the scene going away exits (and, unless pushed down, is cleaned up) before the
// new one enters. A pushed-down scene that leaves the stack without showing again (popped to the
// root, or a pop followed by a replace in the same frame) is cleaned up then too; a scene pushed
// and dropped between two frames never entered and is left as it is. A cleaned-up scene that someone
// kept and runs again gets its nodes' per-frame updates back, not their timers or actions (see
// Node::cleanup); one that nobody holds dies with its nodes.
//
// Bad input, and what happens:
// - A null scene: ignored. runWithScene while a scene runs: acts as replaceScene. Replacing with the
//   running scene: nothing happens to it (no exit, enter or cleanup), though scenes below it that
//   were popped off go as above. popScene with one scene on the stack: ends the director.
// - A design or frame size with a zero or negative side: ignored (log line).
// - A negative dt counts as 0; the first frame after startAnimation has dt 0.
class Director {
public:
    static Director* getInstance();

    // --- scenes ------------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // Pops every scene above the bottom one.
    void popToRootScene();
    // The scene on screen (null before the first frame after runWithScene).
    Scene* getRunningScene() const { return _runningScene.get(); }
    size_t getSceneCount() const { return _sceneStack.size(); }

    // --- frame loop --------------------------------------------------------------------------------
    // One frame: drains MainThreadQueue, ticks the root scheduler by dt (unless the loop is stopped),
    // applies a pending scene change, draws, then drains the AutoreleasePool.
    void mainLoop(float dt);
    // Going to the background stops ticking and drawing; coming back starts them again.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }
    // Frame interval the host paces at (seconds; 1/60 by default).
    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return _animationInterval; }
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    // Ends the game at the next frame: scenes exit and are dropped; isEnded() tells the host to quit.
    void end();
    bool isEnded() const { return _ended; }
    // Does what end() does at once and restores every default (frame and design size, stats,
    // time scale, listeners); for hosts that restart and for tests.
    void reset();

    // --- services ----------------------------------------------------------------------------------
    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    void setFrameRenderer(std::unique_ptr<FrameRenderer> renderer);
    FrameRenderer* getFrameRenderer() const { return _frameRenderer.get(); }

    // --- geometry ----------------------------------------------------------------------------------
    // Frame: the drawable area in pixels.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // The design space as adapted to the frame by the policy (for the fixed policies the
    // visible area); scenes and layers take this size.
    const Size& getWinSize() const { return _winSize; }
    // The part of the design space on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Design units to pixels, per axis.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The frame pixels the design space is drawn into (x, y from the bottom-left).
    Rect getViewport() const;
    // Orthographic projection of the window size onto the viewport.
    Mat4 getProjection() const;
    // A frame pixel (origin top-left, y down) to design coordinates (y up), and back.
    Vec2 convertToGL(const Vec2& framePoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // Texture pixels per design unit (assets made for a larger screen).
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    // The durations of the frames the host ran, as it measured them (events, update, draw and
    // present); anyone may reset them to time a stretch of play, e.g. one battle.
    FrameTimeStats& getFrameTimeStats() { return _frameTimes; }
    const FrameTimeStats& getFrameTimeStats() const { return _frameTimes; }

private:
    Director();
    ~Director();
    void updateDesignResolution();
    void applyPendingScene();
    void cleanupDroppedScenes();
    void purgeScenes();
    bool isStacked(const Scene* scene) const;

    RefPtr<Scheduler> _scheduler;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<FrameRenderer> _frameRenderer;

    std::vector<RefPtr<Scene>> _sceneStack;
    std::vector<RefPtr<Scene>> _shownStack;  // the stack as of the last scene change applied
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;

    bool _animating = true;
    bool _nextDeltaTimeZero = false;
    bool _ended = false;
    bool _purgePending = false;
    bool _sceneChanged = false;  // the heap is trimmed after the frame that changed scenes
    double _animationInterval = 1.0 / 60.0;
    float _deltaTime = 0.f;
    uint64_t _totalFrames = 0;

    Size _frameSize{800.f, 480.f};
    Size _designSize{800.f, 480.f};
    Size _winSize{800.f, 480.f};
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _contentScaleFactor = 1.f;
    bool _displayStats = false;
    FrameTimeStats _frameTimes;
};

}  // namespace engine

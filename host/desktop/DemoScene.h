#pragma once

#include <vector>

#include "engine/ClippingNode.h"
#include "engine/DrawNode.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace zolhost {

// The engine demo the host shows until the game runs: paper and ink, sprites that turn and fade,
// a clipped panel, progress timers, draw-node shapes, a veil with a hole cut into it, and labels
// in English and Chinese when a font is in the assets.
class DemoScene : public engine::Scene {
public:
    static DemoScene* create();
    bool init() override;
    void update(float dt) override;

private:
    DemoScene() = default;
    void addBackdrop();
    void addSprites();
    void addClippedPanel();
    void addTimers();
    void addVeil();
    void addLabels();

    float _time = 0.f;
    std::vector<engine::RefPtr<engine::Sprite>> _blots;
    engine::RefPtr<engine::Sprite> _stripes;
    engine::RefPtr<engine::ProgressTimer> _radial, _bar;
};

}  // namespace zolhost

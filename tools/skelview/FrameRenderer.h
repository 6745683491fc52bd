#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GLContext.h"
#include "engine/Geometry.h"
#include "engine/Renderer.h"
#include "skel/SkeletonData.h"

namespace skelview {

// One picture: RGBA rows, top row first.
struct Frame {
    float time = 0.f;
    std::vector<uint8_t> rgba;
};

// The times at which an animation is drawn: `frames` pictures spread over its duration (the end
// is the next loop's start, so it is left out), or with fps > 0 one picture every 1 / fps seconds
// from the start.
std::vector<float> sampleTimes(float duration, int frames, float fps);

// Draws one skeleton headless, animation by animation, into cells of one size that hold every
// attachment of every sampled pose.
class FrameRenderer {
public:
    using EventSink = std::function<void(float frameTime, const skel::Event&)>;

    FrameRenderer(engine::GLContext& context, std::shared_ptr<const skel::SkeletonData> data,
                  std::string skin, engine::Color4F background);
    ~FrameRenderer();

    // Sizes the cell around what the animations show at their sample times, plus a margin.
    // An explicit size (width and height > 0) keeps the skeleton's origin at the bottom centre.
    void fit(const std::vector<std::string>& animations, int frames, float fps, int margin);
    void setCellSize(int width, int height);
    int cellWidth() const { return _width; }
    int cellHeight() const { return _height; }

    // The pictures of one animation, played looping from its start; events go to sink.
    std::vector<Frame> render(const std::string& animation, int frames, float fps, const EventSink& sink = {});

private:
    bool prepareTarget();

    engine::GLContext& _context;
    std::shared_ptr<const skel::SkeletonData> _data;
    std::string _skin;
    engine::Color4F _background;
    std::unique_ptr<engine::Renderer> _renderer;
    int _width = 64, _height = 64;
    float _originX = 32.f, _originY = 8.f;  // where the skeleton's origin sits in the cell
};

// Cells side by side, rows top to bottom, thin lines between them. False when the file cannot be written.
bool writeSheet(const std::string& path, const std::vector<std::vector<Frame>>& rows, int cellWidth, int cellHeight);
bool writeFrame(const std::string& path, const Frame& frame, int width, int height);

}  // namespace skelview

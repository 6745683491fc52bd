/*
 * Plays a skeleton's animations at a list of sample times and turns each pose into an RGBA
 * picture. One cell size and origin serve every picture: fit() measures them from the poses,
 * setCellSize() takes them as given, and one of the two should run before render(), which
 * otherwise uses the 64 x 64 defaults. Both fit() and render() take their times from
 * sampleTimes(), so with equal arguments the measured poses are the drawn ones. render() draws
 * through the context's framebuffer and reads the pixels back; writeFrame() and writeSheet() then
 * save them and need the same cell size.
 */
#include "FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/AutoreleasePool.h"
#include "engine/Image.h"
#include "skel/AnimatedSkeleton.h"
#include "skel/Attachment.h"
#include "skel/SkeletonNode.h"

namespace skelview {

namespace {

// Limit for each side of a cell. At 2048 x 2048 one picture takes 16 MiB, and render() keeps all
// pictures of an animation in memory. A fitted box above the limit is cut at the right and top,
// not scaled down.
constexpr int MAX_CELL = 2048;

// Grows box by every drawn attachment of the skeleton as posed.
void addDrawn(const skel::Skeleton& skeleton, float& minX, float& minY, float& maxX, float& maxY) {
    std::vector<float> world;
    for (const skel::Slot* slot : skeleton.drawOrder()) {
        const skel::Attachment* a = slot->attachment();
        // An empty slot, or one whose bone is inactive, adds nothing to the box.
        if (!a || !slot->bone().active) continue;
        if (a->type() == skel::AttachmentType::REGION) {
            // A region has four corners of x and y, hence 8 floats; a mesh gives its own count
            // below. The buffer is resized for each attachment, so its size is what the loop at
            // the end relies on.
            world.resize(8);
            static_cast<const skel::RegionAttachment&>(*a).computeWorldVertices(*slot, world.data());
        } else if (a->type() == skel::AttachmentType::MESH) {
            const auto& mesh = static_cast<const skel::MeshAttachment&>(*a);
            world.resize(static_cast<size_t>(mesh.worldVerticesLength));
            mesh.computeWorldVertices(*slot, world.data());
        } else {
            // Other attachment types do not widen the cell.
            continue;
        }
        // Coordinates are stored as x, y pairs, so x sits at even indexes and y at odd ones.
        for (size_t i = 0; i + 1 < world.size(); i += 2) {
            minX = std::min(minX, world[i]);
            maxX = std::max(maxX, world[i]);
            minY = std::min(minY, world[i + 1]);
            maxY = std::max(maxY, world[i + 1]);
        }
    }
}

}  // namespace

// With duration 2, 8 frames and fps 0 the times are 0, 0.25 and so on to 1.75. With fps 10 they
// are 0 to 0.7 whatever the duration, and may run past the end into the next loop. A frame count
// below 1 still gives the single time 0.
std::vector<float> sampleTimes(float duration, int frames, float fps) {
    std::vector<float> times;
    for (int k = 0; k < std::max(frames, 1); ++k)
        times.push_back(fps > 0.f ? static_cast<float>(k) / fps : duration * static_cast<float>(k) / static_cast<float>(std::max(frames, 1)));
    return times;
}

FrameRenderer::FrameRenderer(engine::GLContext& context, std::shared_ptr<const skel::SkeletonData> data,
                             std::string skin, engine::Color4F background)
    : _context(context), _data(std::move(data)), _skin(std::move(skin)), _background(background) {
    // The context is kept by reference and must outlive this object. It is made current before the
    // Renderer is built, so that GL work done there goes to this context.
    _context.makeCurrent();
    _renderer = std::make_unique<engine::Renderer>();
    _renderer->makeActive();
}

FrameRenderer::~FrameRenderer() = default;

// For 256 x 256 the origin lands at (128, 32): centred, and an eighth of the height above the
// bottom edge to leave room for what hangs below it.
void FrameRenderer::setCellSize(int width, int height) {
    _width = std::clamp(width, 1, MAX_CELL);
    _height = std::clamp(height, 1, MAX_CELL);
    _originX = static_cast<float>(_width) / 2.f;
    _originY = static_cast<float>(_height) / 8.f;
}

void FrameRenderer::fit(const std::vector<std::string>& animations, int frames, float fps, int margin) {
    // The box starts inside out, so the first vertex sets all four sides, and minX > maxX later
    // means that no vertex was added.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    skel::AnimatedSkeleton probe(_data);
    if (!_skin.empty()) probe.setSkin(_skin);
    // A step of zero computes the pose without moving time. The setup pose is therefore part of
    // the box, even if no animation shows it.
    probe.update(0.f);
    addDrawn(probe.skeleton(), minX, minY, maxX, maxY);
    for (const std::string& name : animations) {
        const skel::Animation* a = _data->findAnimation(name);
        if (!a) continue;
        // The probe is reused, so tracks and slots are reset to keep one animation's attachments
        // out of the next one's measurements.
        probe.clearTracks();
        probe.skeleton().setSlotsToSetupPose();
        probe.setAnimation(0, name, true);
        float last = 0.f;
        for (float t : sampleTimes(a->duration(), frames, fps)) {
            // update() takes a step, not a time: sample times 0, 0.25, 0.5 become steps of 0,
            // 0.25, 0.25.
            probe.update(t - last);
            last = t;
            addDrawn(probe.skeleton(), minX, minY, maxX, maxY);
        }
    }
    if (minX > maxX) {  // nothing drawn anywhere
        setCellSize(64, 64);
        return;
    }
    // With x from -10.5 to 20.2 and margin 8, the width is 31 + 16 = 47 and the origin sits at 8 +
    // 11 = 19. The drawing then spans 8.5 to 39.2 in the cell.
    int w = static_cast<int>(std::ceil(maxX - minX)) + 2 * margin;
    int h = static_cast<int>(std::ceil(maxY - minY)) + 2 * margin;
    _width = std::clamp(w, 1, MAX_CELL);
    _height = std::clamp(h, 1, MAX_CELL);
    _originX = static_cast<float>(margin) - std::floor(minX);
    _originY = static_cast<float>(margin) - std::floor(minY);
}

// Resizes the context if its size differs from the cell, then maps one skeleton unit to one pixel
// with (0, 0) at the lower left. render() reads back exactly this area.
bool FrameRenderer::prepareTarget() {
    if ((_context.width() != _width || _context.height() != _height) && !_context.resize(_width, _height)) return false;
    _context.bindFramebuffer();
    _renderer->setProjection(engine::Mat4::orthographic(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1, 1));
    return true;
}

// Returns no pictures when the animation is unknown, the target cannot be resized or the node
// cannot be made.
std::vector<Frame> FrameRenderer::render(const std::string& animation, int frames, float fps, const EventSink& sink) {
    std::vector<Frame> out;
    const skel::Animation* a = _data->findAnimation(animation);
    if (!a || !prepareTarget()) return out;
    engine::RefPtr<skel::SkeletonNode> node(skel::SkeletonNode::createWithData(_data));
    if (!node) return out;
    if (!_skin.empty()) node->setSkin(_skin);
    // Done after the skin is set, so that the slots take up the setup attachments the skin
    // provides.
    node->skeleton().setSlotsToSetupPose();
    node->setPosition(_originX, _originY);
    float frameTime = 0.f;
    // The listener refers to the local frameTime and to the caller's sink, which is why it is
    // removed before returning.
    if (sink) node->setEventListener([&](skel::TrackEntry&, const skel::Event& e) { sink(frameTime, e); });
    node->setAnimation(0, animation, true);
    float last = 0.f;
    for (float t : sampleTimes(a->duration(), frames, fps)) {
        // Set before update(), because events fire inside it and are reported with this frame's
        // time.
        frameTime = t;
        node->update(t - last);
        last = t;
        _renderer->clear(_background);
        node->visit(*_renderer, engine::Mat4::IDENTITY, engine::FLAGS_TRANSFORM_DIRTY);
        // Queued drawing must reach the framebuffer before its pixels are read.
        _renderer->flush();
        out.push_back({t, engine::GLContext::readPixels(0, 0, _width, _height)});
    }
    node->setEventListener({});
    // There is no frame loop here to empty the pool, so it is done after each animation.
    engine::AutoreleasePool::instance().clear();
    return out;
}

bool writeFrame(const std::string& path, const Frame& frame, int width, int height) {
    return engine::Image::savePNG(path, width, height, frame.rgba.data());
}

// The widest row sets the column count. Each cell is followed by a one-pixel line, with one more
// at the left and top: 8 cells of 256 give 8 * 257 + 1 = 2057 pixels.
bool writeSheet(const std::string& path, const std::vector<std::vector<Frame>>& rows, int cellWidth, int cellHeight) {
    size_t columns = 1;
    for (const auto& row : rows) columns = std::max(columns, row.size());
    const int line = 1;
    const int w = static_cast<int>(columns) * (cellWidth + line) + line;
    const int h = static_cast<int>(std::max<size_t>(rows.size(), 1)) * (cellHeight + line) + line;
    std::vector<uint8_t> sheet(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Cells that get no picture, as in shorter rows, keep this grey too.
    for (size_t i = 0; i < sheet.size(); i += 4) {  // the lines between cells
        sheet[i] = sheet[i + 1] = sheet[i + 2] = 96;
        sheet[i + 3] = 255;
    }
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const std::vector<uint8_t>& px = rows[r][c].rgba;
            // A picture of another size is left out, since the copy below relies on exactly
            // cellWidth * cellHeight pixels.
            if (px.size() != static_cast<size_t>(cellWidth) * static_cast<size_t>(cellHeight) * 4) continue;
            // Column 2 of 256-pixel cells starts at 2 * 257 + 1 = 515.
            const size_t x0 = c * static_cast<size_t>(cellWidth + line) + line;
            const size_t y0 = r * static_cast<size_t>(cellHeight + line) + line;
            for (int y = 0; y < cellHeight; ++y)
                std::copy_n(px.data() + static_cast<size_t>(y) * static_cast<size_t>(cellWidth) * 4,
                            static_cast<size_t>(cellWidth) * 4,
                            sheet.data() + ((y0 + static_cast<size_t>(y)) * static_cast<size_t>(w) + x0) * 4);
        }
    return engine::Image::savePNG(path, w, h, sheet.data());
}

}  // namespace skelview

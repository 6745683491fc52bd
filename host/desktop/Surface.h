#pragma once

#include <cstdint>
#include <vector>

namespace zolhost {

// Where frames are drawn: a window or an off-screen framebuffer.
class Surface {
public:
    virtual ~Surface() = default;
    // Binds the surface's framebuffer before a frame is drawn.
    virtual void beginFrame() = 0;
    // Shows the frame (swaps buffers in a window).
    virtual void present() = 0;
    // Handles pending window and input events; false once the user asked to quit.
    virtual bool pollEvents() = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Whether present() waits for the display (then the host does not pace by itself).
    virtual bool hasVsync() const = 0;
    // RGBA rows of the frame just drawn, top row first.
    std::vector<uint8_t> readFrame() const;
};

}  // namespace zolhost

/*
 * Reads back the whole surface, using the size its subclass reports.
 */
#include "Surface.h"

#include "engine/GLContext.h"

namespace zolhost {

std::vector<uint8_t> Surface::readFrame() const { return engine::GLContext::readPixels(0, 0, width(), height()); }

}  // namespace zolhost

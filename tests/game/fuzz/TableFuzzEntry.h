#pragma once

#include <cstddef>
#include <cstdint>

namespace zol::test {

// Feeds one input to every table loader, the preload reader, the spawn-text parsers and the
// bit-field parser, and checks the invariants of what they produce; aborts when one is broken.
void fuzzTableText(const uint8_t* data, size_t size);

}  // namespace zol::test

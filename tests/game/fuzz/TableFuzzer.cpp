// libFuzzer target for the table loaders and the bit-field parser.
#include <cstddef>
#include <cstdint>

#include "TableFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zol::test::fuzzTableText(data, size);
    return 0;
}

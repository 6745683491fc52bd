#pragma once

#include <cstdint>
#include <string>

namespace zol::test {

// Seeded mutations of a table text for the fuzz runs inside the test suite. Byte edits alone
// mostly break the JSON, which every loader turns away at the parse; so most mutations keep the
// text valid JSON and change its values instead (other kinds, extreme numbers, junk bit-field and
// spawn texts, dropped and repeated members and elements), which reaches the record code.
class TableMutator {
public:
    explicit TableMutator(uint64_t seed) : _state(seed * 2654435761u + 1) {}

    std::string mutate(const std::string& text);
    // A number in [0, n); 0 when n is 0.
    uint32_t below(uint32_t n) { return n ? next() % n : 0; }

private:
    uint32_t next();

    std::string mutateBytes(std::string text);

    uint64_t _state;
};

}  // namespace zol::test

#include "data/TableParser.h"

#include <cstring>
#include <vector>

namespace zol::json {

namespace {

// The bytes a parse of text by length drops before the root: it takes a UTF-8 byte-order mark
// byte by byte and stops at the first byte that does not match, dropping the ones that did.
size_t byteOrderMarkLength(std::string_view text) {
    static constexpr unsigned char kMark[] = {0xEF, 0xBB, 0xBF};
    size_t n = 0;
    while (n < text.size() && n < sizeof(kMark) && static_cast<unsigned char>(text[n]) == kMark[n]) ++n;
    return n;
}

// The first pool chunk: values of the largest tables fit in it, so a load allocates no more.
constexpr size_t kPoolBytes = 64 * 1024;

}  // namespace

struct TableParser::Buffers {
    Buffers() : pool(kPoolBytes), allocator(pool.data(), pool.size()), doc(&allocator) {}

    std::vector<char> text;
    std::vector<char> pool;
    rapidjson::MemoryPoolAllocator<> allocator;
    rapidjson::Document doc;
};

TableParser::TableParser() = default;
TableParser::~TableParser() = default;

const rapidjson::Value* TableParser::parse(std::string_view text) {
    if (text.empty()) return nullptr;
    if (!_buffers) _buffers = std::make_unique<Buffers>();
    Buffers& b = *_buffers;
    // The values of the last table live in the pool: drop them before the pool is reused.
    b.doc.SetNull();
    b.allocator.Clear();
    text.remove_prefix(byteOrderMarkLength(text));
    b.text.resize(text.size() + 1);
    std::memcpy(b.text.data(), text.data(), text.size());
    b.text[text.size()] = '\0';
    // Iterative parsing: deeply nested junk must not exhaust the stack.
    b.doc.ParseInsitu<rapidjson::kParseIterativeFlag>(b.text.data());
    if (b.doc.HasParseError()) return nullptr;
    return &b.doc;
}

void TableParser::release() { _buffers.reset(); }

}  // namespace zol::json

#include "data/TableParser.h"

#include <cstring>

namespace zol::json {

namespace {

// The bytes a parse of text by length drops before the root: each byte of a UTF-8 byte-order
// mark in its place, whether or not the ones before it were there.
size_t byteOrderMarkLength(std::string_view text) {
    size_t n = 0;
    for (unsigned char mark : {0xEF, 0xBB, 0xBF})
        if (n < text.size() && static_cast<unsigned char>(text[n]) == mark) ++n;
    return n;
}

// The first pool chunk: values of the largest tables fit in it, so a load allocates no more.
constexpr size_t kPoolBytes = 64 * 1024;

}  // namespace

// Plain arrays, not vectors: zeroing bytes that are overwritten at once cost as much as copying them.
struct TableParser::Buffers {
    Buffers() : pool(new char[kPoolBytes]), allocator(pool.get(), kPoolBytes), doc(&allocator) {}

    std::unique_ptr<char[]> text;
    size_t textCapacity = 0;
    std::unique_ptr<char[]> pool;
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
    if (b.textCapacity < text.size() + 1) {
        b.textCapacity = text.size() + 1;
        b.text.reset(new char[b.textCapacity]);
    }
    std::memcpy(b.text.get(), text.data(), text.size());
    b.text[text.size()] = '\0';
    // Iterative parsing: deeply nested junk must not exhaust the stack.
    b.doc.ParseInsitu<rapidjson::kParseIterativeFlag>(b.text.get());
    if (b.doc.HasParseError()) return nullptr;
    return &b.doc;
}

void TableParser::release() {
    _buffers.reset();
}

}  // namespace zol::json

#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string_view>

namespace zol::json {

// Parses the tables of a load one after another into one reused document. Each text is copied
// into a buffer the parse decodes in place (no string is copied again) and the values come from a
// pool kept from table to table, so a load costs little beyond parsing its bytes. It accepts and
// rejects exactly the texts parseTable does, a leading byte-order mark included.
class TableParser {
public:
    TableParser();
    ~TableParser();
    TableParser(const TableParser&) = delete;
    TableParser& operator=(const TableParser&) = delete;

    // The root value of text, valid until the next parse or release; null when text is empty or
    // not JSON.
    const rapidjson::Value* parse(std::string_view text);
    // Frees the buffers (the last root goes with them); the next parse makes them again.
    void release();

private:
    struct Buffers;
    std::unique_ptr<Buffers> _buffers;
};

}  // namespace zol::json

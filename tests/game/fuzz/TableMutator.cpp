/*
 * Produces the next fuzz input from an existing one, repeatably for a given seed. mutate() parses
 * the text and, if it is JSON, usually alters the parsed tree and writes it out again, so the
 * result still gets past the parser and reaches the loaders' field handling. Text that doesn't
 * parse, and about one in five that does, is changed byte by byte instead. Both ways draw from the
 * one generator state, so the order of the draws is part of what makes a run repeatable.
 */
#include "TableMutator.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <string_view>

namespace zol::test {

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Texts that the bit-field, spawn-list, preload and id parsers read piece by piece.
constexpr std::string_view kTexts[] = {
    "",
    "0,3",
    "1,,2",
    "1,x,2",
    "40",
    "-1,31,32",
    "99999999999,1",
    " 4 , 5",
    ",,,",
    "x",
    "1001,0,0,0\n1001,1,2,1.5,1,2\n",
    "\n\n1,2\n\n",
    "1,0,-1\n2",
    "5,,,,,,,,",
    "a|b||",
    "|",
    "20000,,x,-5",
    "1e400",
    "0x10",
    "\xff\xfe",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
};
// Keys that the loaders read, so that inserted members land on fields.
constexpr std::string_view kKeys[] = {
    "id",      "flags",       "act0",    "act3eff3", "camshake1", "skill1",    "skill5",      "itemId0",
    "itemId3", "itemChance1", "s1-1",    "s3-2",     "group0",    "group19",   "reactors",    "link",
    "sceneId", "linesId",     "content", "file",     "level",     "attackPct", "gravity",     "spRefillRate",
    "rank",    "rankId",      "nextId",  "skillId",  "avatar",    "timeLimit", "state0Scale", "cutScene3",
};

}  // namespace

// A state of 0 would stay 0 for good, so the seed must not be 0; a non-zero state never becomes 0.
uint32_t TableMutator::next() {
    // xorshift64*: fast, and the same seed gives the same run on every machine.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    // Returns the upper half of the product, since the low bits of this generator are the weaker
    // ones.
    return static_cast<uint32_t>((_state * 2685821657736338717ull) >> 32);
}

// Applies one to four small edits, with the syntax left free to break.
std::string TableMutator::mutateBytes(std::string text) {
    const uint32_t edits = 1 + below(4);
    for (uint32_t e = 0; e < edits; ++e) {
        // Drawn anew for each edit, because the one before may have changed the length. Empty text
        // uses position 0, where the inserting cases can still make it grow.
        const size_t at = text.empty() ? 0 : below(static_cast<uint32_t>(text.size()));
        switch (below(4)) {
            case 0:
                if (!text.empty()) text[at] = static_cast<char>(next());
                break;
            case 1:
                // The literal holds twelve characters of JSON syntax, which is the bound given to
                // below(); the two numbers must change together.
                text.insert(at, 1, "[]{},:\"0-e.\\"[below(12)]);
                break;
            case 2:
                // A length that runs past the end is cut off there by std::string.
                if (!text.empty()) text.erase(at, 1 + below(8));
                break;
            default:
                // Repeats up to 15 bytes in place: in "1,2", two bytes taken at position 1 give
                // "1,2,2". substr makes a copy, so inserting into the same text is fine.
                text.insert(at, text.substr(at, below(16)));
                break;
        }
    }
    return text;
}

namespace {

// Changes a parsed tree in place. It only borrows the document's allocator and the mutator's
// generator, so it must not outlive either.
class ValueMutator {
public:
    ValueMutator(Allocator& allocator, TableMutator& rng) : _allocator(allocator), _rng(rng) {}

    uint32_t below(uint32_t n) { return _rng.below(n); }

    // Beyond depth 2 the draw leaves out the two container cases, and that is what ends the
    // recursion: from depth 0, containers can nest three deep before a plain value has to follow.
    void randomValue(rapidjson::Value& out, int depth) {
        switch (below(depth > 2 ? 7 : 9)) {
            case 0: {
                // Values on and just past the limits of int. The sums are done in int64_t, because
                // INT_MAX + 1 would overflow as an int.
                static constexpr int64_t ints[] = {
                    0, -1, 1,  7000, 10100, INT_MAX, INT_MIN, int64_t(INT_MAX) + 1, int64_t(INT_MIN) - 1,
                    4, 31, 32, 100,  101};
                out.SetInt64(ints[below(sizeof(ints) / sizeof(ints[0]))]);
                break;
            }
            case 1: {
                // Includes 1e308, which a double holds but a float doesn't, 3.4e38 just below the
                // largest float, and 1e-40, too small for a normal float.
                static constexpr double reals[] = {0.5, -0.5, 1e30, -1e30, 1e308, 3.4e38, 1e-40, 2.9};
                out.SetDouble(reals[below(sizeof(reals) / sizeof(reals[0]))]);
                break;
            }
            case 2:
                // The three largest unsigned values, none of which fits a signed 64-bit integer.
                out.SetUint64(UINT64_MAX - below(3));
                break;
            // Two case labels make a text twice as likely as any other single choice.
            case 3:
            case 4: {
                const std::string_view text = kTexts[below(sizeof(kTexts) / sizeof(kTexts[0]))];
                out.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), _allocator);
                break;
            }
            case 5:
                out.SetNull();
                break;
            case 6:
                out.SetBool(below(2) == 0);
                break;
            case 7: {
                out.SetArray();
                rapidjson::Value item;
                randomValue(item, depth + 1);
                out.PushBack(item, _allocator);
                break;
            }
            default: {
                out.SetObject();
                rapidjson::Value item;
                randomValue(item, depth + 1);
                addMember(out, item);
                break;
            }
        }
    }

    // AddMember moves both name and value, so the caller's value is null afterwards. It doesn't
    // look for an existing key, so objects with the same key twice can arise, and the loaders have
    // to cope with them.
    void addMember(rapidjson::Value& object, rapidjson::Value& value) {
        const std::string_view key = kKeys[below(sizeof(kKeys) / sizeof(kKeys[0]))];
        rapidjson::Value name(key.data(), static_cast<rapidjson::SizeType>(key.size()), _allocator);
        object.AddMember(name, value, _allocator);
    }

    // Walks the tree, changing about one value in eight and reshaping some containers.
    void walk(rapidjson::Value& value, int depth) {
        // A replaced value is not walked further, as its content is already random.
        if (below(8) == 0) {
            randomValue(value, depth);
            return;
        }
        if (value.IsArray()) {
            if (!value.Empty() && below(6) == 0) {
                // Needs a deep copy: PushBack moves its argument, and would otherwise leave null
                // in the element being repeated.
                rapidjson::Value copy(value[below(value.Size())], _allocator);
                value.PushBack(copy, _allocator);
            }
            if (!value.Empty() && below(8) == 0) value.Erase(value.Begin() + below(value.Size()));
            // Comes after the reshaping, since adding or erasing elements can invalidate
            // iterators.
            for (auto& item : value.GetArray()) walk(item, depth + 1);
        } else if (value.IsObject()) {
            if (value.MemberCount() && below(6) == 0)
                value.EraseMember(value.MemberBegin() + below(value.MemberCount()));
            // Applies to empty objects as well, which is how {} can gain fields. The new member is
            // then walked like the rest.
            if (below(4) == 0) {
                rapidjson::Value item;
                randomValue(item, depth + 1);
                addMember(value, item);
            }
            // By index: comparing mutable member iterators is ambiguous to C++20 compilers.
            for (rapidjson::SizeType i = 0; i < value.MemberCount(); ++i)
                walk(value.MemberBegin()[i].value, depth + 1);
        }
    }

private:
    Allocator& _allocator;
    TableMutator& _rng;
};

}  // namespace

std::string TableMutator::mutate(const std::string& text) {
    rapidjson::Document doc;
    // The iterative parser keeps deeply nested input, such as a long run of opening brackets, from
    // using up the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (doc.HasParseError() || below(5) == 0) return mutateBytes(text);
    // Uses the document's own allocator, so that added values live exactly as long as the tree
    // they are put into.
    ValueMutator values(doc.GetAllocator(), *this);
    values.walk(doc, 0);
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    // The writer doesn't validate encoding by default, so the invalid UTF-8 among the sample texts
    // reaches the output unchanged.
    doc.Accept(writer);
    return std::string(out.GetString(), out.GetSize());
}

}  // namespace zol::test

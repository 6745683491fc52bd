/*
 * Turns one arbitrary input into a pass or an abort. The text is given to every table at once, and
 * the load result and the number of log lines are compared with what the text itself allows; then
 * the loaded records are checked against their limits. After that the same text goes through the
 * smaller parsers directly. Log sink, physics and option values are shared by the whole process,
 * so they are put back before the next input.
 */
#include "TableFuzzEntry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/Utils.h"
#include "data/FieldDesc.h"
#include "data/JsonRead.h"
#include "data/Option.h"
#include "data/Physics.h"
#include "data/ResourceManager.h"
#include "engine/Log.h"

namespace zol::test {

namespace {

// Aborts instead of using assert, so it also works in builds with NDEBUG, and a fuzzer sees the
// abort as a crash and keeps the input.
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "table fuzz invariant broken: %s\n", what);
    std::abort();
}


// Holds for any input, well formed or not: a loader may drop a row, but what it keeps must stay
// within these bounds.
void checkTables(const ResourceManager& rm) {
    for (const auto& [id, skill] : rm.skills()) {
        check(id != 0 && skill.id == id, "skill key");
        check(skill.actCount >= 0 && skill.actCount <= 4, "skill act count");
        check(skill.attackPct != 0.f, "skill attack factor");
        // Goes through all of acts, not just the first actCount entries, so unused ones need a
        // valid count too.
        for (const auto& act : skill.acts) check(act.effCount >= 0 && act.effCount <= 4, "effect count");
    }
    for (const auto& [id, combo] : rm.combos()) check(combo.count >= 1 && combo.count <= 5, "combo count");
    for (const auto& [id, pool] : rm.lottos()) {
        check(pool.itemCount >= 1 && pool.itemCount <= 4, "lotto item count");
        int previous = 0;
        for (int i = 0; i < pool.itemCount; ++i) {
            check(pool.items[i].itemId != 0, "lotto item id");
            // percent may not fall from one item to the next: 30 then 50 passes, 50 then 30 does
            // not. An item with a negative itemChance is exempt, and the item after it is compared
            // with the lowered value.
            check(pool.items[i].percent >= previous || pool.items[i].itemChance < 0, "lotto percent order");
            previous = pool.items[i].percent;
        }
    }
    check(rm.projectiles().size() <= 100 && rm.weapons().size() <= 100 && rm.guides().size() <= 100 &&
              rm.ranks().size() <= 100 && rm.fakeRanks().size() <= 100 && rm.dailyGifts().size() <= 100,
          "row limits");
    check(rm.playerPropCount() <= 100, "player props");
    // Levels outside 1 to 100 are asked for on purpose: the lookup must return a record even then,
    // and even when no row was loaded.
    for (int level : {-1, 0, 1, 50, 100, 101}) check(rm.getPlayerPropData(level) != nullptr, "player prop");
    for (const auto& [id, level] : rm.levels()) {
        for (const auto& [slot, scene] : level.cutScenes) check(scene != 0, "zero cut scene kept");
        check(level.mobGroups.size() <= 20, "group count");
        std::vector<std::string> names;
        rm.getAvatarResName(id, names);
        rm.getSkillResName(id, names);
        for (const std::string& name : names) check(!name.empty(), "empty resource name");
    }
}

}  // namespace

void fuzzTableText(const uint8_t* data, size_t size) {
    // Built with an explicit length, so zero bytes within the input are kept.
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ResourceManager rm;
        for (const std::string& table : ResourceManager::tableFileNames()) rm.loadConfigData(table, text);
        // Every table holds the same text, so all of them load or each says once why it did not; a
        // preload text that does not give its entries says so in one line.
        size_t lines = 0;
        // The sink holds a reference to the local lines, so the previous one has to be back in
        // place before this block ends.
        engine::LogSink previous =
            engine::setLogSink([&lines](std::string_view, std::string_view) { ++lines; });
        const bool loaded = rm.loadAllTables();
        // Reads the count and sets it to zero in one step, so the preload's lines are counted
        // apart from those of the tables.
        const size_t tableLines = std::exchange(lines, 0);
        const bool preloaded = rm.loadPreLoadConfig(text);
        engine::setLogSink(std::move(previous));
        rapidjson::Document doc;
        // Works out the expected result from the text: it must be non-empty, parse, and be an
        // array. So "[]" has to load without a log line, while an object such as {} has to fail
        // with one line per table.
        const bool isArray = !text.empty() && json::parseTable(text, doc) && doc.IsArray();
        check(loaded == isArray, "table load result");
        const size_t tables = ResourceManager::tableFileNames().size();
        check(tableLines == (loaded ? 0 : tables), "one line per failed table");
        check(lines == (preloaded ? 0u : 1u), "one line for a broken preload");
        checkTables(rm);
    }

    uint32_t bits = parseBitField(text);
    // A closing comma must add no bit: "0,3" and "0,3," have to give the same value.
    uint32_t again = parseBitField(text + ",");
    check(bits == again, "bit field trailing separator");

    for (const std::string& line : ResourceManager::splitLines(text)) {
        check(!line.empty() && line.find('\n') == std::string::npos, "split line");
        // The results of this and the following parsers are dropped; the point is that they get
        // through the input without a crash or a sanitizer report.
        ResourceManager::parseMob(line);
    }
    ResourceManager::parseReactos(text);
    to_int(text);
    to_float(text);

    // The tables loaded above may have filled these with odd values, which would make the next
    // input depend on this one.
    physics::combat::setDefaults();
    physics::env::setDefaults();
    option::setDefaults();
}

}  // namespace zol::test

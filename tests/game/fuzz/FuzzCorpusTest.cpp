// Runs the fuzz corpus, and seeded mutations of it, through the fuzz target's entry point, so
// every compiler and the sanitizer build cover the loaders with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "TableFuzzEntry.h"
#include "TableMutator.h"

namespace {

std::vector<std::pair<std::string, std::string>> corpus() {
    std::vector<std::pair<std::string, std::string>> inputs;
    const std::filesystem::path dir = ZOL_FUZZ_CORPUS_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        inputs.emplace_back(
            entry.path().filename().string(),
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
    return inputs;
}

void run(const std::string& bytes) {
    zol::test::fuzzTableText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(TableFuzzCorpusTest, EveryInputLoadsWithinTheInvariants) {
    const auto inputs = corpus();
    ASSERT_FALSE(inputs.empty()) << ZOL_FUZZ_CORPUS_DIR;
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        run(bytes);
    }
}

// A short fuzz run: each corpus input mutated in a chain, the mutant of one step seeding the next.
// ZOL_FUZZ_ROUNDS raises the number of steps for a longer local run.
TEST(TableFuzzCorpusTest, MutatedInputsLoadWithinTheInvariants) {
    const char* env = std::getenv("ZOL_FUZZ_ROUNDS");
    const int rounds = env ? std::atoi(env) : 1000;
    const auto inputs = corpus();
    ASSERT_FALSE(inputs.empty());
    for (size_t i = 0; i < inputs.size(); ++i) {
        zol::test::TableMutator mutator(i + 1);
        std::string current = inputs[i].second;
        for (int round = 0; round < rounds; ++round) {
            std::string mutant = mutator.mutate(current);
            SCOPED_TRACE(inputs[i].first + " round " + std::to_string(round) + ": " + mutant.substr(0, 200));
            run(mutant);
            // Keep walking from the mutant unless it grew out of hand; restart from the seed now and then.
            current = mutant.size() > 8 * inputs[i].second.size() + 256 || round % 25 == 24
                          ? inputs[i].second
                          : std::move(mutant);
        }
    }
}

}  // namespace

// The save loader's fuzz corpus replayed in the normal test suite (no clang needed): every
// seed, every file the fuzzer ever found, and a fixed batch of small mutations of each, must
// keep the loader's promises (fuzz/SaveLoadCheck.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "fuzz/SaveLoadCheck.h"

namespace fs = std::filesystem;

namespace {

struct Seed {
    std::string name;
    std::string text;
};

std::vector<Seed> Corpus() {
    std::vector<Seed> seeds;
    for (const auto& e : fs::directory_iterator(BF_SAVE_FUZZ_CORPUS)) {
        Seed s{e.path().filename().string(), {}};
        if (bf::Platform::ReadAllText(e.path().string(), s.text)) seeds.push_back(std::move(s));
    }
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.name < b.name; });
    return seeds;
}

// One small change of the kind a damaged disk or a fuzzer makes: a byte flipped, dropped,
// doubled or replaced by a token of the file's grammar.
std::string Mutate(const std::string& text, std::mt19937& rng) {
    static const char* const TOKENS[] = {"-1", "2147483648", "null", "true", "\"x\"", "[]", "{}", ",", ":", "1e9"};
    std::string out = text;
    if (out.empty()) return "{";
    const size_t at = std::uniform_int_distribution<size_t>(0, out.size() - 1)(rng);
    switch (rng() % 4) {
        case 0: out[at] = static_cast<char>(out[at] ^ (1 << (rng() % 8))); break;
        case 1: out.erase(at, 1); break;
        case 2: out.insert(at, 1, out[at]); break;
        default: {
            // Replace the number or word under `at` with a token.
            size_t end = at;
            while (end < out.size() && (std::isalnum(static_cast<unsigned char>(out[end])) || out[end] == '-')) ++end;
            out.replace(at, std::max<size_t>(end - at, 1), TOKENS[rng() % std::size(TOKENS)]);
        }
    }
    return out;
}

}  // namespace

TEST(SaveLoadCorpus, EveryCorpusFileAndItsMutationsKeepTheLoadersPromises) {
    const std::vector<Seed> seeds = Corpus();
    ASSERT_GE(seeds.size(), 6u) << "the seed corpus is missing from " << BF_SAVE_FUZZ_CORPUS;
    std::mt19937 rng(11);
    for (const Seed& seed : seeds) {
        EXPECT_EQ(bf::fuzz::CheckSaveLoad(seed.text), "") << seed.name;
        std::string text = seed.text;
        for (int m = 0; m < 1500; ++m) {
            // Chains of up to four changes, then back to the seed.
            text = m % 4 == 0 ? Mutate(seed.text, rng) : Mutate(text, rng);
            const std::string broken = bf::fuzz::CheckSaveLoad(text);
            ASSERT_EQ(broken, "") << seed.name << ", mutation " << m << ":\n" << text;
        }
    }
}

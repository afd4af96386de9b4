// Replays the fuzz targets' seed corpora: every text file seed reads, saves
// and reads back to the same files; every compiled file seed decompiles, and
// its text file saves the seed again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../fuzz/compiled_round_trip.h"
#include "../fuzz/text_file_round_trip.h"

namespace {

std::filesystem::path corpus(const char* target) {
  const char* source = std::getenv("MME_SOURCE_DIR");
  return std::filesystem::path(source ? source : "") / "fuzz" / "corpus" / target;
}

std::vector<std::uint8_t> seedBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

TEST(FuzzCorpus, EverySeedRoundTrips) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus("text_file"))) {
    std::vector<std::uint8_t> bytes = seedBytes(entry.path());
    EXPECT_TRUE(parseTextFile(bytes.data(), bytes.size()).ok()) << entry.path();
    EXPECT_TRUE(roundTripTextFile(bytes.data(), bytes.size())) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

TEST(FuzzCorpus, EveryCompiledSeedDecompilesAndSavesAgain) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus("compiled_reader"))) {
    std::vector<std::uint8_t> bytes = seedBytes(entry.path());
    EXPECT_TRUE(decompileCompiledFile(bytes.data(), bytes.size()).ok()) << entry.path();
    EXPECT_TRUE(checkCompiledFile(bytes.data(), bytes.size())) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 2);
}

}  // namespace

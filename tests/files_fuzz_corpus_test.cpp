// Replays the fuzz target's seed corpus: every seed reads, saves and reads
// back to the same files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "../fuzz/text_file_round_trip.h"

namespace {

TEST(FuzzCorpus, EverySeedRoundTrips) {
  const char* source = std::getenv("MME_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::filesystem::path corpus = std::filesystem::path(source) / "fuzz" / "corpus" / "text_file";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    resetDocument();
    EXPECT_EQ(parseTextFile(bytes.data(), bytes.size()), 0) << entry.path();
    EXPECT_TRUE(roundTripTextFile(bytes.data(), bytes.size())) << entry.path();
    ++seeds;
  }
  EXPECT_GE(seeds, 5);
}

}  // namespace

// The built program itself, started without a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(Program, WithoutATerminalPrintsTheMissingDriverMessage) {
  const char* binaryDir = std::getenv("MME_BINARY_DIR");
  ASSERT_NE(binaryDir, nullptr);
  std::filesystem::path mme = std::filesystem::path(binaryDir) / "mme";
  if (!std::filesystem::exists(mme)) GTEST_SKIP() << "no built mme at " << mme;
  std::string command = mme.string() + " < /dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  for (int c; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
  pclose(pipe);
  EXPECT_EQ(output, "\n\n\aCannot find Kmouse \n\a");
}

}  // namespace

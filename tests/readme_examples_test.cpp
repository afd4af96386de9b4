// The README's mmetool sessions, replayed as printed: every "$ " command of
// them runs with the built mmetool on the PATH, in a copy of examples/, and
// prints what the README shows after it.  A line "..." there stands for any
// number of lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace {

namespace fs = std::filesystem;

struct Step {
  std::string command;
  std::vector<std::string> output;
};
using Session = std::vector<Step>;

constexpr char kIndent[] = "    ";
constexpr char kPrompt[] = "$ ";
constexpr char kElision[] = "...";

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& line) {
  std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// The indented code blocks of `readme` whose first line is a command.
std::vector<Session> sessionsOf(const std::vector<std::string>& readme) {
  std::vector<Session> sessions;
  bool inSession = false;
  for (const std::string& line : readme) {
    if (trimmed(line).empty()) {
      if (inSession) sessions.back().back().output.push_back("");
    } else if (line.rfind(kIndent, 0) != 0) {
      inSession = false;
    } else if (std::string text = line.substr(sizeof kIndent - 1); text.rfind(kPrompt, 0) == 0) {
      if (!inSession) sessions.emplace_back();
      inSession = true;
      sessions.back().push_back({text.substr(sizeof kPrompt - 1), {}});
    } else if (inSession) {
      sessions.back().back().output.push_back(text);
    }
  }
  // Blank lines that end a block belong to the text around it.
  for (Session& session : sessions)
    for (Step& step : session)
      while (!step.output.empty() && step.output.back().empty()) step.output.pop_back();
  return sessions;
}

// Whether `actual` from line `a` on is `expected` from line `e` on, where a
// line "..." of `expected` takes any number of lines.
bool matches(const std::vector<std::string>& expected, std::size_t e,
             const std::vector<std::string>& actual, std::size_t a) {
  if (e == expected.size()) return a == actual.size();
  if (trimmed(expected[e]) == kElision) {
    for (std::size_t skip = a; skip <= actual.size(); ++skip)
      if (matches(expected, e + 1, actual, skip)) return true;
    return false;
  }
  return a < actual.size() && actual[a] == expected[e] && matches(expected, e + 1, actual, a + 1);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ReadmeExamples, EveryMmetoolSessionPrintsWhatTheReadmeShows) {
  const char* sourceDir = std::getenv("MME_SOURCE_DIR");
  const char* binaryDir = std::getenv("MME_BINARY_DIR");
  ASSERT_NE(sourceDir, nullptr);
  ASSERT_NE(binaryDir, nullptr);
  ASSERT_TRUE(fs::exists(fs::path(binaryDir) / "mmetool")) << "no built mmetool in " << binaryDir;
  std::ifstream file(fs::path(sourceDir) / "README.md");
  std::stringstream readme;
  readme << file.rdbuf();
  std::vector<Session> sessions = sessionsOf(splitLines(readme.str()));
  ASSERT_EQ(sessions.size(), 2u) << "the example session and the way back from a compiled file";

  ScratchFolder scratch("mme-readme");
  fs::copy(fs::path(sourceDir) / "examples", scratch.path());
  for (const Session& session : sessions) {
    for (const Step& step : session) {
      SCOPED_TRACE(step.command);
      CommandResult result = runShellCommand("cd " + shellWord(scratch.path().string()) +
                                             " && PATH=" + shellWord(binaryDir) +
                                             ":\"$PATH\" && { " + step.command + "\n} 2>&1");
      std::vector<std::string> actual = splitLines(result.out);
      EXPECT_TRUE(matches(step.output, 0, actual, 0)) << "the README shows:\n"
                                                      << joined(step.output) << "it printed:\n"
                                                      << result.out;
      EXPECT_EQ(result.err, "");
    }
  }
}

}  // namespace

// `cmake --install` of this build into a scratch prefix: the two programs,
// their manual pages and the README, and pages that render without a warning.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace {

namespace fs = std::filesystem;

// Runs the install step through the shell and inspects the tree it leaves behind. The fixture
// takes the source and build folders from the environment, and its install() helper is the one
// route by which both tests fill their own scratch folder. One test compares installed files byte
// for byte with their sources and starts an installed program; the other passes the installed
// pages to groff and man.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A path that does not exist yields a status that is not a regular file, so the answer is false
// rather than an exception. Only the owner's execute bit counts.
bool isExecutableFile(const fs::path& path) {
  fs::file_status status = fs::status(path);
  return fs::is_regular_file(status) &&
         (status.permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class Install : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("MME_SOURCE_DIR");
    const char* binary = std::getenv("MME_BINARY_DIR");
    // Checked before the assignments below, since a path cannot be built from a null pointer. A
    // fatal failure in SetUp also keeps the test body from running.
    ASSERT_NE(source, nullptr);
    ASSERT_NE(binary, nullptr);
    sourceDir_ = source;
    binaryDir_ = binary;
  }

  // Installs the build with `prefix`, below `destdir` unless it is empty.
  CommandResult install(const fs::path& prefix, const fs::path& destdir = {}) {
    std::string command = std::string(MME_CMAKE_COMMAND) + " --install " +
                          shellWord(binaryDir_.string()) + " --prefix " +
                          shellWord(prefix.string());
    // As a prefix to the command, the assignment holds for this one cmake run. DESTDIR goes in
    // front of the absolute prefix: /usr/local with stage lands in stage/usr/local.
    if (!destdir.empty()) command = "DESTDIR=" + shellWord(destdir.string()) + " " + command;
    return runShellCommand(command);
  }

  fs::path sourceDir_, binaryDir_;
  ScratchFolder scratch_{"mme-install"};
  // Members are initialised in declaration order, so this reference must stay below scratch_.
  const fs::path& scratchPath_ = scratch_.path();
};

TEST_F(Install, PutsTheProgramsTheirPagesAndTheReadmeUnderThePrefix) {
  struct Case {
    fs::path prefix, destdir, root;  // root: where the prefix's files land
  } cases[] = {
      {scratchPath_ / "prefix", {}, scratchPath_ / "prefix"},
      {"/usr/local", scratchPath_ / "stage", scratchPath_ / "stage/usr/local"},
  };
  for (const Case& c : cases) {
    CommandResult installed = install(c.prefix, c.destdir);
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    for (const char* program : {"bin/mme", "bin/mmetool"})
      EXPECT_TRUE(isExecutableFile(c.root / program)) << c.root / program;
    for (const char* page : {"mme.1", "mmetool.1"})
      EXPECT_EQ(readAll(c.root / "share/man/man1" / page), readAll(sourceDir_ / "doc" / page))
          << page;
    EXPECT_EQ(readAll(c.root / "share/doc/mme/README.md"), readAll(sourceDir_ / "README.md"));
    // The README's pictures, beside it as its links expect.
    for (const char* picture : {"main_screen.svg", "option_list_editor.svg"})
      EXPECT_EQ(readAll(c.root / "share/doc/mme/doc" / picture),
                readAll(sourceDir_ / "doc" / picture))
          << picture;
    CommandResult version =
        runShellCommand(shellWord((c.root / "bin/mme").string()) + " --version");
    EXPECT_EQ(version.status, 0);
    // rfind from position 0 can match only at the very start. The trailing space matters: output
    // beginning "mmetool " would give npos.
    EXPECT_EQ(version.out.rfind("mme ", 0), 0u) << version.out;
  }
}

TEST_F(Install, TheManualPagesRenderWithoutAWarning) {
  if (runShellCommand("command -v groff && command -v man").status != 0)
    GTEST_SKIP() << "groff or man (Debian's groff-base and man-db) is not installed: the manual "
                    "pages cannot be rendered";
  fs::path prefix = scratchPath_ / "prefix";
  ASSERT_EQ(install(prefix).status, 0);
  struct Page {
    const char* name;
    std::vector<std::string> sections;
  } pages[] = {
      {"mme.1",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE MOUSE AND THE KEYS", "DRIVES",
        "ENVIRONMENT", "FILES", "EXIT STATUS", "EXAMPLES", "SEE ALSO"}},
      {"mmetool.1",
       {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "OPTIONS", "EXIT STATUS", "EXAMPLES",
        "SEE ALSO"}},
  };
  for (const Page& page : pages) {
    fs::path installed = prefix / "share/man/man1" / page.name;
    // -z drops the formatted output and -ww turns on all warnings, which arrive on stderr; hence
    // the check that it is empty besides the exit status.
    CommandResult lint =
        runShellCommand("LC_ALL=C.UTF-8 groff -man -ww -z " + shellWord(installed.string()));
    EXPECT_EQ(lint.status, 0) << page.name;
    EXPECT_EQ(lint.err, "") << page.name;
    // -l formats the given file instead of searching the manual path, and MANWIDTH fixes the line
    // width whatever the terminal.
    CommandResult shown =
        runShellCommand("LC_ALL=C.UTF-8 MANWIDTH=80 man -l " + shellWord(installed.string()));
    EXPECT_EQ(shown.status, 0) << page.name;
    EXPECT_EQ(shown.err, "") << page.name;
    // The newlines on both sides demand a heading alone on an unindented line, so "OPTIONS" within
    // a sentence does not count.
    for (const std::string& section : page.sections)
      EXPECT_NE(shown.out.find("\n" + section + "\n"), std::string::npos)
          << page.name << " has no section " << section << ":\n"
          << shown.out;
  }
}

}  // namespace

// The built program as a shell starts it without a terminal: its command
// line, what it prints and its exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace {

namespace fs = std::filesystem;

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* binaryDir = std::getenv("MME_BINARY_DIR");
    ASSERT_NE(binaryDir, nullptr);
    mme_ = fs::path(binaryDir) / "mme";
    ASSERT_TRUE(fs::exists(mme_)) << "no built mme at " << mme_;
  }

  // mme with `arguments` (shell words) in the scratch directory, with no
  // terminal on any of its streams.
  CommandResult run(const std::string& arguments) {
    return runShellCommand("cd " + shellWord(directory_.string()) + " && " +
                           shellWord(mme_.string()) + " " + arguments);
  }

  fs::path mme_;
  ScratchFolder scratch_{"mme-program"};
  const fs::path& directory_ = scratch_.path();
};

TEST_F(Program, HelpTellsWhatItIsTheDrivesTheEnvironmentAndTheFiles) {
  CommandResult help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: mme [NAME.KMT]\n", 0), 0u) << help.out;
  for (const char* part : {"Mouse Menu Editor", "A: to F:", "MME_DRIVE_A", "MME_DRIVE_F",
                           "NO_COLOR", "ESCDELAY", "NAME.KMU", "NAME.KMT", "--version"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part << " is missing from\n" << help.out;
  EXPECT_NE(help.out.find("1 without a mouse or when the folder of NAME.KMT\ncannot be drive C:"),
            std::string::npos)
      << "every exit status is told:\n"
      << help.out;
}

TEST_F(Program, VersionIsTheBuildsVersion) {
  CommandResult version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out, std::string("mme ") + MME_VERSION + ", the Mouse Menu Editor\n");
}

// The help and the version are the whole result: when standard output cannot
// take them (a full disk), the run fails and says so.
TEST_F(Program, HelpOrVersionThatCannotBeWrittenIsAFailure) {
  for (const char* option : {"--help", "-h", "--version"}) {
    CommandResult full = run(std::string(option) + " >/dev/full");
    EXPECT_EQ(full.status, 1) << option;
    EXPECT_EQ(full.err, "mme: cannot write to standard output: No space left on device\n")
        << option;
  }
}

TEST_F(Program, AnUnknownOptionOrASecondFileIsAUsageError) {
  CommandResult help = run("--help");
  for (const char* arguments :
       {"--bogus", "-x", "--help=yes", "-- --help extra", "A.KMT B.KMT", "--bogus --help"}) {
    CommandResult wrong = run(arguments);
    EXPECT_EQ(wrong.status, 2) << arguments;
    EXPECT_EQ(wrong.out, "") << arguments;
    EXPECT_NE(wrong.err.find(help.out), std::string::npos) << arguments << ":\n" << wrong.err;
    EXPECT_EQ(wrong.err.rfind("mme: ", 0), 0u) << "first says what was wrong: " << wrong.err;
  }
}

// Without a terminal there is no mouse: the message stays as it always was,
// the cause and its remedy follow on standard error, and the run is a
// failure, with or without a file to load.
TEST_F(Program, WithoutATerminalPrintsTheMissingDriverMessageAndFails) {
  for (const char* arguments : {"", "MENUS.KMT", "-- --help"}) {
    CommandResult noMouse = run(arguments);
    EXPECT_EQ(noMouse.out, "\n\n\aCannot find Kmouse \n\a") << arguments;
    EXPECT_EQ(noMouse.err,
              "mme: standard input or output is not a terminal: start mme in a terminal window\n")
        << arguments;
    EXPECT_EQ(noMouse.status, 1) << arguments;
  }
}

TEST_F(Program, AFolderThatIsNotThereCannotBeDriveC) {
  CommandResult missing = run("no/such/MENUS.KMT");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "mme: no/such: cannot be drive C: No such file or directory\n");
}

}  // namespace

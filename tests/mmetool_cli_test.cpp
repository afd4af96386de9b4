// mmetool end to end: the built program run on the known files, on files the
// editor saved through its file menu, and on hand-broken files; its listings
// against golden files, its exit codes and messages.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "document/compiled_file.h"
#include "editors/editor_state.h"
#include "editors/files/file_menu.h"
#include "support/broken_compiled.h"
#include "support/known_files.h"
#include "support/scenario.h"
#include "support/scratch_folder.h"
#include "support/shell_command.h"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
  int status = -1;
  std::string out, err;
};

std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

Bytes readBytes(const fs::path& path) {
  std::string text = readText(path);
  return Bytes(text.begin(), text.end());
}

void writeBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

fs::path sourceDir() {
  const char* dir = std::getenv("MME_SOURCE_DIR");
  return dir ? fs::path(dir) : fs::path();
}

constexpr uid_t kNobody = 65534;

// How a test runs mmetool beyond its arguments.
struct ToolOptions {
  std::string prefix;  // shell words before the program: variables, or a program that runs it
  // As the ordinary user nobody, in no other group, when the tests run as
  // root, so that permission bits count as for every other user.
  bool asOrdinaryUser = false;
  std::string outPath;  // where its standard output goes, when not to the capture
};

// Runs `command` through the shell with its output into `out` and `err`, as
// the user nobody when the tests run as root; the raw wait status.
int systemAsOrdinaryUser(const std::string& command, const fs::path& out, const fs::path& err) {
  pid_t child = fork();
  if (child == 0) {
    int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFile < 0 || errFile < 0 || dup2(outFile, 1) < 0 || dup2(errFile, 2) < 0) _exit(127);
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
      _exit(127);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int raw = -1;
  if (child > 0) waitpid(child, &raw, 0);
  return raw;
}

fs::path mmetoolProgram() {
  const char* binaryDir = std::getenv("MME_BINARY_DIR");
  EXPECT_NE(binaryDir, nullptr);
  return fs::path(binaryDir ? binaryDir : "") / "mmetool";
}

// Runs the built mmetool in `dir` with `arguments`.
ToolRun mmetool(const fs::path& dir, const std::vector<std::string>& arguments,
                const ToolOptions& options = {}) {
  fs::path capture = fs::temp_directory_path() / ("mmetool_capture_" + std::to_string(getpid()));
  fs::create_directories(capture);
  std::string command = "cd " + quoted(dir.string()) + " && " + options.prefix +
                        (options.prefix.empty() ? "" : " ") + quoted(mmetoolProgram().string());
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  const std::string out = options.outPath.empty() ? (capture / "out").string() : options.outPath;
  int raw =
      options.asOrdinaryUser
          ? systemAsOrdinaryUser(command, out, capture / "err")
          : std::system((command + " >" + quoted(out) + " 2>" + quoted((capture / "err").string()))
                            .c_str());
  ToolRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readText(capture / "out");
  run.err = readText(capture / "err");
  fs::remove_all(capture);
  return run;
}

struct Invocation {
  std::vector<std::string> arguments;
  int status;
  std::string outStart;  // what standard output starts with
  std::string err;       // all of standard error
};

class MmetoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeBytes(dir_ / "WORKED.KMT", fromDump(kWorkedExampleText));
    writeBytes(dir_ / "DEFAULT.KMT", Bytes(kDefaultText.begin(), kDefaultText.end()));
    writeBytes(dir_ / "WORKED.KMU", fromDump(kWorkedExampleCompiled));
    writeBytes(dir_ / "DEFAULT.KMU", fromDump(kDefaultCompiled));
  }

  ToolRun run(const std::vector<std::string>& arguments, const ToolOptions& options = {}) {
    return mmetool(dir_, arguments, options);
  }

  void expectInvocations(const std::vector<Invocation>& invocations) {
    for (const Invocation& invocation : invocations) {
      ToolRun result = run(invocation.arguments);
      std::string called = "mmetool";
      for (const std::string& argument : invocation.arguments) called += " " + argument;
      EXPECT_EQ(result.status, invocation.status) << called;
      EXPECT_EQ(result.out.substr(0, invocation.outStart.size()), invocation.outStart) << called;
      EXPECT_EQ(result.err, invocation.err) << called;
    }
  }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchFolder scratch_{"mmetool-test"};
  const fs::path& dir_ = scratch_.path();
};

// The blocks that a dump lists, as [offset, offset + size) ranges in order.
std::vector<std::pair<long, long>> listedBlocks(const std::string& dump) {
  std::vector<std::pair<long, long>> blocks;
  std::regex heading(R"(^[a-z ]+ at (\d+) \(0x[0-9A-F]{4}\), (\d+) bytes)");
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, heading)) {
      long offset = std::stol(match[1]);
      blocks.push_back({offset, offset + std::stol(match[2])});
    }
  }
  return blocks;
}

// A dump lists every block when its blocks follow each other from byte 0 to
// the end of the file without a gap.
void expectDumpCoversFile(const std::string& dump, long size) {
  long next = 0;
  for (const auto& [begin, end] : listedBlocks(dump)) {
    EXPECT_EQ(begin, next) << dump;
    next = end;
  }
  EXPECT_EQ(next, size) << dump;
}

TEST_F(MmetoolTest, CompileReproducesTheKnownFiles) {
  fs::remove(dir_ / "WORKED.KMU");
  fs::remove(dir_ / "DEFAULT.KMU");
  ToolRun worked = run({"compile", "WORKED.KMT"});
  EXPECT_EQ(worked.status, 0) << worked.err;
  EXPECT_EQ(worked.out, "WORKED.KMT: compiled to WORKED.KMU\n");
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMU"), fromDump(kWorkedExampleCompiled));
  EXPECT_EQ(run({"compile", "DEFAULT.KMT", "OTHER.KMU"}).status, 0);
  EXPECT_EQ(readBytes(dir_ / "OTHER.KMU"), fromDump(kDefaultCompiled));
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMT"), fromDump(kWorkedExampleText)) << "input untouched";
  EXPECT_EQ(files(),
            (std::vector<std::string>{"DEFAULT.KMT", "OTHER.KMU", "WORKED.KMT", "WORKED.KMU"}))
      << "no temporary files left";
  fs::copy_file(dir_ / "WORKED.KMT", dir_ / "lower.kmt");
  EXPECT_EQ(run({"compile", "lower.kmt"}).status, 0);
  EXPECT_TRUE(fs::exists(dir_ / "lower.kmu"));
}

// As the editor's save: through a link to a regular file, which keeps its
// permission bits but no set-id bit; refused for a link to anything else.
TEST_F(MmetoolTest, CompileWritesThroughALinkToARegularFileOnly) {
  fs::create_directory(dir_ / "real");
  writeBytes(dir_ / "real" / "OUT.KMU", Bytes{'o', 'l', 'd'});
  fs::permissions(dir_ / "real" / "OUT.KMU", static_cast<fs::perms>(04751));
  fs::create_symlink("real/OUT.KMU", dir_ / "LINK.KMU");
  ToolRun linked = run({"compile", "WORKED.KMT", "LINK.KMU"});
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "LINK.KMU"));
  EXPECT_EQ(readBytes(dir_ / "real" / "OUT.KMU"), fromDump(kWorkedExampleCompiled));
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir_ / "real" / "OUT.KMU").permissions()), 0751u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "real"), fs::directory_iterator()), 1)
      << "no temporary file left";
  fs::create_symlink("real", dir_ / "FOLDER.KMU");
  fs::create_symlink("missing/GONE.KMU", dir_ / "GONE.KMU");
  const std::pair<const char*, const char*> refused[] = {
      {"FOLDER.KMU", "FOLDER.KMU: cannot create a file there: Is a directory\n"},
      {"GONE.KMU", "GONE.KMU: is a link to missing/GONE.KMU, which does not exist\n"},
  };
  for (auto [name, message] : refused) {
    ToolRun result = run({"compile", "WORKED.KMT", name});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.err, message);
    EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
  }
  EXPECT_EQ(readBytes(dir_ / "real" / "OUT.KMU"), fromDump(kWorkedExampleCompiled));
}

// A file beside the output whose name only looks like a temporary is the
// user's: compile and decompile leave it, also in the folder a link leads to,
// and remove only the leftover temporaries of their own.
TEST_F(MmetoolTest, WritesRemoveNoFileButTheirOwnLeftovers) {
  fs::create_directory(dir_ / "real");
  writeBytes(dir_ / "real" / "out.kmt", Bytes{'o', 'l', 'd'});
  fs::create_symlink("real/out.kmt", dir_ / "LINK.KMT");
  const std::vector<std::string> kept = {"WORKED.KMU.backup",   "WORKED.KMU.old123",
                                         "WORKED.KMU.2024v1",   "WORKED.KMU.a1B2c3",
                                         "real/out.kmt.backup", "real/out.kmt.Zz09Aa"};
  for (const std::string& name : kept) writeBytes(dir_ / name, Bytes{'x'});
  writeBytes(dir_ / "WORKED.KMU.mme-partial.0", Bytes{'x'});
  writeBytes(dir_ / "real" / "out.kmt.mme-partial.3", Bytes{'x'});
  ToolRun compile = run({"compile", "WORKED.KMT"});
  EXPECT_EQ(compile.status, 0) << compile.err;
  ToolRun decompile = run({"decompile", "--force", "WORKED.KMU", "LINK.KMT"});
  EXPECT_EQ(decompile.status, 0) << decompile.err;
  for (const std::string& name : kept) EXPECT_EQ(readBytes(dir_ / name), Bytes{'x'}) << name;
  EXPECT_FALSE(fs::exists(dir_ / "WORKED.KMU.mme-partial.0"));
  EXPECT_FALSE(fs::exists(dir_ / "real" / "out.kmt.mme-partial.3"));
  EXPECT_EQ(run({"decompile", "WORKED.KMU", "FRESH.KMT"}).status, 0);
  EXPECT_EQ(readBytes(dir_ / "real" / "out.kmt"), readBytes(dir_ / "FRESH.KMT"));
}

// Two compiles of one name at the same time each write a whole file of their
// own and move it into place; neither takes the other's temporary for a
// leftover.
TEST_F(MmetoolTest, ConcurrentCompilesOfOneNameEachEndWithAWholeFile) {
  const std::string program = quoted(mmetoolProgram().string());
  std::string script = "cd " + quoted(dir_.string()) + " && for i in $(seq 60); do ";
  for (const char* input : {"WORKED.KMT", "DEFAULT.KMT"}) {
    script += std::string("{ ") + program + " compile " + input +
              " SAME.KMU >/dev/null 2>>errors || echo \"$i: " + input + " failed\" >>failed; } & ";
  }
  script +=
      "wait; cmp -s SAME.KMU WORKED.KMU || cmp -s SAME.KMU DEFAULT.KMU || echo \"$i: SAME.KMU is "
      "neither\" >>failed; done; cat failed errors 2>/dev/null; rm -f failed errors";
  CommandResult pairs = runShellCommand(script);
  EXPECT_EQ(pairs.status, 0) << pairs.err;
  EXPECT_EQ(pairs.out, "");
  EXPECT_EQ(files(), (std::vector<std::string>{"DEFAULT.KMT", "DEFAULT.KMU", "SAME.KMU",
                                               "WORKED.KMT", "WORKED.KMU"}))
      << "no temporary file left";
}

// The folder of the tests made the ordinary user's, with `name` a file of the
// user's that the user may only read.
void makeReadOnlyTarget(const fs::path& dir, const std::string& name) {
  writeBytes(dir / name, Bytes{'o', 'l', 'd'});
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chown((dir / name).c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(chmod((dir / name).c_str(), 0444), 0);
}

// A file the user may not write is refused as the shell's `>` refuses it, with
// nothing changed; root writes it as the shell lets root write it.
TEST_F(MmetoolTest, AFileTheUserMayNotWriteIsRefused) {
  makeReadOnlyTarget(dir_, "RO.KMU");
  makeReadOnlyTarget(dir_, "RO.KMT");
  const std::vector<std::string> before = files();
  const ToolOptions user{.asOrdinaryUser = true};
  const std::pair<std::vector<std::string>, const char*> writes[] = {
      {{"compile", "WORKED.KMT", "RO.KMU"}, "RO.KMU: cannot write: Permission denied\n"},
      {{"decompile", "--force", "WORKED.KMU", "RO.KMT"},
       "RO.KMT: cannot write: Permission denied\n"},
  };
  for (const auto& [arguments, message] : writes) {
    ToolRun refused = run(arguments, user);
    EXPECT_EQ(refused.status, 1) << message;
    EXPECT_EQ(refused.out, "") << message;
    EXPECT_EQ(refused.err, message);
  }
  EXPECT_EQ(readBytes(dir_ / "RO.KMU"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(readBytes(dir_ / "RO.KMT"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(files(), before);
  if (geteuid() != 0) return;
  ToolRun root = run({"compile", "WORKED.KMT", "RO.KMU"});
  EXPECT_EQ(root.status, 0) << root.err;
  EXPECT_EQ(readBytes(dir_ / "RO.KMU"), fromDump(kWorkedExampleCompiled));
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir_ / "RO.KMU").permissions()), 0444u);
}

// A write past the file-size limit fails as on a full disk: the old file
// stays and no temporary is left behind.  The limit is the program's alone,
// and its messages go through a pipe, which the limit does not cover.
TEST_F(MmetoolTest, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
  writeBytes(dir_ / "OLD.KMU", Bytes{'o', 'l', 'd'});
  const std::vector<std::string> before = files();
  CommandResult limited =
      runShellCommand("cd " + quoted(dir_.string()) + " && { (ulimit -f 0 && exec " +
                      quoted(mmetoolProgram().string()) +
                      " compile WORKED.KMT OLD.KMU) 2>&1; echo \"exit $?\"; } | cat");
  EXPECT_EQ(limited.out, "OLD.KMU: the file could not be written\nexit 1\n");
  EXPECT_EQ(readBytes(dir_ / "OLD.KMU"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(files(), before);
}

// In a shared folder another user's link at the output's name is not
// followed: it could lead the write to anyone's file.
TEST_F(MmetoolTest, AnotherUsersLinkInASharedFolderIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "links of other users can only be planted by root";
  fs::create_directory(dir_ / "shared");
  ASSERT_EQ(chmod((dir_ / "shared").c_str(), 01777), 0);
  writeBytes(dir_ / "victim", Bytes{'s', 'e', 'c', 'r', 'e', 't'});
  fs::create_symlink(dir_ / "victim", dir_ / "shared" / "OUT.KMU");
  ASSERT_EQ(lchown((dir_ / "shared" / "OUT.KMU").c_str(), 12345, 12345), 0);
  ToolRun refused = run({"compile", "WORKED.KMT", "shared/OUT.KMU"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "shared/OUT.KMU: cannot write: Permission denied\n");
  EXPECT_EQ(readBytes(dir_ / "victim"), (Bytes{'s', 'e', 'c', 'r', 'e', 't'}));
  EXPECT_TRUE(fs::is_symlink(dir_ / "shared" / "OUT.KMU"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shared"), fs::directory_iterator()), 1);
}

// A FIFO without a writer would hold the open for ever; every command that
// reads a file refuses anything but a regular file at once, also through a
// link.  `timeout` only turns a hang into a failure.
TEST_F(MmetoolTest, InputsThatAreNoRegularFileAreRefusedWithoutWaiting) {
  mkfifo((dir_ / "pipe").c_str(), 0644);
  const std::pair<const char*, std::function<void(const fs::path&)>> inputs[] = {
      {"a FIFO", [](const fs::path& at) { mkfifo(at.c_str(), 0644); }},
      {"a link to a FIFO",
       [](const fs::path& at) { fs::create_symlink(at.parent_path() / "pipe", at); }},
      {"a link to a device", [](const fs::path& at) { fs::create_symlink("/dev/null", at); }},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
  };
  for (const auto& [what, make] : inputs) {
    make(dir_ / "P.KMT");
    make(dir_ / "P.KMU");
    const std::vector<std::vector<std::string>> commands = {{"check", "P.KMT"},
                                                            {"check", "P.KMU"},
                                                            {"show", "P.KMT"},
                                                            {"dump", "P.KMU"},
                                                            {"compile", "P.KMT", "OUT.KMU"},
                                                            {"decompile", "P.KMU", "OUT.KMT"}};
    for (const auto& arguments : commands) {
      ToolRun refused = run(arguments, {.prefix = "timeout 10"});
      const std::string called = std::string(what) + ": " + arguments[0] + " " + arguments[1];
      EXPECT_EQ(refused.status, 1) << called;
      EXPECT_EQ(refused.out, "") << called;
      EXPECT_EQ(refused.err, arguments[1] + ": cannot read: not a regular file\n") << called;
    }
    fs::remove(dir_ / "P.KMT");
    fs::remove(dir_ / "P.KMU");
  }
  EXPECT_FALSE(fs::exists(dir_ / "OUT.KMU"));
  EXPECT_FALSE(fs::exists(dir_ / "OUT.KMT"));
}

// Once the file is in place, a folder that cannot be flushed is reported as
// what happened: replaced, but not yet safe on the disk; the exit status is 1.
TEST_F(MmetoolTest, AFolderThatCannotBeFlushedIsReportedAsReplacedButNotFlushed) {
  const ToolOptions failingDisk{.prefix = "LD_PRELOAD=" + quoted(MME_FAIL_FOLDER_FLUSH) +
                                          " ASAN_OPTIONS=verify_asan_link_order=0"};
  ToolRun compile = run({"compile", "DEFAULT.KMT", "WORKED.KMU"}, failingDisk);
  EXPECT_EQ(compile.status, 1);
  EXPECT_EQ(compile.out, "");
  EXPECT_EQ(compile.err, "WORKED.KMU: replaced, but not flushed to disk: Input/output error\n");
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMU"), fromDump(kDefaultCompiled));
  ToolRun decompile = run({"decompile", "--force", "WORKED.KMU", "OTHER.KMT"}, failingDisk);
  EXPECT_EQ(decompile.status, 1);
  EXPECT_EQ(decompile.err, "OTHER.KMT: replaced, but not flushed to disk: Input/output error\n");
  EXPECT_EQ(readBytes(dir_ / "OTHER.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_EQ(files(), (std::vector<std::string>{"DEFAULT.KMT", "DEFAULT.KMU", "OTHER.KMT",
                                               "WORKED.KMT", "WORKED.KMU"}));
}

TEST_F(MmetoolTest, KnownFilesDumpEveryBlockAndCheckSound) {
  for (const char* name : {"WORKED.KMU", "DEFAULT.KMU"}) {
    ToolRun dump = run({"dump", name});
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    expectDumpCoversFile(dump.out, static_cast<long>(fs::file_size(dir_ / name)));
  }
  EXPECT_EQ(listedBlocks(run({"dump", "WORKED.KMU"}).out).size(), 12u);
  ToolRun check = run({"check", "WORKED.KMT", "WORKED.KMU", "DEFAULT.KMT", "DEFAULT.KMU"});
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(check.out,
            "WORKED.KMT: sound\nWORKED.KMU: sound\nDEFAULT.KMT: sound\nDEFAULT.KMU: sound\n");
}

struct SavedFile {
  std::string name;  // where it comes from: "file_menu_save C:TEST.KMU"
  Bytes bytes;
};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The compiled files that the editor saved in the recorded sessions of
// tests/golden/sessions: every .KMU at the end of a session with its .KMT
// beside it, as a save leaves them.
std::vector<SavedFile> sessionSavedCompiledFiles() {
  std::vector<SavedFile> saved;
  for (const auto& entry : fs::directory_iterator(sourceDir() / "tests" / "golden" / "sessions")) {
    std::istringstream lines(readText(entry.path()));
    std::map<std::string, std::string> dumps;  // by upper-case name
    std::string line, current;
    bool atEnd = false;
    while (std::getline(lines, line)) {
      if (line == "== files at the end") {
        atEnd = true;
      } else if (atEnd && line.rfind("file ", 0) == 0) {
        current = upper(line.substr(5, line.find(' ', 5) - 5));
        dumps[current];
      } else if (atEnd && !current.empty() && line.find("  |") != std::string::npos) {
        dumps[current] += line + "\n";
      } else if (atEnd) {
        current.clear();
      }
    }
    for (const auto& [name, dump] : dumps) {
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".KMU") == 0 &&
          dumps.count(name.substr(0, name.size() - 4) + ".KMT"))
        saved.push_back({entry.path().stem().string() + " " + name, fromDump(dump)});
    }
  }
  return saved;
}

// The known files and every compiled file the recorded sessions saved:
// decompiled, then compiled again, each gives its own bytes, and check passes
// the text file.
TEST(MmetoolSavedFiles, DecompileThenCompileGivesTheSameBytesAndTheTextChecks) {
  std::vector<SavedFile> files = {{"worked example", fromDump(kWorkedExampleCompiled)},
                                  {"default document", fromDump(kDefaultCompiled)}};
  std::vector<SavedFile> sessions = sessionSavedCompiledFiles();
  ASSERT_GE(sessions.size(), 15u);
  files.insert(files.end(), sessions.begin(), sessions.end());
  ScratchFolder scratch("mmetool-saved");
  const fs::path& dir = scratch.path();
  for (const SavedFile& file : files) {
    SCOPED_TRACE(file.name);
    fs::remove_all(dir);
    fs::create_directory(dir);
    writeBytes(dir / "MENUS.KMU", file.bytes);
    ToolRun decompile = mmetool(dir, {"decompile", "MENUS.KMU"});
    EXPECT_EQ(decompile.status, 0) << decompile.err;
    EXPECT_EQ(decompile.out, "MENUS.KMU: decompiled to MENUS.KMT\n");
    ToolRun compile = mmetool(dir, {"compile", "MENUS.KMT", "AGAIN.KMU"});
    EXPECT_EQ(compile.status, 0) << compile.err;
    EXPECT_EQ(readBytes(dir / "AGAIN.KMU"), file.bytes);
    ToolRun check = mmetool(dir, {"check", "MENUS.KMT"});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "MENUS.KMT: sound\n");
  }
}

// Loads `text` in the editor through the file selector and saves it again
// through the file menu; then runs `body` on drive C:, which holds the
// editor's MENUS.KMT and MENUS.KMU.
void withEditorSave(const Bytes& text, const std::function<void(const fs::path&)>& body) {
  Scenario ed;
  ed.writeFile("MENUS.KMT", text);
  ed.clickAt(57, 1).clickAt(61, 3);  // File, Load
  ed.moveTo(66, 5).click().click();  // the one file, confirmed
  ASSERT_STREQ(editor.fileMenu.shownFileName, "C:MENUS.KMT");
  fs::remove(ed.drive() / "MENUS.KMT");
  ed.clickAt(57, 1).clickAt(61, 4).key(keys::Enter).click();  // File, Save as C:MENUS.KMT
  ASSERT_TRUE(ed.fileExists("MENUS.KMU"));
  ASSERT_TRUE(ed.fileExists("MENUS.KMT"));
  body(ed.drive());
}

TEST(MmetoolEditorFiles, CompileMatchesWhatTheEditorSavedAndChecksPass) {
  std::vector<Bytes> texts = {fromDump(kWorkedExampleText),
                              Bytes(kDefaultText.begin(), kDefaultText.end())};
  for (const auto& entry : fs::directory_iterator(sourceDir() / "fuzz" / "corpus" / "text_file"))
    texts.push_back(readBytes(entry.path()));
  ASSERT_GE(texts.size(), 7u);
  for (const Bytes& text : texts) {
    withEditorSave(text, [](const fs::path& drive) {
      ToolRun compile = mmetool(drive, {"compile", "MENUS.KMT", "TOOL.KMU"});
      EXPECT_EQ(compile.status, 0) << compile.err;
      EXPECT_EQ(readBytes(drive / "TOOL.KMU"), readBytes(drive / "MENUS.KMU"));
      ToolRun check = mmetool(drive, {"check", "MENUS.KMT", "MENUS.KMU"});
      EXPECT_EQ(check.status, 0) << check.err;
      ToolRun dump = mmetool(drive, {"dump", "MENUS.KMU"});
      EXPECT_EQ(dump.status, 0) << dump.err;
      expectDumpCoversFile(dump.out, static_cast<long>(fs::file_size(drive / "MENUS.KMU")));
      EXPECT_EQ(mmetool(drive, {"show", "MENUS.KMT"}).status, 0);
    });
  }
}

// A listing against its golden file in tests/golden/; MME_UPDATE_GOLDEN=1
// rewrites the golden files instead.
void expectGolden(const std::string& listing, const std::string& name) {
  fs::path golden = sourceDir() / "tests" / "golden" / name;
  if (std::getenv("MME_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << listing;
    return;
  }
  EXPECT_EQ(listing, readText(golden)) << golden;
}

TEST_F(MmetoolTest, ListingsMatchTheirGoldenFiles) {
  fs::copy_file(sourceDir() / "fuzz" / "corpus" / "text_file" / "markers_in_titles_and_keys.kmt",
                dir_ / "MARKERS.KMT");
  Bytes broken = fromDump(kWorkedExampleCompiled);
  broken[79] = 0x54;   // the key offset of Copy moved by one
  broken.resize(120);  // and the file cut inside the first macro
  writeBytes(dir_ / "BROKEN.KMU", broken);
  expectGolden(run({"show", "WORKED.KMT"}).out, "mmetool_show_worked.txt");
  expectGolden(run({"show", "MARKERS.KMT"}).out, "mmetool_show_markers.txt");
  expectGolden(run({"dump", "WORKED.KMU"}).out, "mmetool_dump_worked.txt");
  ToolRun dump = run({"dump", "BROKEN.KMU"});
  EXPECT_EQ(dump.status, 1);
  expectGolden(dump.out + "-- standard error\n" + dump.err, "mmetool_dump_broken.txt");
}

TEST_F(MmetoolTest, CheckReportsHandBrokenFilesWithTheirOffsets) {
  Bytes noEnd = fromDump(kDefaultCompiled);
  noEnd[21] = 'K';
  writeBytes(dir_ / "NOEND.KMU", noEnd);
  Bytes moved = fromDump(kWorkedExampleCompiled);
  moved[2] += 1;
  writeBytes(dir_ / "MOVED.KMU", moved);
  writeBytes(dir_ / "SHORT.KMU", Bytes(moved.begin(), moved.begin() + 9));
  ToolRun check = run({"check", "NOEND.KMU", "MOVED.KMU", "SHORT.KMU", "WORKED.KMU"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out, "WORKED.KMU: sound\n");
  EXPECT_EQ(check.err,
            "NOEND.KMU: byte 21: the key block at 18 has no 0xFF end before the key block at 22\n"
            "MOVED.KMU: byte 2: Mid_Btn of the header points at 123, inside the key block at "
            "122: no block starts there (the key block at 122 starts one byte before)\n"
            "SHORT.KMU: byte 0: Lt_Btn of the header points at 18, past the end of the file (9 "
            "bytes)\n"
            "SHORT.KMU: byte 2: Mid_Btn of the header points at 123, past the end of the file (9 "
            "bytes)\n"
            "SHORT.KMU: byte 6: Up_Active of the header points at 118, past the end of the file "
            "(9 bytes)\n"
            "SHORT.KMU: byte 9: the file ends at byte 9, inside the 18-byte header\n");
  Bytes worked = fromDump(kWorkedExampleText);
  writeBytes(dir_ / "CUT.KMT", Bytes(worked.begin(), worked.begin() + 0x91));
  Bytes longTitle = worked;
  const Bytes extra(22, 'x');  // "Edit" becomes 26 characters
  longTitle.insert(longTitle.begin() + 0x9D, extra.begin(), extra.end());
  writeBytes(dir_ / "LONG.KMT", longTitle);
  writeBytes(dir_ / "BAD.KMT", Bytes{' ', '5', ' ', '1', '0', ' ', ' ', '0', ' ', '0', ' '});
  ToolRun text = run({"check", "CUT.KMT", "LONG.KMT", "BAD.KMT", "WORKED.KMT"});
  EXPECT_EQ(text.status, 1);
  EXPECT_EQ(text.out, "WORKED.KMT: sound\n");
  EXPECT_EQ(text.err,
            "CUT.KMT: byte 145: the file ends inside the keys of macro 5\n"
            "LONG.KMT: byte 178: the title of menu 1 is longer than 25 characters\n"
            "BAD.KMT: byte 9: macroCount of the header is 0; it must be 1 to 32767\n");
}

// The default document with `extra` macros of 2048 extended keys, each of
// 4098 bytes in the compiled file, and the menus `menus` (`menuCount` of
// them) after them.
Bytes tooLargeText(int extra, int menuCount = 0, const std::string& menus = "") {
  std::string text = kDefaultText;
  text.replace(text.find(" 0 4 "), 5,
               " " + std::to_string(menuCount) + " " + std::to_string(4 + extra) + " ");
  for (int i = 0; i < extra; ++i)
    text += "\n\r T :Big" + std::to_string(i) + "\t 2048 \n\r S" + std::string(2048, '\xB8') + "S";
  text += menus;
  return Bytes(text.begin(), text.end());
}

// A document that no save can write is refused, naming the input file and
// the part of it that is too large; nothing is written.
TEST_F(MmetoolTest, ATooLargeDocumentIsNamedAndWritesNothing) {
  std::string twoBigOptions = "\n\r T :Big\t 7 2 30 12 ";
  for (const char* title : {"One", "Two"})
    twoBigOptions += std::string("\n\r T :") + title + "\t 2048 \n\r S" +
                     std::string(2048, '\xB8') + "S\n\r U\n\r U";
  struct TooLarge {
    const char* what;
    Bytes text;
    std::string reason;
  } cases[] = {
      // Four macros of 4 bytes and one of 4098.
      {"the macros", tooLargeText(1),
       "the macros take 4114 bytes of the compiled file, more than a save writes at once (MENU "
       "DATA TOO LARGE (>4K), CANNOT SAVE)"},
      // A menu block of 54 bytes (width 3, two options) and two options of 4103.
      {"a menu", tooLargeText(0, 1, twoBigOptions),
       "menu 1 \"Big\" with its options takes 8260 bytes of the compiled file, more than a save "
       "writes at once (MENU DATA TOO LARGE (>4K), CANNOT SAVE)"},
      // The header, four macros of 4 bytes and sixteen of 4098.
      {"the whole file", tooLargeText(16),
       "the compiled file would take 65602 bytes, more than its 16-bit offsets reach (MENU DATA "
       "TOO LARGE (>64K), CANNOT SAVE)"},
  };
  writeBytes(dir_ / "BIG.KMU", Bytes{'o', 'l', 'd'});
  for (const TooLarge& c : cases) {
    writeBytes(dir_ / "BIG.KMT", c.text);
    ToolRun compile = run({"compile", "BIG.KMT"});
    EXPECT_EQ(compile.status, 1) << c.what;
    EXPECT_EQ(compile.err, "BIG.KMT: " + c.reason + "\n") << c.what;
    EXPECT_EQ(readBytes(dir_ / "BIG.KMU"), (Bytes{'o', 'l', 'd'})) << c.what;
    EXPECT_EQ(files().size(), 6u) << "no temporary file left";
    ToolRun check = run({"check", "BIG.KMT"});
    EXPECT_EQ(check.status, 1) << c.what;
    EXPECT_EQ(check.err, "BIG.KMT: the editor cannot save it: " + c.reason + "\n") << c.what;
  }
}

TEST_F(MmetoolTest, DecompileWritesItsTextFileOnlyWhereItMay) {
  fs::remove(dir_ / "WORKED.KMT");
  ToolRun worked = run({"decompile", "WORKED.KMU"});
  EXPECT_EQ(worked.status, 0) << worked.err;
  EXPECT_EQ(worked.out, "WORKED.KMU: decompiled to WORKED.KMT\n");
  Bytes text = readBytes(dir_ / "WORKED.KMT");
  EXPECT_EQ(run({"decompile", "DEFAULT.KMU", "OTHER.KMT"}).status, 0);
  EXPECT_EQ(readBytes(dir_ / "OTHER.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  fs::copy_file(dir_ / "WORKED.KMU", dir_ / "lower.kmu");
  EXPECT_EQ(run({"decompile", "lower.kmu"}).status, 0);
  EXPECT_EQ(readBytes(dir_ / "lower.kmt"), text);

  // An existing file stays as it was without --force.
  ToolRun refused = run({"decompile", "DEFAULT.KMU", "WORKED.KMT"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "WORKED.KMT: exists; --force replaces it\n");
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMT"), text);
  fs::create_symlink("NOWHERE.KMT", dir_ / "DANGLING.KMT");
  ToolRun forced = run({"decompile", "--force", "DEFAULT.KMU", "WORKED.KMT"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMT"), Bytes(kDefaultText.begin(), kDefaultText.end()));

  // Never over its input, not even with --force or through a link.
  fs::create_symlink("WORKED.KMU", dir_ / "LINK.KMT");
  for (const char* output : {"WORKED.KMU", "LINK.KMT"}) {
    ToolRun itself = run({"decompile", "--force", "WORKED.KMU", output});
    EXPECT_EQ(itself.status, 2) << output;
    EXPECT_EQ(itself.err,
              "mmetool: the text file would replace WORKED.KMU itself\nTry 'mmetool --help'.\n");
  }
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMU"), fromDump(kWorkedExampleCompiled));
  EXPECT_EQ(files(), (std::vector<std::string>{"DANGLING.KMT", "DEFAULT.KMT", "DEFAULT.KMU",
                                               "LINK.KMT", "OTHER.KMT", "WORKED.KMT", "WORKED.KMU",
                                               "lower.kmt", "lower.kmu"}))
      << "no temporary files left";
}

Bytes keyBlock(std::size_t keys) {
  Bytes block(keys + 2, 'a');
  block.front() = 0x08;
  block.back() = 0xFF;
  return block;
}

// The default document's file with `bytes` in place of its macro blocks and
// the move slots pointing at `moves`.
void replaceMacros(Bytes& b, const Bytes& blocks, std::uint16_t moves) {
  b.resize(kCompiledHeaderSize);
  b.insert(b.end(), blocks.begin(), blocks.end());
  for (int slot = 3; slot < 7; ++slot) setWord(b, 2 * slot, moves);
}

// A menu of no title and two options of 2048 keys each, before the default
// document's macros: its part of the compiled file is 4146 bytes.
void addHugeMenu(Bytes& b) {
  Bytes menu = {0x02, 30, 12, 4, 6, 7};
  for (const char* line : {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC7\xC4\xC4\xB6", "\xBA  \xBA",
                           "\xBA  \xBA", "\xC8\xCD\xCD\xBC"})
    menu.insert(menu.end(), line, line + 4);
  const std::uint16_t options[] = {54, 2109};
  for (std::uint16_t option : options)
    menu.insert(menu.end(), {std::uint8_t(option), std::uint8_t(option >> 8)});
  menu.insert(menu.end(), {0xFF, 0xFF});
  for (std::uint16_t option : options) {
    std::uint16_t keys = option + 5;
    menu.insert(menu.end(), {0x04, std::uint8_t(keys), std::uint8_t(keys >> 8), 0xFF, 0xFF});
    Bytes block = keyBlock(2048);
    menu.insert(menu.end(), block.begin(), block.end());
  }
  b.insert(b.begin() + 18, menu.begin(), menu.end());
  for (int slot = 3; slot < 7; ++slot) setWord(b, 2 * slot, 4164 + 4 * (slot - 3));
}

// Files that the driver takes but that no save writes, or whose document the
// text file cannot hold: check passes them with notes, decompile refuses them.
const Damage kUnsavable[] = {
    {"follow action at an option's keys", kWorkedExampleCompiled,
     [](Bytes& b) { setWord(b, 91, 83); },
     "91: the follow offset of the option block at 86 points at the keys of the option block at "
     "78, not at a macro\n"},
    {"move slots at an option's keys", kWorkedExampleCompiled,
     [](Bytes& b) {
       setWord(b, 6, 114);
       setWord(b, 102, 83);
     },
     "6: Up_Active of the header points at the keys of the option block at 86, not at a macro\n"
     "102: Up_Active of the mouse state block at 95 points at the keys of the option block at "
     "78, not at a macro\n"},
    {"options out of the order of their list", kWorkedExampleCompiled,
     [](Bytes& b) {
       setWord(b, 72, 86);
       setWord(b, 74, 78);
     },
     "72: option 1 of the menu block at 18 points at 86, not at 78, where a save puts the menu's "
     "next option block\n"},
    {"an option's keys away from it", kWorkedExampleCompiled, [](Bytes& b) { setWord(b, 79, 118); },
     "79: the key offset of the option block at 78 points at 118, not at 83, where a save puts the "
     "option's key block\n"},
    {"a menu after the macros", kDefaultCompiled,
     [](Bytes& b) {
       const char menu[] =
           "\x02\x1E\x0C\x04\x04\x07\xC9\xCD\xCD\xBB\xBA  "
           "\xBA\xC7\xC4\xC4\xB6\xC8\xCD\xCD\xBC\xFF\xFF";
       b.insert(b.end(), menu, menu + sizeof menu - 1);
     },
     "34: the menu block at 34 is not where a save puts it: every menu comes before the macros, "
     "the key blocks that belong to no option\n"},
    {"a TAB in a title", kWorkedExampleCompiled, [](Bytes& b) { b[0x22] = '\t'; },
     "34: line 2 of the menu block at 18 holds a TAB, which no title can hold\n"},
    {"no macro", kDefaultCompiled, [](Bytes& b) { replaceMacros(b, {}, 0); },
     "18: the file has no macro after its menus; a document keeps at least one, the first four "
     "being reserved\n"},
    {"a sequence of 2049 keys", kDefaultCompiled,
     [](Bytes& b) { replaceMacros(b, keyBlock(2049), 18); },
     "18: the key block at 18 holds 2049 keys; a sequence holds at most 2048\n"},
    {"macros too large to save", kDefaultCompiled,
     [](Bytes& b) {
       Bytes blocks;
       for (int i = 0; i < 3; ++i) {
         Bytes block = keyBlock(1500);
         blocks.insert(blocks.end(), block.begin(), block.end());
       }
       replaceMacros(b, blocks, 18);
     },
     "18: the macros from byte 18 take 4506 bytes, more than a save writes at once (MENU DATA TOO "
     "LARGE (>4K), CANNOT SAVE)\n"},
    {"a menu too large to save", kDefaultCompiled, addHugeMenu,
     "18: the menu block at 18 with its options takes 4146 bytes, more than a save writes at once "
     "(MENU DATA TOO LARGE (>4K), CANNOT SAVE)\n"},
};

// The "offset: text" lines of a damage as mmetool prints them for `file`,
// each after `kind` ("" for a problem, "note: " for a note).
std::string damageLines(const std::string& file, const std::string& problems,
                        const std::string& kind = "") {
  std::string lines;
  std::istringstream in(problems);
  for (std::string line; std::getline(in, line);) {
    std::size_t colon = line.find(": ");
    lines += file + ": byte " + line.substr(0, colon + 2) + kind + line.substr(colon + 2) + "\n";
  }
  return lines;
}

// Every file that check refuses, and every file that no save writes: refused
// with its problems at their bytes, exit status 1, nothing written.
TEST_F(MmetoolTest, DecompileRefusesWhatNoSaveWritesAndWritesNothing) {
  std::vector<const Damage*> damages;
  for (const Damage& damage : kDamages) damages.push_back(&damage);
  for (const Damage& damage : kUnsavable) damages.push_back(&damage);
  std::vector<std::string> before = files();
  for (const Damage* damage : damages) {
    Bytes bytes = fromDump(damage->file);
    damage->change(bytes);
    writeBytes(dir_ / "BROKEN.KMU", bytes);
    ToolRun result = run({"decompile", "BROKEN.KMU"});
    EXPECT_EQ(result.status, 1) << damage->name;
    EXPECT_EQ(result.out, "") << damage->name;
    EXPECT_EQ(result.err, damageLines("BROKEN.KMU", damage->problems)) << damage->name;
    fs::remove(dir_ / "BROKEN.KMU");
    EXPECT_EQ(files(), before) << damage->name;
  }
}

// check fails a compiled file on every problem the driver would meet, and
// passes one that only no save writes, with what keeps decompile from
// rebuilding it as notes.
TEST_F(MmetoolTest, CheckFailsWhatTheDriverMeetsAndNotesWhatNoSaveWrites) {
  const std::pair<const Damage*, bool> damages[] = {{kDamages, false},
                                                    {kDamages + std::size(kDamages), false},
                                                    {kUnsavable, true},
                                                    {kUnsavable + std::size(kUnsavable), true}};
  for (int table = 0; table < 2; ++table) {
    bool sound = damages[2 * table].second;
    for (const Damage* damage = damages[2 * table].first; damage != damages[2 * table + 1].first;
         ++damage) {
      Bytes bytes = fromDump(damage->file);
      damage->change(bytes);
      writeBytes(dir_ / "BROKEN.KMU", bytes);
      ToolRun check = run({"check", "BROKEN.KMU"});
      EXPECT_EQ(check.status, sound ? 0 : 1) << damage->name;
      EXPECT_EQ(check.out, sound ? "BROKEN.KMU: sound\n" : "") << damage->name;
      EXPECT_EQ(check.err, damageLines("BROKEN.KMU", damage->problems, sound ? "note: " : ""))
          << damage->name;
    }
  }
}

// A text file that the editor loads otherwise than it is written, or whose
// document no save writes, fails check at the bytes concerned, and compile
// refuses it the same way, writing nothing: what compile writes passes check.
TEST_F(MmetoolTest, CheckAndCompileRefuseWhatALoadTakesOtherwiseThanWritten) {
  std::string macros = kDefaultText.substr(kDefaultText.find("\n\r T :Up"));
  struct Refused {
    const char* name;
    std::string text;
    std::string err;
  } files[] = {
      {"NINE.KMT", " 5 10  0 4  X00  X29  X00  X21  X22  X23  X24 " + macros,
       "NINE.KMT: byte 17: Mid_Btn of the global mouse state names macro 9; the file has 4 "
       "macros\n"},
      {"ZERO.KMT", " 0 10  0 4  X00  X00  X00  X21  X22  X23  X24 " + macros,
       "ZERO.KMT: byte 1: xSensitivity of the header is 0; it must be 1 to 32767\n"},
      {"BOTH.KMT",
       " 5 0  1 4  X00  X00  X00  X11  X22  X23  X24 " + macros +
           "\n\r T :M\t 7 1 30 12 \n\r T :O\t 0 \n\r\n\r X35 \n\r U",
       "BOTH.KMT: byte 3: ySensitivity of the header is 0; it must be 1 to 32767\n"
       "BOTH.KMT: byte 26: Up_Active of the global mouse state names menu 1; a move slot holds "
       "only macros\n"
       "BOTH.KMT: byte 159: the follow action of option 1 of menu 1 has the kind 3, not 0, 1 (a "
       "menu) or 2 (a macro)\n"},
  };
  for (const Refused& file : files) {
    writeBytes(dir_ / file.name, Bytes(file.text.begin(), file.text.end()));
    ToolRun check = run({"check", file.name});
    EXPECT_EQ(check.status, 1) << file.name;
    EXPECT_EQ(check.out, "") << file.name;
    EXPECT_EQ(check.err, file.err) << file.name;
    ToolRun compile = run({"compile", file.name, "OUT.KMU"});
    EXPECT_EQ(compile.status, 1) << file.name;
    EXPECT_EQ(compile.out, "") << file.name;
    EXPECT_EQ(compile.err, file.err) << file.name;
    EXPECT_FALSE(fs::exists(dir_ / "OUT.KMU")) << file.name;
  }
}

// The outputs that compile and decompile write when none is named are found
// as a save of the editor finds its files: an existing spelling of the DOS
// name is replaced, never shadowed by a second one.
TEST_F(MmetoolTest, DefaultOutputsTakeTheSpellingOfAnExistingFile) {
  fs::create_directory(dir_ / "sub");
  writeBytes(dir_ / "sub" / "Z.KMT", fromDump(kWorkedExampleText));
  writeBytes(dir_ / "sub" / "z.kmu", Bytes{'o', 'l', 'd'});
  ToolRun compile = run({"compile", "sub/Z.KMT"});
  EXPECT_EQ(compile.status, 0) << compile.err;
  EXPECT_EQ(compile.out, "sub/Z.KMT: compiled to sub/z.kmu\n");
  EXPECT_EQ(readBytes(dir_ / "sub" / "z.kmu"), fromDump(kWorkedExampleCompiled));
  EXPECT_FALSE(fs::exists(dir_ / "sub" / "Z.KMU"));

  writeBytes(dir_ / "UP.KMU", fromDump(kDefaultCompiled));
  writeBytes(dir_ / "up.kmt", Bytes{'o', 'l', 'd'});
  ToolRun refused = run({"decompile", "UP.KMU"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "up.kmt: exists; --force replaces it\n");
  EXPECT_EQ(readBytes(dir_ / "up.kmt"), (Bytes{'o', 'l', 'd'}));
  ToolRun forced = run({"decompile", "--force", "UP.KMU"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out, "UP.KMU: decompiled to up.kmt\n");
  EXPECT_EQ(readBytes(dir_ / "up.kmt"), Bytes(kDefaultText.begin(), kDefaultText.end()));
  EXPECT_FALSE(fs::exists(dir_ / "UP.KMT"));
}

// Nothing is written over a device, a folder or through a link to nothing,
// and the message says what stands there, with or without --force: "exists;
// --force replaces it" only where --force does.
TEST_F(MmetoolTest, ADeviceOrALinkToNothingAsTheOutputIsNamedForWhatItIs) {
  fs::create_symlink("NOWHERE.KMT", dir_ / "DANGLING.KMT");
  fs::create_symlink("missing/GONE.KMU", dir_ / "GONE.KMU");
  fs::create_directory(dir_ / "FOLDER.KMT");
  expectInvocations({
      {{"decompile", "WORKED.KMU", "FOLDER.KMT"},
       1,
       "",
       "FOLDER.KMT: cannot create a file there: Is a directory\n"},
      {{"decompile", "WORKED.KMU", "DANGLING.KMT"},
       1,
       "",
       "DANGLING.KMT: is a link to NOWHERE.KMT, which does not exist\n"},
      {{"decompile", "--force", "WORKED.KMU", "DANGLING.KMT"},
       1,
       "",
       "DANGLING.KMT: is a link to NOWHERE.KMT, which does not exist\n"},
      {{"compile", "WORKED.KMT", "GONE.KMU"},
       1,
       "",
       "GONE.KMU: is a link to missing/GONE.KMU, which does not exist\n"},
      {{"decompile", "WORKED.KMU", "/dev/null"}, 1, "", "/dev/null: is a device, not a file\n"},
      {{"decompile", "--force", "WORKED.KMU", "/dev/null"},
       1,
       "",
       "/dev/null: is a device, not a file\n"},
      {{"compile", "WORKED.KMT", "/dev/null"}, 1, "", "/dev/null: is a device, not a file\n"},
  });
  EXPECT_TRUE(fs::is_symlink(dir_ / "DANGLING.KMT"));
  EXPECT_FALSE(fs::exists(dir_ / "NOWHERE.KMT"));
}

// decompile invents macro titles; its help says every rule it follows.
TEST_F(MmetoolTest, DecompileHelpTellsEveryRuleOfTheInventedMacroTitles) {
  ToolRun help = run({"decompile", "--help"});
  EXPECT_EQ(help.status, 0);
  std::string text = std::regex_replace(help.out, std::regex("\\s+"), " ");
  for (const char* rule :
       {"\"Up\", \"Down\", \"Left\" or \"Right\"", "(\"[F2]^PGUP\")", "without blanks at its ends",
        "would pass 25 characters", "\"Macro N\" after its place", "\"Macro N (2)\""})
    EXPECT_NE(text.find(rule), std::string::npos) << rule << " is missing from\n" << help.out;
}

// A title is quoted as a run of keys is, so that one double quote is not
// three of them.
TEST_F(MmetoolTest, ShowEscapesQuotesAndBackslashesInTitles) {
  std::string text = kDefaultText;
  text.replace(text.find(":Up\t"), 5, ":\"\t");
  text.replace(text.find(":Down\t"), 7, ":a\\b\t");
  writeBytes(dir_ / "QUOTES.KMT", Bytes(text.begin(), text.end()));
  ToolRun show = run({"show", "QUOTES.KMT"});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("  1  \"\\\"\"     [UP]\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("  2  \"a\\\\b\"   [DN]\n"), std::string::npos) << show.out;
  EXPECT_NE(show.out.find("Up_Active  MACRO      \"\\\"\"\n"), std::string::npos) << show.out;
}

TEST_F(MmetoolTest, HelpVersionAndUsageErrors) {
  const std::string tryHelp = "Try 'mmetool --help'.\n";
  const Invocation invocations[] = {
      {{"--help"}, 0, "Usage: mmetool COMMAND [ARGUMENT]...\n", ""},
      {{"--version"}, 0, "mmetool 1.0", ""},
      {{"dump", "--help"}, 0, "Usage: mmetool dump NAME.KMU\n", ""},
      {{"--help", "check"}, 0, "Usage: mmetool check FILE...\n", ""},
      {{"compile", "-h"}, 0, "Usage: mmetool compile NAME.KMT [OUT.KMU]\n", ""},
      {{"decompile", "--help"}, 0, "Usage: mmetool decompile [--force] NAME.KMU [OUT.KMT]\n", ""},
      {{"decompile"}, 2, "", "mmetool: decompile needs a file name\n" + tryHelp},
      {{"compile", "--force", "WORKED.KMT"},
       2,
       "",
       "mmetool: unknown option --force for compile\n" + tryHelp},
      {{"decompile", "MISSING.KMU"},
       1,
       "",
       "MISSING.KMU: cannot read: No such file or directory\n"},
      {{}, 2, "", "mmetool: no command given\n" + tryHelp},
      {{"list", "WORKED.KMT"}, 2, "", "mmetool: unknown command list\n" + tryHelp},
      {{"show"}, 2, "", "mmetool: show needs a file name\n" + tryHelp},
      {{"dump", "A.KMU", "B.KMU"}, 2, "", "mmetool: too many arguments for dump\n" + tryHelp},
      {{"show", "--all", "WORKED.KMT"},
       2,
       "",
       "mmetool: unknown option --all for show\n" + tryHelp},
      {{"check", "WORKED.TXT"},
       2,
       "",
       "mmetool: check takes .KMT and .KMU files, not WORKED.TXT\n" + tryHelp},
      {{"compile", "WORKED.KMT", "WORKED.KMT"},
       2,
       "",
       "mmetool: the compiled file would replace WORKED.KMT itself\n" + tryHelp},
      {{"show", "MISSING.KMT"}, 1, "", "MISSING.KMT: cannot read: No such file or directory\n"},
      {{"show", "WORKED.KMU"},
       1,
       "",
       "WORKED.KMU: byte 0: xSensitivity of the header is not a number\n"},
      {{"dump", "MISSING.KMU"}, 1, "", "MISSING.KMU: cannot read: No such file or directory\n"},
  };
  expectInvocations(std::vector<Invocation>(std::begin(invocations), std::end(invocations)));
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMT"), fromDump(kWorkedExampleText));
}

// What a command prints is its result: when standard output cannot take it
// (a full disk), the command fails and says so, whatever it did before.
TEST_F(MmetoolTest, OutputThatCannotBeWrittenIsAFailure) {
  const std::vector<std::string> invocations[] = {
      {"show", "WORKED.KMT"},
      {"dump", "WORKED.KMU"},
      {"check", "WORKED.KMT", "WORKED.KMU"},
      {"--help"},
      {"--version"},
      {"dump", "--help"},
      {"--help", "check"},
      {"compile", "WORKED.KMT", "NEW.KMU"},
  };
  for (const std::vector<std::string>& arguments : invocations) {
    std::string called = "mmetool";
    for (const std::string& argument : arguments) called += " " + argument;
    ToolRun result = run(arguments, {.outPath = "/dev/full"});
    EXPECT_EQ(result.status, 1) << called;
    EXPECT_EQ(result.err, "mmetool: cannot write to standard output: No space left on device\n")
        << called;
  }
  EXPECT_EQ(readBytes(dir_ / "NEW.KMU"), fromDump(kWorkedExampleCompiled))
      << "the file was compiled before its message failed";
}

}  // namespace

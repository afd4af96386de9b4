// mmetool end to end: the built program run on the known files, on files the
// editor saved through its file menu, and on hand-broken files; its listings
// against golden files, its exit codes and messages.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "files/file_menu.h"
#include "files_known_files.h"
#include "support/scenario.h"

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

// Runs the built mmetool in `dir` with `arguments`.
ToolRun mmetool(const fs::path& dir, const std::vector<std::string>& arguments) {
  const char* binaryDir = std::getenv("MME_BINARY_DIR");
  EXPECT_NE(binaryDir, nullptr);
  fs::path capture = fs::temp_directory_path() / ("mmetool_capture_" + std::to_string(getpid()));
  fs::create_directories(capture);
  std::string command = "cd " + quoted(dir.string()) + " && " +
                        quoted((fs::path(binaryDir ? binaryDir : "") / "mmetool").string());
  for (const std::string& argument : arguments) command += " " + quoted(argument);
  command += " >" + quoted((capture / "out").string()) + " 2>" + quoted((capture / "err").string());
  ToolRun run;
  int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = readText(capture / "out");
  run.err = readText(capture / "err");
  fs::remove_all(capture);
  return run;
}

class MmetoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mmetool_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    writeBytes(dir_ / "WORKED.KMT", fromDump(kWorkedExampleText));
    writeBytes(dir_ / "DEFAULT.KMT", Bytes(kDefaultText.begin(), kDefaultText.end()));
    writeBytes(dir_ / "WORKED.KMU", fromDump(kWorkedExampleCompiled));
    writeBytes(dir_ / "DEFAULT.KMU", fromDump(kDefaultCompiled));
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun run(const std::vector<std::string>& arguments) { return mmetool(dir_, arguments); }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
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
      {"GONE.KMU", "GONE.KMU: cannot create a file there: No such file or directory\n"},
  };
  for (auto [name, message] : refused) {
    ToolRun result = run({"compile", "WORKED.KMT", name});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.err, message);
    EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
  }
  EXPECT_EQ(readBytes(dir_ / "real" / "OUT.KMU"), fromDump(kWorkedExampleCompiled));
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
  longTitle.insert(longTitle.begin() + 0x9D, 22, 'x');  // "Edit" becomes 26 characters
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

// A macro of 2048 extended keys takes 4098 bytes: more than one part of the
// compiled file may hold.
Bytes tooLargeText() {
  std::string text = kDefaultText;
  std::size_t count = text.find(" 0 4 ");
  text.replace(count, 5, " 0 5 ");
  text += "\n\r T :Big\t 2048 \n\r S" + std::string(2048, '\xB8') + "S";
  return Bytes(text.begin(), text.end());
}

TEST_F(MmetoolTest, ATooLargeDocumentWritesNothing) {
  writeBytes(dir_ / "BIG.KMT", tooLargeText());
  writeBytes(dir_ / "BIG.KMU", Bytes{'o', 'l', 'd'});
  ToolRun compile = run({"compile", "BIG.KMT"});
  EXPECT_EQ(compile.status, 1);
  EXPECT_EQ(compile.err, "BIG.KMU: MENU DATA TOO LARGE (>4K), CANNOT SAVE\n");
  EXPECT_EQ(readBytes(dir_ / "BIG.KMU"), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(files().size(), 6u) << "no temporary file left";
  ToolRun check = run({"check", "BIG.KMT"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err,
            "BIG.KMT: the editor cannot save it: MENU DATA TOO LARGE (>4K), CANNOT SAVE\n");
}

struct Invocation {
  std::vector<std::string> arguments;
  int status;
  std::string outStart;  // what standard output starts with
  std::string err;       // all of standard error
};

TEST_F(MmetoolTest, HelpVersionAndUsageErrors) {
  const std::string tryHelp = "Try 'mmetool --help'.\n";
  const Invocation invocations[] = {
      {{"--help"}, 0, "Usage: mmetool COMMAND [ARGUMENT]...\n", ""},
      {{"--version"}, 0, "mmetool 1.0", ""},
      {{"dump", "--help"}, 0, "Usage: mmetool dump NAME.KMU\n", ""},
      {{"--help", "check"}, 0, "Usage: mmetool check FILE...\n", ""},
      {{"compile", "-h"}, 0, "Usage: mmetool compile NAME.KMT [OUT.KMU]\n", ""},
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
  for (const Invocation& invocation : invocations) {
    ToolRun result = run(invocation.arguments);
    std::string called = "mmetool";
    for (const std::string& argument : invocation.arguments) called += " " + argument;
    EXPECT_EQ(result.status, invocation.status) << called;
    EXPECT_EQ(result.out.substr(0, invocation.outStart.size()), invocation.outStart) << called;
    EXPECT_EQ(result.err, invocation.err) << called;
  }
  EXPECT_EQ(readBytes(dir_ / "WORKED.KMT"), fromDump(kWorkedExampleText));
}

}  // namespace

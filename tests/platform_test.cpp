// The machine the editor stands on: mouse driver, drives and files.
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

// This test program has its own opendir, which passes every call on to the
// system and, while recording, logs the folders read entry by entry.
struct FolderReads {
  // Off by default, so folders opened by the other tests leave no entries in the log.
  bool recording = false;
  std::vector<std::string> folders;
};
FolderReads folderReads;

}  // namespace

// C linkage gives this function the same symbol as the system's opendir, so calls made by the code
// under test land here. The name is logged before the open, so a failed attempt counts as well.
extern "C" DIR* opendir(const char* name) {
  if (folderReads.recording) folderReads.folders.emplace_back(name);
  // Calling opendir here would recurse into this function, hence open plus fdopendir. O_DIRECTORY
  // makes anything but a folder fail at once.
  int descriptor = open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  DIR* dir = fdopendir(descriptor);
  if (!dir) {
    // close may overwrite errno, and the caller needs the reason fdopendir failed. When it
    // succeeds, the stream owns the descriptor and closedir releases it.
    int error = errno;
    close(descriptor);
    errno = error;
  }
  return dir;
}

namespace {

using platform::Registers;

// Runs one mouse driver function, chosen by ax. int33 changes the registers in place, so the
// returned copy holds the answers.
Registers call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
  Registers regs{ax, bx, cx, dx};
  platform::int33(regs);
  return regs;
}

class MouseDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setBackend(nullptr);
    platform::machine.mouse.installed = true;
    platform::resetMachine();
    // Function 0 resets the driver and answers 0xFFFF when one is there. A failure here keeps the
    // test body from running.
    ASSERT_EQ(call(0).ax, 0xFFFF);
  }
};

TEST_F(MouseDriver, HiddenAfterResetAndHidesNest) {
  call(10, 0, 0x77FF, 0x7700);
  EXPECT_FALSE(platform::pointerVisible());
  call(1);
  EXPECT_TRUE(platform::pointerVisible());
  // Hides add up as in a counter that stands at -1 after the reset: the first show gave 0, two
  // hides give -2, one show gives -1 and is still hidden, the next gives 0 and is visible.
  call(2);
  call(2);
  call(1);
  EXPECT_FALSE(platform::pointerVisible());
  call(1);
  EXPECT_TRUE(platform::pointerVisible());
}

TEST_F(MouseDriver, PointerMasksComplementTheColours) {
  // The high byte of each mask works on the colours, the low byte on the character: and with
  // 0x77FF, then xor with 0x7700, leaves the character alone.
  call(10, 0, 0x77FF, 0x7700);
  call(1);
  // The driver counts eight units to a text cell, so this is column 3, row 2. The cells array is
  // indexed row first, displayedCell takes the column first.
  call(4, 0, 3 * 8, 2 * 8);
  platform::machine.video.cells[2][3] = {'A', 0x9E};
  platform::Cell shown = platform::displayedCell(3, 2);
  EXPECT_EQ(shown.ch, 'A');
  // 0x9E & 0x77 is 0x16, and 0x16 ^ 0x77 is 0x61.
  EXPECT_EQ(shown.attr, (0x9E & 0x77) ^ 0x77);
  EXPECT_EQ(platform::displayedCell(4, 2).attr, 0x07);
}

TEST_F(MouseDriver, RangesClampThePositionAndMovesCountMickeys) {
  // The added 7 takes in the whole last cell: columns run from 80 to 167, and 167 / 8 is 20.
  call(7, 0, 10 * 8, 20 * 8 + 7);
  call(8, 0, 5 * 8, 6 * 8 + 7);
  // No move has been fed yet, so setting the ranges alone must already pull the position inside
  // them.
  Registers where = call(3);
  EXPECT_EQ(where.cx / 8, 20);
  EXPECT_EQ(where.dx / 8, 6);
  platform::feedMouseMove(0, 0);
  platform::feedMouseMove(3, 2);
  where = call(3);
  EXPECT_EQ(where.cx, 10 * 8);
  EXPECT_EQ(where.dx, 5 * 8);
  // Motion is counted before clamping: the step from cell (0, 0) to (3, 2) gives 3 * 8 and 2 * 8,
  // though the position stayed at the lower limits. Reading the counts clears them.
  Registers motion = call(11);
  EXPECT_EQ(static_cast<std::int16_t>(motion.cx), 24);
  EXPECT_EQ(static_cast<std::int16_t>(motion.dx), 16);
  EXPECT_EQ(call(11).cx, 0);
}

TEST_F(MouseDriver, OneButtonChangePerPoll) {
  platform::feedButton(platform::Button::Left, true);
  platform::feedButton(platform::Button::Left, false);
  platform::feedButton(platform::Button::Right, true);
  // All three changes were fed before the first poll. Each poll takes one, so a quick press and
  // release is not lost; bit 0 is the left button, bit 1 the right.
  EXPECT_EQ(call(3).bx, 1);
  EXPECT_EQ(call(3).bx, 0);
  EXPECT_EQ(call(3).bx, 2);
}

TEST(Console, ExtendedKeysAreZeroThenTheScanCode) {
  platform::setBackend(nullptr);
  platform::resetMachine();
  platform::feedKey('A');
  // A negative key stands for an extended one: -59 is read as 0, then 59. An empty queue reads as
  // -1.
  platform::feedKey(-59);
  EXPECT_EQ(platform::dosDirectInput(), 65);
  EXPECT_EQ(platform::dosDirectInput(), 0);
  EXPECT_EQ(platform::dosDirectInput(), 59);
  EXPECT_EQ(platform::dosDirectInput(), -1);
  platform::feedKey('x');
  platform::dosFlushTypeahead();
  EXPECT_EQ(platform::dosDirectInput(), -1);
}

// A full type-ahead takes no more keys: an extended key that no longer fits
// whole is dropped whole, and the burst that lost keys is told once.
TEST(Console, TheTypeAheadKeepsWhatFitsAndDropsTheRest) {
  platform::setBackend(nullptr);
  platform::resetMachine();
  using platform::KeyArrival;
  // Stops one byte short of full, so that a plain key still fits but an extended one does not.
  for (std::size_t i = 0; i + 1 < platform::kTypeAheadBytes; ++i)
    platform::feedKey('a', KeyArrival::WithPrevious);
  EXPECT_EQ(platform::takeDroppedBurst(), 0u);
  platform::feedKey(-59, KeyArrival::WithPrevious);  // two bytes, one left
  // Takes the last byte, which shows that the extended key before it left no half behind. The next
  // key is lost in the same burst, so both losses are told as one.
  platform::feedKey('b', KeyArrival::WithPrevious);
  platform::feedKey('c', KeyArrival::WithPrevious);
  EXPECT_EQ(platform::takeDroppedBurst(), 1u);
  EXPECT_EQ(platform::takeDroppedBurst(), 0u) << "told once";
  platform::feedKey('d');  // a burst of its own, also dropped
  EXPECT_EQ(platform::takeDroppedBurst(), 2u);
  std::size_t count = 0;
  int last = -1;
  // Drains the queue. The last byte must be 'b', as the keys fed after it found no room.
  for (int byte; (byte = platform::dosDirectInput()) >= 0; ++count) last = byte;
  EXPECT_EQ(count, platform::kTypeAheadBytes);
  EXPECT_EQ(last, 'b');
  platform::feedKey('e');
  EXPECT_EQ(platform::dosDirectInput(), 'e') << "room again once read";
  EXPECT_EQ(platform::takeDroppedBurst(), 0u);
}

TEST(DosNames, ValidNames) {
  // A base of eight characters and an extension of three are the longest allowed; small letters
  // pass too.
  for (const char* name : {"A", "TEST.KMT", "ABCDEFGH.KMU", "a-b_c.x", "NAME"})
    EXPECT_TRUE(platform::isValidDosName(name)) << name;
  // A nine-letter base fails by its length alone in "ABCDEFGHI" and "ABCDEFGHI.KM".
  for (const char* name : {"", "ABCDEFGHI.KMT", "ABCDEFGHI", "ABCDEFGHI.KM", "A.KMTX", "A.", ".KMT",
                           "../X.KMT", "A/B", "A\\B", "A B.KMT", "A*.KMT", "A.B.C", ".."})
    EXPECT_FALSE(platform::isValidDosName(name)) << name;
}

TEST(Drives, SearchOpenAndSelect) {
  Scenario ed(ScenarioOptions{.extraDrives = "A"});
  ed.writeFile("first.kmt", "1");
  ed.writeFile("SECOND.KMT", "22");
  ed.writeFile("other.txt", "3");
  ed.writeFile("toolongname.kmt", "4");
  std::filesystem::create_directory(ed.drive() / "DIR.KMT");

  platform::FindData dta;
  std::vector<std::string> found;
  // Of the five entries, other.txt misses the pattern, toolongname.kmt is no DOS name and DIR.KMT
  // is a folder. The names come back in capitals, whatever their spelling on the host.
  for (int r = platform::dosFindFirst("*.KMT", dta); r == 0; r = platform::dosFindNext(dta))
    found.push_back(dta.name);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"FIRST.KMT", "SECOND.KMT"}));

  std::FILE* existing = platform::dosOpen("FIRST.KMT", "rb");
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(std::fgetc(existing), '1');
  std::fclose(existing);
  // A name that tries to leave the drive's folder is refused even for writing, and nothing may be
  // created outside.
  EXPECT_EQ(platform::dosOpen("../escape.kmt", "wb"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(ed.drive().parent_path() / "escape.kmt"));

  // Drives count from 0 for A:, so 2 is C:. A failed selection leaves the current drive as it was.
  EXPECT_EQ(platform::dosSelectDrive(3), -1) << "D: has no directory";
  EXPECT_EQ(platform::dosGetDrive(), 2);
  EXPECT_EQ(platform::dosSelectDrive(0), 0);
  EXPECT_EQ(platform::dosGetDrive(), 0);
  // The search follows the selected drive, and A: holds no files.
  EXPECT_NE(platform::dosFindFirst("*.KMT", dta), 0);
  std::filesystem::remove_all(ed.drive('A'));
  EXPECT_EQ(platform::dosSelectDrive(2), 0);
  EXPECT_EQ(platform::dosSelectDrive(0), -1) << "a drive whose directory is gone";
}

// Find-first lists the folder once; find-next hands out that list, whatever
// happens in the folder meanwhile.
TEST(Drives, FindNextWalksTheListTakenByFindFirst) {
  Scenario ed;
  ed.writeFile("A.KMT", "1");
  ed.writeFile("B.KMT", "22");
  platform::FindData dta;
  ASSERT_EQ(platform::dosFindFirst("*.KMT", dta), 0);
  EXPECT_STREQ(dta.name, "A.KMT");
  // B.KMT goes and C.KMT comes after the list was taken, so B.KMT is still handed out and C.KMT is
  // not.
  std::filesystem::remove(ed.drive() / "B.KMT");
  ed.writeFile("C.KMT", "333");
  ASSERT_EQ(platform::dosFindNext(dta), 0);
  EXPECT_STREQ(dta.name, "B.KMT");
  EXPECT_EQ(platform::dosFindNext(dta), -1);
}

// Where a case-sensitive file system holds several spellings of one DOS
// name, opening it takes the spelling in capitals if there is a regular file
// of that name, else the first regular file in byte order; with none, the
// name as given.
TEST(Drives, OneSpellingOfADosNameIsOpened) {
  enum Kind { File, Folder, DanglingLink, LinkToFile };
  struct Entry {
    const char* name;
    Kind kind;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    const char* asked;
    const char* opened;  // the host name, or nullptr when none is there to read
  };
  // In byte order capitals come before small letters, so "Ab.KMT" precedes "aB.kmt", and the name
  // all in capitals precedes its other spellings.
  const Case cases[] = {
      {"the only spelling", {{"ab.kmt", File}}, "AB.KMT", "ab.kmt"},
      {"capitals before the spelling asked for",
       {{"ab.kmt", File}, {"AB.KMT", File}},
       "ab.kmt",
       "AB.KMT"},
      {"capitals before a spelling first in byte order",
       {{"AB.KMT", File}, {"Ab.kmt", File}, {"aB.KMT", File}},
       "aB.KMT",
       "AB.KMT"},
      {"else the first in byte order", {{"aB.KMT", File}, {"Ab.kmt", File}}, "AB.KMT", "Ab.kmt"},
      {"the first in byte order before the spelling asked for",
       {{"ab.kmt", File}, {"aB.kmt", File}, {"Ab.KMT", File}},
       "ab.kmt",
       "Ab.KMT"},
      {"no letters to spell otherwise", {{"12.345", File}}, "12.345", "12.345"},
      {"a folder in capitals is no file",
       {{"AB.KMT", Folder}, {"ab.kmt", File}},
       "AB.KMT",
       "ab.kmt"},
      {"a dangling link in capitals is no file",
       {{"AB.KMT", DanglingLink}, {"aB.kmt", File}},
       "ab.kmt",
       "aB.kmt"},
      {"a link in capitals to a file",
       {{"AB.KMT", LinkToFile}, {"ab.kmt", File}},
       "ab.kmt",
       "AB.KMT"},
      {"a link first in byte order",
       {{"aB.kmt", File}, {"Ab.kmt", LinkToFile}},
       "AB.KMT",
       "Ab.kmt"},
      {"a longer name is another name",
       {{"AB.KMTX", File}, {"XAB.KMT", File}, {"AB.KM", File}},
       "AB.KMT",
       nullptr},
      {"no file: the name as given", {{"ab.kmt", Folder}}, "Ab.Kmt", nullptr},
      {"an empty folder: the name as given", {}, "AB.KMT", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario ed;
    std::filesystem::path folder = ed.drive();
    for (const Entry& entry : c.entries) {
      switch (entry.kind) {
        case File:
          // Each file holds its own name, so the text read back tells which spelling was opened.
          ed.writeFile(entry.name, entry.name);
          break;
        case Folder:
          std::filesystem::create_directory(folder / entry.name);
          break;
        case DanglingLink:
          std::filesystem::create_symlink(folder / "missing", folder / entry.name);
          break;
        case LinkToFile:
          // The link's target lies outside the drive's folder, where it cannot count as one more
          // entry of it.
          std::filesystem::create_directory(folder.parent_path() / "elsewhere");
          std::ofstream(folder.parent_path() / "elsewhere" / "linked") << entry.name;
          std::filesystem::create_symlink(folder.parent_path() / "elsewhere" / "linked",
                                          folder / entry.name);
          break;
      }
    }
    std::string expected = (folder / (c.opened ? c.opened : c.asked)).string();
    // hostPath and dosOpen must settle on the same spelling, so each case checks both.
    EXPECT_EQ(platform::hostPath(c.asked), expected);
    std::FILE* file = platform::dosOpen(c.asked, "rb");
    if (!c.opened) {
      EXPECT_EQ(file, nullptr);
      if (file) std::fclose(file);
      continue;
    }
    ASSERT_NE(file, nullptr);
    // Zero-filled and read one byte short, so the text is terminated for the comparison.
    char read[16] = {};
    EXPECT_GT(std::fread(read, 1, sizeof read - 1, file), 0u);
    std::fclose(file);
    EXPECT_STREQ(read, c.opened) << "the file spelt so was opened";
  }
}

// Opening a name never lists the whole folder when the spelling in capitals
// is there, however many files the folder holds; otherwise it reads the
// folder once.
TEST(Drives, ANameInCapitalsIsOpenedWithoutReadingTheFolder) {
  Scenario ed;
  ed.writeFile("MENUS.KMT", "1");
  ed.writeFile("menus.kmu", "2");
  ed.writeFile("OTHER.KMT", "3");
  // Recording starts after the files are set up, so only the lookups below are logged.
  folderReads = FolderReads{.recording = true};
  std::FILE* file = platform::dosOpen("menus.kmt", "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(platform::hostPath("MENUS.KMT"), (ed.drive() / "MENUS.KMT").string());
  EXPECT_EQ(folderReads.folders, std::vector<std::string>{});
  EXPECT_EQ(platform::hostPath("MENUS.KMU"), (ed.drive() / "menus.kmu").string());
  EXPECT_EQ(platform::hostPath("NEW.KMT"), (ed.drive() / "NEW.KMT").string());
  // One read for MENUS.KMU, which is there only in small letters, and one for NEW.KMT, which is
  // not there at all.
  EXPECT_EQ(folderReads.folders,
            (std::vector<std::string>{ed.drive().string(), ed.drive().string()}));
  // Stops the recording and empties the log for whatever test runs next.
  folderReads = FolderReads{};
}

}  // namespace

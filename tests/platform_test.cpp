// The machine the editor stands on: mouse driver, drives and files.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/scenario.h"

namespace {

using platform::Registers;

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
    ASSERT_EQ(call(0).ax, 0xFFFF);
  }
};

TEST_F(MouseDriver, HiddenAfterResetAndHidesNest) {
  call(10, 0, 0x77FF, 0x7700);
  EXPECT_FALSE(platform::pointerVisible());
  call(1);
  EXPECT_TRUE(platform::pointerVisible());
  call(2);
  call(2);
  call(1);
  EXPECT_FALSE(platform::pointerVisible());
  call(1);
  EXPECT_TRUE(platform::pointerVisible());
}

TEST_F(MouseDriver, PointerMasksComplementTheColours) {
  call(10, 0, 0x77FF, 0x7700);
  call(1);
  call(4, 0, 3 * 8, 2 * 8);
  platform::machine.video.cells[2][3] = {'A', 0x9E};
  platform::Cell shown = platform::displayedCell(3, 2);
  EXPECT_EQ(shown.ch, 'A');
  EXPECT_EQ(shown.attr, (0x9E & 0x77) ^ 0x77);
  EXPECT_EQ(platform::displayedCell(4, 2).attr, 0x07);
}

TEST_F(MouseDriver, RangesClampThePositionAndMovesCountMickeys) {
  call(7, 0, 10 * 8, 20 * 8 + 7);
  call(8, 0, 5 * 8, 6 * 8 + 7);
  Registers where = call(3);
  EXPECT_EQ(where.cx / 8, 20);
  EXPECT_EQ(where.dx / 8, 6);
  platform::feedMouseMove(0, 0);
  platform::feedMouseMove(3, 2);
  where = call(3);
  EXPECT_EQ(where.cx, 10 * 8);
  EXPECT_EQ(where.dx, 5 * 8);
  Registers motion = call(11);
  EXPECT_EQ(static_cast<std::int16_t>(motion.cx), 24);
  EXPECT_EQ(static_cast<std::int16_t>(motion.dx), 16);
  EXPECT_EQ(call(11).cx, 0);
}

TEST_F(MouseDriver, OneButtonChangePerPoll) {
  platform::feedButton(platform::Button::Left, true);
  platform::feedButton(platform::Button::Left, false);
  platform::feedButton(platform::Button::Right, true);
  EXPECT_EQ(call(3).bx, 1);
  EXPECT_EQ(call(3).bx, 0);
  EXPECT_EQ(call(3).bx, 2);
}

TEST(Console, ExtendedKeysAreZeroThenTheScanCode) {
  platform::setBackend(nullptr);
  platform::resetMachine();
  platform::feedKey('A');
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
  for (std::size_t i = 0; i + 1 < platform::kTypeAheadBytes; ++i)
    platform::feedKey('a', KeyArrival::WithPrevious);
  EXPECT_EQ(platform::takeDroppedBurst(), 0u);
  platform::feedKey(-59, KeyArrival::WithPrevious);  // two bytes, one left
  platform::feedKey('b', KeyArrival::WithPrevious);
  platform::feedKey('c', KeyArrival::WithPrevious);
  EXPECT_EQ(platform::takeDroppedBurst(), 1u);
  EXPECT_EQ(platform::takeDroppedBurst(), 0u) << "told once";
  platform::feedKey('d');  // a burst of its own, also dropped
  EXPECT_EQ(platform::takeDroppedBurst(), 2u);
  std::size_t count = 0;
  int last = -1;
  for (int byte; (byte = platform::dosDirectInput()) >= 0; ++count) last = byte;
  EXPECT_EQ(count, platform::kTypeAheadBytes);
  EXPECT_EQ(last, 'b');
  platform::feedKey('e');
  EXPECT_EQ(platform::dosDirectInput(), 'e') << "room again once read";
  EXPECT_EQ(platform::takeDroppedBurst(), 0u);
}

TEST(DosNames, ValidNames) {
  for (const char* name : {"A", "TEST.KMT", "ABCDEFGH.KMU", "a-b_c.x", "NAME"})
    EXPECT_TRUE(platform::isValidDosName(name)) << name;
  for (const char* name : {"", "ABCDEFGHI.KMT", "A.KMTX", "A.", ".KMT", "../X.KMT", "A/B", "A\\B",
                           "A B.KMT", "A*.KMT", "A.B.C", ".."})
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
  for (int r = platform::dosFindFirst("*.KMT", dta); r == 0; r = platform::dosFindNext(dta))
    found.push_back(dta.name);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"FIRST.KMT", "SECOND.KMT"}));

  std::FILE* existing = platform::dosOpen("FIRST.KMT", "rb");
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(std::fgetc(existing), '1');
  std::fclose(existing);
  EXPECT_EQ(platform::dosOpen("../escape.kmt", "wb"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(ed.drive().parent_path() / "escape.kmt"));

  EXPECT_EQ(platform::dosSelectDrive(3), -1) << "D: has no directory";
  EXPECT_EQ(platform::dosGetDrive(), 2);
  EXPECT_EQ(platform::dosSelectDrive(0), 0);
  EXPECT_EQ(platform::dosGetDrive(), 0);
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
  std::filesystem::remove(ed.drive() / "B.KMT");
  ed.writeFile("C.KMT", "333");
  ASSERT_EQ(platform::dosFindNext(dta), 0);
  EXPECT_STREQ(dta.name, "B.KMT");
  EXPECT_EQ(platform::dosFindNext(dta), -1);
}

}  // namespace

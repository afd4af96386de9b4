// The layout engine of the Define Macro window on its own: images, wrapping,
// the end position, the text cursor and the key under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "editors/macros/key_layout.h"
#include "platform/scripted/scripted_backend.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

constexpr KeyCode kF1 = -59, kHome = -71, kPgUp = -73, kEnd = -79, kShiftTab = -15, kShiftF10 = -93;

class KeyLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::resetMachine();
    platform::setBackend(&backend_);
    ui.screen.video = platform::videoMemory(3);
    selectPalette(false);
    // A marker in every cell shows which cells the layout wrote.
    for (auto& row : platform::machine.video.cells)
      for (auto& cell : row) cell = platform::Cell{'#', 0x07};
    resetKeyLayout();
  }
  void TearDown() override { platform::setBackend(nullptr); }

  // Lays out `keys` as the editor does on opening: cursor after the last key.
  void layOut(std::vector<KeyCode> keys) {
    keys_ = std::move(keys);
    resetKeyLayout();
    editor.keyLayout.cursorIndex = static_cast<std::int16_t>(keys_.size());
    layoutKeys(keys_, LayoutStart::Full, 0, LayoutPass::Draw);
  }

  const KeySequence& keys() const { return keys_; }
  static std::string text(int column, int row, int length) {
    std::string s;
    for (int i = 0; i < length; ++i)
      s += static_cast<char>(platform::machine.video.cells[row][column + i].ch);
    return s;
  }
  static int attr(int column, int row) { return platform::machine.video.cells[row][column].attr; }
  static int cursorColumn() { return platform::machine.video.cursorColumn; }
  static int cursorRow() { return platform::machine.video.cursorRow; }

  platform::ScriptedBackend backend_;
  KeySequence keys_;
};

std::vector<KeyCode> letters(int count, KeyCode letter = 'a') {
  return std::vector<KeyCode>(static_cast<std::size_t>(count), letter);
}

TEST_F(KeyLayoutTest, ImagesFlowFromColumnThreeWithTheirAttributes) {
  layOut({1, 'x', kF1});
  EXPECT_EQ(text(3, 5, 7), "^Ax[F1]");
  EXPECT_EQ(attr(3, 5), 0x1C);
  EXPECT_EQ(attr(4, 5), 0x1C);
  EXPECT_EQ(attr(5, 5), 0x1F);
  EXPECT_EQ(attr(9, 5), 0x1C);
  EXPECT_EQ(editor.keyLayout.endColumn, 10);
  EXPECT_EQ(editor.keyLayout.endRow, 5);
  EXPECT_EQ(cursorColumn(), 10);
  EXPECT_EQ(cursorRow(), 5);
  // The rest of the row and the next row are blank in the title attribute.
  EXPECT_EQ(text(10, 5, 67), std::string(67, ' '));
  EXPECT_EQ(attr(76, 5), 0x0B);
  EXPECT_EQ(text(3, 6, 74), std::string(74, ' '));
  EXPECT_EQ(text(77, 5, 1), "#");  // the frame is never written
  EXPECT_EQ(text(2, 5, 1), "#");
}

TEST_F(KeyLayoutTest, ShiftKeysBlankAndCtrlBackspaceImages) {
  layOut({kShiftTab, kShiftF10, ' ', 127});
  EXPECT_EQ(text(3, 5, 15),
            "\x18TAB\x18"
            "F10 [^BSP]");
  EXPECT_EQ(attr(11, 5), 0x1F);  // the blank is a one-cell character
  EXPECT_EQ(editor.keyLayout.endColumn, 18);
}

TEST_F(KeyLayoutTest, AnImageThatDoesNotFitStartsTheNextRow) {
  std::vector<KeyCode> keys = letters(69);  // the next image starts at column 72
  keys.push_back(kPgUp);
  layOut(keys);
  EXPECT_EQ(text(72, 5, 5), "     ");
  EXPECT_EQ(attr(72, 5), 0x0B);
  EXPECT_EQ(text(3, 6, 6), "[PGUP]");
  EXPECT_EQ(editor.keyLayout.rowEnd[5], 72);
  EXPECT_EQ(editor.keyLayout.rowStart[6], 69);
  EXPECT_EQ(editor.keyLayout.endColumn, 9);
  EXPECT_EQ(editor.keyLayout.endRow, 6);

  keys.back() = kEnd;  // five cells still fit at column 72
  layOut(keys);
  EXPECT_EQ(text(72, 5, 5), "[END]");
  EXPECT_EQ(cursorColumn(), 3);  // the end lies past column 76: the next row
  EXPECT_EQ(cursorRow(), 6);
}

TEST_F(KeyLayoutTest, ASequenceEndingAtColumn76PutsTheCursorOnTheNextRow) {
  layOut(letters(74));
  EXPECT_EQ(text(76, 5, 1), "a");
  EXPECT_EQ(cursorColumn(), 3);
  EXPECT_EQ(cursorRow(), 6);
  EXPECT_EQ(editor.keyLayout.cursorIndex, 74);
  EXPECT_FALSE(editor.keyLayout.overflow);
  // The end itself stays on its row.
  EXPECT_EQ(editor.keyLayout.endColumn, 77);
  EXPECT_EQ(editor.keyLayout.endRow, 5);
  EXPECT_EQ(editor.keyLayout.rowEnd[5], 78);

  layOut(letters(74 * 16));  // on the last row there is no next row to show it on
  EXPECT_EQ(editor.keyLayout.endColumn, 77);
  EXPECT_EQ(editor.keyLayout.endRow, 20);
  EXPECT_TRUE(editor.keyLayout.overflow);
  EXPECT_EQ(cursorColumn(), 76);
  EXPECT_EQ(cursorRow(), 20);
  EXPECT_EQ(text(0, 21, 80), std::string(80, '#'));
}

TEST_F(KeyLayoutTest, KeysWithoutAnImageAreTakenOutWithTheBell) {
  layOut({'a', 128, 'b', -26, 0, 'c'});
  EXPECT_EQ(keys(), (std::vector<KeyCode>{'a', 'b', 'c'}));
  EXPECT_EQ(backend_.bells, 3);
  EXPECT_EQ(text(3, 5, 4), "abc ");
  EXPECT_EQ(cursorColumn(), 6);
}

TEST_F(KeyLayoutTest, ARestoreValuePutsTheReplacedKeyBack) {
  layOut({'a', 'b', 'c'});
  keys_[1] = 200;  // replaced by a key without an image
  editor.keyLayout.cursorIndex = 2;
  editor.keyLayout.keyColumn = 4;  // where the replaced key starts
  layoutKeys(keys_, LayoutStart::AfterStore, 'b', LayoutPass::Draw);
  EXPECT_EQ(keys(), (std::vector<KeyCode>{'a', 'b', 'c'}));
  EXPECT_EQ(backend_.bells, 1);
  EXPECT_EQ(cursorColumn(), 5);  // on the key after it
}

TEST_F(KeyLayoutTest, ALocatePassFindsTheKeyUnderTheCursor) {
  layOut({'a', kHome, 'b'});
  struct Case {
    int column, row, index, keyColumn;
  } cases[] = {{3, 5, 0, 3}, {4, 5, 1, 4},   {6, 5, 1, 4},
               {9, 5, 1, 4}, {10, 5, 2, 10}, {11, 5, 3, 11}};
  for (const Case& c : cases) {
    editor.keyLayout.cursorColumn = static_cast<std::int16_t>(c.column);
    editor.keyLayout.cursorRow = static_cast<std::int16_t>(c.row);
    std::string before = text(0, 5, 80);
    layoutKeys(keys_, LayoutStart::CursorRow, 0, LayoutPass::Locate);
    EXPECT_EQ(editor.keyLayout.cursorIndex, c.index) << c.column;
    EXPECT_EQ(editor.keyLayout.keyColumn, c.keyColumn) << c.column;
    EXPECT_EQ(text(0, 5, 80), before);  // nothing drawn
  }
}

TEST_F(KeyLayoutTest, PlacingTheCursorPastARowEndGoesToTheNextRow) {
  std::vector<KeyCode> keys = letters(69);
  keys.push_back(kPgUp);
  keys.push_back('z');
  layOut(keys);
  placeTextCursor(72, 5);  // the blank tail of a row that ended early
  EXPECT_EQ(editor.keyLayout.cursorColumn, 3);
  EXPECT_EQ(editor.keyLayout.cursorRow, 6);
  ui.mouse.motionX = 40;
  placeTextCursor(9, 6);  // on the end row the end cell itself
  EXPECT_EQ(editor.keyLayout.cursorColumn, 9);
  EXPECT_EQ(cursorColumn(), 9);
  EXPECT_EQ(ui.mouse.motionX, 0);
}

TEST_F(KeyLayoutTest, ASequenceLongerThanTheWindowShowsWhatFitsAndKeepsTheRest) {
  // 16 rows of 74 cells hold 1184 letters; the rest stay in the sequence.
  layOut(letters(1300));
  EXPECT_EQ(keys_.size(), 1300u);
  EXPECT_TRUE(editor.keyLayout.overflow);
  EXPECT_EQ(editor.keyLayout.hiddenFrom, 1184);
  EXPECT_EQ(text(3, 20, 74), std::string(74, 'a'));
  EXPECT_EQ(text(0, 21, 80), std::string(80, '#'));  // the frame row is never written
  EXPECT_EQ(editor.keyLayout.endRow, 20);
  EXPECT_EQ(cursorRow(), 20);
  EXPECT_LE(cursorColumn(), 76);
  EXPECT_FALSE(keysFitWindow(keys_.data(), 1300));
  EXPECT_TRUE(keysFitWindow(keys_.data(), 1183));
  EXPECT_FALSE(keysFitWindow(keys_.data(), 1184));  // the end would need row 21
}

TEST_F(KeyLayoutTest, NamesThatDoNotFitOnTheLastRowAreHiddenNotWrappedBelowIt) {
  std::vector<KeyCode> keys = letters(74 * 15 + 70);  // row 20 filled to column 72
  keys.push_back(kPgUp);
  keys.push_back('q');
  layOut(keys);
  EXPECT_TRUE(editor.keyLayout.overflow);
  EXPECT_EQ(editor.keyLayout.hiddenFrom, 74 * 15 + 70);
  EXPECT_EQ(text(73, 20, 4), "    ");
  EXPECT_EQ(text(0, 21, 80), std::string(80, '#'));
  EXPECT_EQ(editor.keyLayout.cursorIndex, static_cast<int>(keys_.size()));
  EXPECT_EQ(cursorColumn(), 73);
  EXPECT_EQ(cursorRow(), 20);
}

}  // namespace

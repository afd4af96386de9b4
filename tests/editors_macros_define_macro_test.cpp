// The Define Macro window, driven through Modify in the macro pop-up: typing,
// replace and insert modes, deleting, moving the text cursor with the mouse,
// the growth of the key array, the length rule and closing.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/key_names.h"
#include "editors/editor_state.h"
#include "editors/macros/key_layout.h"
#include "support/known_files.h"
#include "support/macros_scenes.h"
#include "support/menus_scenes.h"
#include "support/saving_scenes.h"

namespace {

using namespace macros_test;
using platform::Button;

constexpr KeyCode kF1 = -59, kF2 = -60, kHome = -71, kPgUp = -73;
const char kHelp[] = "L_Btn/Ins, R_Btn/Del";

std::vector<KeyCode> repeated(int count, KeyCode key = 'a') {
  return std::vector<KeyCode>(static_cast<std::size_t>(count), key);
}
std::vector<KeyCode> operator+(std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Where a full layout puts every image, and the end position.
struct Placement {
  std::vector<std::pair<int, int>> cells;  // (column, row) of each key
  int endColumn = 3, endRow = 5;
  bool fits = true;
  // The text cursor at the end: an end at column 77 is shown on the next row.
  std::pair<int, int> shownEnd() const {
    return endColumn == 77 ? std::pair{3, endRow + 1} : std::pair{endColumn, endRow};
  }
};

Placement place(const std::vector<KeyCode>& keys) {
  Placement p;
  int column = 3, row = 5;
  for (KeyCode key : keys) {
    int length = static_cast<int>(std::strlen(keyImage(key)));
    if (column + length > 77) {
      ++row;
      column = 3;
    }
    p.cells.emplace_back(column, row);
    column += length;
  }
  p.endColumn = column;
  p.endRow = row;
  p.fits = row < 20 || (row == 20 && column < 77);
  return p;
}

// The Define Macro window opened with Modify on a fifth macro "Keys" (slot 4),
// whose keys a test may set first as a loaded file would.
class DefineMacro {
 public:
  explicit DefineMacro(Scenario& ed, const std::vector<KeyCode>& keys = {}, int startColumn = 22)
      : ed_(ed) {
    addMacro(ed, "Keys");
    if (!keys.empty()) setKeys(keys);
    // Clicking Modify from far off: the pointer is confined to the items.
    ed.clickAt(14, 18).clickAt(startColumn, kModifyRow);
    column_ = startColumn;
    row_ = kModifyRow;
  }

  // Moves the mouse by whole cells; the text cursor follows the motion.
  DefineMacro& move(int dx, int dy) {
    column_ += dx;
    row_ += dy;
    ed_.moveTo(column_, row_);
    return *this;
  }
  DefineMacro& moveCursorTo(int column, int row) {
    return move(column - ed_.cursorColumn(), row - ed_.cursorRow());
  }

  static Macro* macro() { return macroAt(menuData, 4); }
  static std::vector<KeyCode> keys() { return macro()->keys; }

 private:
  static void setKeys(const std::vector<KeyCode>& keys) { macro()->keys = keys; }

  Scenario& ed_;
  int column_, row_;
};

std::string windowRow(const Scenario& ed, int row) {
  return ed.textAt(3, row, 74);
}

TEST(DefineMacro, OpensOnAnEmptySequenceAndTakesTheFirstKey) {
  Scenario ed;
  DefineMacro window(ed);
  EXPECT_EQ(ed.textAt(2, 4, 76), "\xDA" + std::string(28, '\xC4') + "\xDD Define Macro \xDE" +
                                     std::string(13, '\xC4') + " [ LR_Btn/Exit ] \xBF");
  for (int row = 5; row <= 20; ++row)
    EXPECT_EQ(ed.textAt(2, row, 76), "\xB3" + std::string(74, ' ') + "\xB3") << row;
  EXPECT_EQ(ed.textAt(2, 21, 76), "\xC0" + std::string(74, '\xC4') + "\xD9");
  EXPECT_EQ(ed.attrAt(2, 4), kMacroWindow);
  EXPECT_EQ(ed.attrAt(40, 12), kMacroWindow);
  EXPECT_EQ(ed.attrAt(77, 21), kMacroWindow);
  EXPECT_EQ(ed.statusMessage(), kHelp);
  EXPECT_EQ(ed.statusDetail(), "Replace");
  EXPECT_TRUE(ed.cursorShown());
  EXPECT_EQ(ed.cursorColumn(), 3);
  EXPECT_EQ(ed.cursorRow(), 5);

  ed.type("a");
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{97}));
  EXPECT_EQ(ed.textAt(3, 5, 2), "a ");
  EXPECT_EQ(ed.attrAt(3, 5), kKeyChar);
  EXPECT_EQ(ed.cursorColumn(), 4);
  EXPECT_EQ(ed.cursorRow(), 5);
  ed.key(keys::ctrl('A')).key(keys::F1).key(keys::Enter);
  EXPECT_EQ(windowRow(ed, 5).substr(0, 12), "a^A[F1][CR] ");
  EXPECT_EQ(ed.attrAt(4, 5), kKeyName);
  EXPECT_EQ(ed.cursorColumn(), 14);
}

TEST(DefineMacro, ReplaceOverwritesAndInsertPutsTheKeyBefore) {
  Scenario ed;
  DefineMacro window(ed, {'a', 'b', 'c'});
  EXPECT_EQ(windowRow(ed, 5).substr(0, 4), "abc ");
  EXPECT_EQ(ed.cursorColumn(), 6) << "the cursor opens after the last key";
  ed.type("d");  // replace on the end position appends
  window.moveCursorTo(4, 5);
  EXPECT_EQ(ed.cursorColumn(), 4);
  ed.type("X");  // overwrites 'b' and moves on to 'c'
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'X', 'c', 'd'}));
  EXPECT_EQ(ed.cursorColumn(), 5);

  ed.click();
  EXPECT_EQ(ed.statusDetail(), "INSERT");
  ed.key(keys::Home);  // goes before 'c', the cursor stays on 'c'
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'X', kHome, 'c', 'd'}));
  EXPECT_EQ(windowRow(ed, 5).substr(0, 11), "aX[HOME]cd ");
  EXPECT_EQ(ed.cursorColumn(), 11);
  EXPECT_EQ(ed.textAt(ed.cursorColumn(), 5, 1), "c");
  ed.click();
  EXPECT_EQ(ed.statusDetail(), "REPLACE");
  EXPECT_EQ(ed.statusMessage(), kHelp);
  ed.type("e");
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'X', kHome, 'e', 'd'}));
}

TEST(DefineMacro, ARightClickDeletesTheWholeKeyUnderTheCursor) {
  Scenario ed;
  DefineMacro window(ed, {'a', kHome, 'b'});
  window.moveCursorTo(6, 5);  // the third cell of "[HOME]"
  ed.rightClick();
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'b'}));
  EXPECT_EQ(windowRow(ed, 5).substr(0, 10), "ab        ");
  EXPECT_EQ(ed.cursorColumn(), 4) << "on the key that followed";
  ed.rightClick().rightClick();  // 'b', then nothing on the end position
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a'}));
  EXPECT_EQ(ed.cursorColumn(), 4);
  EXPECT_EQ(ed.bells(), 0);
}

TEST(DefineMacro, TheCursorStaysWithinTheLaidOutSequence) {
  Scenario ed;
  // Row 5 ends early at column 72 where "[PGUP]" did not fit; row 6 ends at 11.
  DefineMacro window(ed, repeated(69) + std::vector<KeyCode>{kPgUp, 'x', 'y'}, 40);
  EXPECT_EQ(ed.cursorColumn(), 11);
  EXPECT_EQ(ed.cursorRow(), 6);
  window.move(5, 0);  // beyond the last key on the last row: the end position
  EXPECT_EQ(ed.cursorColumn(), 11);
  EXPECT_EQ(ed.cursorRow(), 6);
  window.move(30, -1);  // right of the end on the end row: held there
  EXPECT_EQ(ed.cursorColumn(), 11);
  EXPECT_EQ(ed.cursorRow(), 6);
  window.move(0, -1).move(30, 0);
  EXPECT_EQ(ed.cursorColumn(), 41);
  EXPECT_EQ(ed.cursorRow(), 5);
  window.move(35, 0);  // not into the blank tail of row 5
  EXPECT_EQ(ed.cursorColumn(), 71);
  EXPECT_EQ(ed.cursorRow(), 5);
  window.move(-30, -3);  // nor above the first row or left of column 3
  EXPECT_EQ(ed.cursorColumn(), 41);
  EXPECT_EQ(ed.cursorRow(), 5);
  window.move(-39, 0);
  EXPECT_EQ(ed.cursorColumn(), 3);
  window.move(3, 6);  // nor below the end row
  EXPECT_EQ(ed.cursorColumn(), 6);
  EXPECT_EQ(ed.cursorRow(), 6);
  ed.type("Z");  // the cursor was on "[PGUP]"
  EXPECT_EQ(window.keys()[69], 'Z');
  EXPECT_EQ(ed.textAt(72, 5, 4), "Zxy ") << "now the rest fits on row 5";
  EXPECT_EQ(windowRow(ed, 6), std::string(74, ' '));
  EXPECT_EQ(ed.cursorColumn(), 73);
  EXPECT_EQ(ed.cursorRow(), 5);
}

TEST(DefineMacro, AnEndAtColumn77IsShownOnTheNextRowButStaysOnItsOwn) {
  Scenario ed;
  DefineMacro window(ed, {}, 4);
  ed.type(std::string(74, 'a'));  // the last image ends at column 76
  EXPECT_EQ(ed.cursorColumn(), 3);
  EXPECT_EQ(ed.cursorRow(), 6);
  window.move(3, 0);  // sideways motion measures from the end's own row
  EXPECT_EQ(ed.cursorColumn(), 6);
  EXPECT_EQ(ed.cursorRow(), 5);
  ed.type("b");  // and replaces the key there
  EXPECT_EQ(window.keys(), repeated(3) + std::vector<KeyCode>{'b'} + repeated(70));
  EXPECT_EQ(ed.cursorColumn(), 7);
  EXPECT_EQ(ed.cursorRow(), 5);
  window.move(72, 0);  // right beyond the last key: the end, never the frame
  EXPECT_EQ(ed.cursorColumn(), 3);
  EXPECT_EQ(ed.cursorRow(), 6);
  ed.type("c");  // appends
  EXPECT_EQ(window.keys().size(), 75u);
  EXPECT_EQ(window.keys().back(), 'c');
  EXPECT_EQ(ed.textAt(3, 6, 2), "c ");
  EXPECT_EQ(ed.cursorColumn(), 4);
  EXPECT_EQ(ed.cursorRow(), 6);
  EXPECT_EQ(ed.textAt(77, 5, 1), "\xB3");
}

TEST(DefineMacro, EveryKeyTypedAtTheEndIsAppended) {
  Scenario ed;
  DefineMacro window(ed);
  for (int i = 1; i <= 47; ++i) {
    ed.type(i % 2 ? "k" : "j");
    ASSERT_EQ(window.keys().size(), static_cast<std::size_t>(i));
    ASSERT_EQ(window.keys().back(), i % 2 ? 'k' : 'j');
  }
}

// The end of the sequence at column 71 of row 20: 'x' and "[F1]" start row 20.
std::vector<KeyCode> endingAtColumn71() {
  return repeated(74 * 15) + std::vector<KeyCode>{'x', kF1} + repeated(63);
}

TEST(DefineMacro, NearTheEndOfTheLastRowTheSequenceCannotGrow) {
  Scenario ed;
  DefineMacro window(ed, endingAtColumn71(), 70);
  ASSERT_EQ(ed.cursorColumn(), 71);
  ASSERT_EQ(ed.cursorRow(), 20);
  std::vector<KeyCode> before = window.keys();
  ed.type("b");                   // appending
  ed.click().type("b").key(kF2);  // inserting anything
  EXPECT_EQ(window.keys(), before);
  EXPECT_EQ(ed.alerts(), std::vector<std::string>(3, "Macro Key Too Long"));
  EXPECT_EQ(ed.statusMessage(), kHelp);
  ed.click();  // back to replace
  window.moveCursorTo(3, 20);
  ed.type("y");  // a character by a character
  EXPECT_EQ(window.keys()[1110], 'y');
  window.moveCursorTo(3, 20);
  ed.key(keys::F1);  // a character by a name
  EXPECT_EQ(window.keys()[1110], 'y');
  EXPECT_EQ(ed.alerts().size(), 4u);
  window.moveCursorTo(4, 20);
  ed.key(kF2);  // a name by a name
  EXPECT_EQ(window.keys()[1111], kF2);
  window.moveCursorTo(4, 20);
  ed.type("x");  // a name by a character
  EXPECT_EQ(window.keys()[1111], 'x');
  EXPECT_EQ(ed.alerts().size(), 4u);
  EXPECT_EQ(window.keys().size(), before.size());
}

TEST(DefineMacro, ARefusedKeyLeavesTheRowEndsAsTheyWere) {
  // Row 19 ends early at column 73 where "[PGUP]" did not fit; the end is at
  // column 71 of row 20, so nothing may be inserted.
  std::vector<KeyCode> keys = repeated(74 * 14 + 70) + std::vector<KeyCode>{kPgUp} + repeated(62);
  Scenario ed;
  DefineMacro window(ed, keys, 70);
  ASSERT_EQ(ed.cursorColumn(), 71);
  ASSERT_EQ(ed.cursorRow(), 20);
  ed.click();
  window.moveCursorTo(40, 19);
  ed.type("b");  // the key under the cursor is found, then the key is refused
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Macro Key Too Long"});
  window.move(35, 0);  // still not into the blank tail of row 19
  EXPECT_EQ(ed.cursorColumn(), 72);
  EXPECT_EQ(ed.cursorRow(), 19);
}

TEST(DefineMacro, AnInsertionThatReWrapsRowsPastTheWindowIsRefused) {
  // Row 18 ends exactly with "[PGUP]", row 19 holds twelve of them and two
  // letters; the end is at column 69 of row 20.
  std::vector<KeyCode> keys = repeated(74 * 13) + repeated(68) + std::vector<KeyCode>{kPgUp} +
                              repeated(12, kPgUp) + repeated(68);
  Placement placed = place(keys);
  ASSERT_EQ(placed.endColumn, 69);
  ASSERT_EQ(placed.endRow, 20);
  std::vector<KeyCode> inserted = keys;
  inserted.insert(inserted.begin() + 74 * 13, 'b');
  ASSERT_FALSE(place(inserted).fits) << "the letter would push the end out of the window";

  Scenario ed;
  DefineMacro window(ed, keys, 70);
  window.moveCursorTo(3, 18);
  ed.click().type("b");
  EXPECT_EQ(window.keys(), keys);
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Macro Key Too Long"});
  window.moveCursorTo(3, 20);
  ed.type("c");  // row 20 still has room
  EXPECT_EQ(window.keys().size(), keys.size() + 1);
}

TEST(DefineMacro, KeysWithoutAnImageRingTheBellAndChangeNothing) {
  Scenario ed;
  DefineMacro window(ed, {'a', 'b'});
  ed.key(-26).key(128);  // Alt+[ and a character typed with Alt and the keypad
  ed.key(platform::kKeyOutsideCp437);
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'b'}));
  EXPECT_EQ(ed.bells(), 3);
  EXPECT_EQ(ed.cursorColumn(), 5);
  window.moveCursorTo(3, 5);
  ed.key(200);  // replacing: the replaced key comes back, the cursor moves on
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'b'}));
  EXPECT_EQ(ed.bells(), 4);
  EXPECT_EQ(ed.cursorColumn(), 4);
  EXPECT_EQ(windowRow(ed, 5).substr(0, 3), "ab ");
}

TEST(DefineMacro, APasteIsRefusedWithOneBellAndOnePauseAndBothButtonsCloseRightAfter) {
  // 5000 characters, every other one without an image; the accepted letters
  // fill the window until its end reaches column 71 of the last row.
  std::string text;
  std::vector<KeyCode> accepted;
  for (int i = 0; i < 2500; ++i) {
    char letter = static_cast<char>('a' + i % 26);
    text += std::string(1, letter) + "\x82";  // e acute
    accepted.push_back(letter);
  }
  accepted.resize(74 * 15 + 68);
  Scenario ed;
  DefineMacro window(ed);
  ed.paste(text);
  EXPECT_EQ(window.keys(), accepted);
  EXPECT_EQ(ed.bells(), 1);
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Macro Key Too Long"});
  EXPECT_EQ(ed.statusMessage(), kHelp);
  ed.bothButtons();
  EXPECT_FALSE(ed.cursorShown());
  EXPECT_EQ(ed.textAt(19, 18, 10), "\xBA Modify \xBA") << "the window is closed, its pop-up back";
}

TEST(DefineMacro, ALoadedCodeWithoutAnImageIsRemovedOnOpening) {
  Scenario ed;
  DefineMacro window(ed, {'a', -40, 'b', 255, 'c'});
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'b', 'c'}));
  EXPECT_EQ(ed.bells(), 2);
  EXPECT_EQ(windowRow(ed, 5).substr(0, 4), "abc ");
  EXPECT_EQ(ed.cursorColumn(), 6);
}

TEST(DefineMacro, BothButtonsCloseAndNoClickReachesThePopUp) {
  Scenario ed;
  addMacro(ed, "Keys");
  ed.moveTo(kRestColumn, kRestRow);
  ed.clickAt(14, 18);
  std::vector<std::uint8_t> popUp = screenBytes();
  ed.clickAt(22, kModifyRow).type("q");
  ed.bothButtons();
  EXPECT_FALSE(ed.cursorShown());
  EXPECT_EQ(DefineMacro::keys(), (std::vector<KeyCode>{'q'}));
  // The pop-up is still open (a right click would have closed it, a left one
  // run Modify again), with the screen under the window back.
  EXPECT_EQ(ed.textAt(19, 18, 10), "\xBA Modify \xBA");
  EXPECT_EQ(ed.textAt(1, 4, 1), "\xC4") << "the menu list panel";
  EXPECT_EQ(ed.pointerColumn(), 20);
  EXPECT_EQ(ed.pointerRow(), 18);
  ed.moveTo(21, kModifyRow);
  std::vector<std::uint8_t> now = screenBytes();
  popUp.erase(popUp.begin() + 24 * 160, popUp.end());  // the status line differs
  now.erase(now.begin() + 24 * 160, now.end());
  EXPECT_EQ(now, popUp);
  ed.rightClick();
  EXPECT_EQ(slotText(ed, 4), padded("Keys"));
}

TEST(DefineMacro, AKeyTypedWhileAButtonIsHeldIsDropped) {
  Scenario ed;
  DefineMacro window(ed, {'a'});
  ed.press(Button::Left).type("z").release(Button::Left);
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a'}));
  EXPECT_EQ(ed.statusDetail(), "INSERT") << "the release is still a click";
  ed.type("z");
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'a', 'z'}));
}

TEST(DefineMacro, AKeyRightAfterAClickSwitchesTheModeOnlyOnce) {
  Scenario ed;
  DefineMacro window(ed, {'a', 'b'});
  window.moveCursorTo(3, 5);
  // The key is already waiting when the poll that sees the release ends the
  // wait, so it comes back before the next poll.
  ed.press(Button::Left);
  platform::feedKey('z');
  ed.release(Button::Left);
  EXPECT_EQ(ed.statusDetail(), "INSERT");
  EXPECT_EQ(window.keys(), (std::vector<KeyCode>{'z', 'a', 'b'}));
}

TEST(DefineMacro, ASequenceLongerThanTheWindowKeepsItsKeys) {
  std::vector<KeyCode> keys = repeated(1300);
  Scenario ed;
  DefineMacro window(ed, keys, 60);
  EXPECT_EQ(window.keys().size(), 1300u) << "nothing is dropped";
  EXPECT_EQ(windowRow(ed, 20), std::string(74, 'a'));
  EXPECT_EQ(ed.textAt(2, 21, 76), "\xC0" + std::string(74, '\xC4') + "\xD9");
  EXPECT_EQ(ed.cursorRow(), 20);
  ed.type("b").click().type("b");  // appending and inserting are refused
  EXPECT_EQ(window.keys().size(), 1300u);
  EXPECT_EQ(ed.alerts().size(), 2u);
  ed.click();
  window.moveCursorTo(10, 5);
  ed.type("c");  // replacing is not
  EXPECT_EQ(window.keys()[7], 'c');
  ed.rightClick();  // nor is deleting: the key after 'c'
  EXPECT_EQ(window.keys().size(), 1299u);
  EXPECT_EQ(ed.textAt(2, 21, 76), "\xC0" + std::string(74, '\xC4') + "\xD9");
}

// A sequence takes keys up to kMaxKeys; a full one refuses even a
// replacement with the bell and stays as it was.
TEST(DefineMacro, AFullSequenceTakesNoMoreKeys) {
  for (int count : {kMaxKeys - 1, kMaxKeys, kMaxKeys + 1}) {
    SCOPED_TRACE(count);
    std::vector<KeyCode> keys = repeated(count);
    Scenario ed;
    DefineMacro window(ed, keys, 60);
    window.moveCursorTo(3, 5);
    int bells = ed.bells();
    ed.type("q");
    if (count < kMaxKeys) {
      keys[0] = 'q';
      EXPECT_EQ(ed.bells(), bells);
      EXPECT_EQ(ed.textAt(3, 5, 1), "q");
    } else {
      EXPECT_EQ(ed.bells(), bells + 1);
      EXPECT_EQ(ed.textAt(3, 5, 1), "a");
    }
    EXPECT_EQ(window.keys(), keys);
  }
}

TEST(DefineMacro, RandomEditsLayOutAsAFullLayoutWould) {
  const KeyCode pool[] = {'a', 'w', ' ', 1, 27, kF1, -68, kHome, kPgUp, -15, 127, -26, 200};
  std::mt19937 random(1234);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Scenario ed;
  DefineMacro window(ed, {}, 40);
  int rawColumn = 40, rawRow = kModifyRow;
  for (int step = 0; step < 1500; ++step) {
    int action = pick(10);
    if (action < 6) {
      ed.key(pool[pick(static_cast<int>(std::size(pool)))]);
    } else if (action == 6) {
      ed.click();
    } else if (action == 7) {
      ed.rightClick();
    } else {
      int column = 5 + pick(70), row = pick(25);
      window.move(column - rawColumn, row - rawRow);
      rawColumn = column;
      rawRow = row;
    }
    std::vector<KeyCode> keys = window.keys();
    Placement placed = place(keys);
    ASSERT_TRUE(placed.fits);
    std::vector<std::string> rows(16, std::string(74, ' '));
    std::vector<std::string> attrs(16, std::string(74, static_cast<char>(kTitleAttr)));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      std::string image = keyImage(keys[i]);
      auto [column, row] = placed.cells[i];
      rows[row - 5].replace(column - 3, image.size(), image);
      attrs[row - 5].replace(column - 3, image.size(), image.size(),
                             static_cast<char>(image.size() == 1 ? kKeyChar : kKeyName));
    }
    for (int row = 5; row <= 20; ++row) {
      ASSERT_EQ(windowRow(ed, row), rows[row - 5]) << "step " << step << " row " << row;
      for (int column = 3; column <= 76; ++column) {
        std::uint8_t attr = ed.attrAt(column, row);
        if (attr == kMacroWindow) continue;  // cells never written keep the window's own
        ASSERT_EQ(attr, static_cast<std::uint8_t>(attrs[row - 5][column - 3]))
            << "step " << step << " at " << column << "," << row;
      }
    }
    int index = editor.keyLayout.cursorIndex;
    ASSERT_GE(index, 0);
    ASSERT_LE(index, static_cast<int>(keys.size()));
    if (editor.keyLayout.cursorColumn == editor.keyLayout.keyColumn &&
        editor.keyLayout.cursorRow == editor.keyLayout.keyRow) {
      auto expected = index < static_cast<int>(keys.size())
                          ? placed.cells[static_cast<std::size_t>(index)]
                          : placed.shownEnd();
      ASSERT_EQ(std::pair(ed.cursorColumn(), ed.cursorRow()), expected) << "step " << step;
    }
    ASSERT_EQ(editor.keyLayout.endColumn, placed.endColumn) << "step " << step;
    ASSERT_EQ(editor.keyLayout.endRow, placed.endRow) << "step " << step;
  }
  EXPECT_GT(window.keys().size(), 40u) << "the edits reached beyond the first row";
}

TEST(DefineMacro, AnOptionsKeysAreStoredInTheOption) {
  Scenario ed;
  menus_test::addMenu(ed, "Edit");
  ed.clickAt(5, 6);                                                 // its option list editor
  ed.clickAt(8, 10).clickAt(17, 12).type("Copy").key(keys::Enter);  // the blank line's Add
  ed.clickAt(8, 10).clickAt(17, 14);                                // Copy's Modify: the data box
  ed.clickAt(22, 15);                                               // "Modify  Macro:"
  EXPECT_EQ(ed.textAt(33, 4, 12), "Define Macro");
  ed.key(keys::ctrl('C')).type("v");
  ed.bothButtons();
  EXPECT_EQ(ed.textAt(20, 15, 27), " Modify  Macro:  ( No:  2) ");
  // The data box with the command box, then the option list editor.
  ed.rightClick().rightClick();
  // The option holds both keys; the four macros keep theirs.
  const std::string macros = kDefaultText.substr(kDefaultText.find("\n\r"));
  EXPECT_EQ(saveThroughFileMenu(ed).text, " 5 10  1 4  X00  X00  X00  X21  X22  X23  X24 " +
                                              macros +
                                              "\n\r T :Edit\t 7 1 30 12 \n\r T :Copy\t 2 \n\r "
                                              "S\x03vS\n\r U\n\r U");
}

// Keys pressed on the main screen do nothing there; they must not land in
// the next sequence the Define Macro window opens on, whether a macro's or
// an option's.
TEST(DefineMacro, KeysTypedOnTheMainScreenStayOutOfTheDefineMacroWindow) {
  Scenario ed;
  ed.moveTo(kRestColumn, kRestRow).type("junk").key(keys::F1);
  command(ed, 0, kModifyRow);  // "Up", whose sequence is [UP]
  ASSERT_EQ(ed.statusMessage(), "L_Btn/Ins, R_Btn/Del");
  EXPECT_EQ(ed.textAt(3, 5, 10), "[UP]      ");
  ed.type("a");
  EXPECT_EQ(ed.textAt(3, 5, 10), "[UP]a     ");
  // The window, then the pop-up: Up is saved with its two keys alone.
  ed.bothButtons().rightClick();
  const std::string text = saveThroughFileMenu(ed).text;
  EXPECT_NE(text.find("\n\r T :Up\t 2 \n\r S\xB8"
                      "aS\n\r T :Down"),
            std::string::npos)
      << text;
}

}  // namespace

// The screen and input toolkit, driven through the scripted backend with a
// small program in place of the whole editor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/document.h"
#include "support/hosts.h"
#include "support/scenario.h"
#include "ui/fields.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/modal_loop.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

// Start-up as far as the toolkit needs it: display, palette, mouse, status line.
void prepare() {
  // The pointer is switched on last, so the drawing in the tests happens with it shown.
  startToolkit();
  paintStatusLine();
  mouseShow();
}

TEST(Screen, PutTextRepeatsTheFirstCharacterOnly) {
  Scenario ed([] {
    prepare();
    // The first character fills three cells and the rest follows once: "aaab" takes columns 10 to
    // 13, so column 14 must keep its old attribute 0x07.
    putText(10, 3, "ab", 3, 0x1F);
    putText(10, 4, "", 9, 0x1F);
    // Rows are 80 columns wide: x and y land on columns 78 and 79, and z on column 0 of row 6.
    putText(78, 5, "xyz", 1, 0x07);  // runs on into the next row
    pollMouse();
  });
  EXPECT_EQ(ed.textAt(10, 3, 5), "aaab ");
  EXPECT_EQ(ed.attrAt(13, 3), 0x1F);
  EXPECT_EQ(ed.attrAt(14, 3), 0x07);
  EXPECT_EQ(ed.textAt(10, 4, 1), " ");
  EXPECT_EQ(ed.textAt(78, 5, 2), "xy");
  EXPECT_EQ(ed.textAt(0, 6, 1), "z");
}

TEST(Screen, InvertTwiceAndSaveRestoreGiveBackTheCells) {
  // The caller supplies the storage, one Cell for each of the 5 x 2 cells passed to saveArea and
  // restoreArea.
  Cell saved[5 * 2];
  Scenario ed([&] {
    prepare();
    putText(0, 0, "hello", 1, 0x1A);
    putText(0, 1, "world", 1, 0x0C);
    invertRun(1, 0, 3);
    pollMouse();
    // Inverting is its own undoing because it XORs the attribute: 0x1A ^ 0x77 is 0x6D, and 0x6D ^
    // 0x77 is 0x1A again.
    invertRun(1, 0, 3);
    // A run of no cells must change nothing, otherwise the attribute of column 1 would differ from
    // 0x1A at the end.
    invertRun(1, 0, 0);
    saveArea(0, 0, 5, 2, saved);
    // Both rows are wiped in text and attribute, so the values checked below can only come from
    // restoreArea.
    putText(0, 0, " ", 5, 0x07);
    putText(0, 1, " ", 5, 0x07);
    pollMouse();
    restoreArea(0, 0, 5, 2, saved);
    pollMouse();
  });
  EXPECT_EQ(ed.textAt(0, 0, 5), "hello");
  EXPECT_EQ(ed.textAt(0, 1, 5), "world");
  for (int column = 0; column < 5; ++column) {
    EXPECT_EQ(ed.attrAt(column, 0), 0x1A);
    EXPECT_EQ(ed.attrAt(column, 1), 0x0C);
  }
  EXPECT_TRUE(ed.pointerShown()) << "hide and show calls are balanced";
}

// Two boxes over row 3: the outer one on columns 2 to 5, the inner one saved
// later from column 76 of row 2, so that its rows wrap onto columns 0 to 3 of
// the rows below.  Text drawn beneath them lands where each box's closing
// puts it back; where both lie, under the outer one.
TEST(Screen, DrawingBeneathBoxesShowsAsTheyClose) {
  Cell outer[4], inner[8 * 2];
  std::vector<std::string> rows;
  std::vector<std::uint8_t> attributes;
  Scenario ed([&] {
    prepare();
    // Samples row 3 from inside the program, because the states between the closings are gone once
    // the scenario hands back. Each call adds one string and two attributes, for columns 5 and 6,
    // so attributes[0] and [1] belong to the first call and [4] and [5] to the third.
    auto look = [&] {
      std::string text;
      for (int column = 0; column < 10; ++column) text += static_cast<char>(cellAt(column, 3).ch);
      rows.push_back(text);
      attributes.push_back(cellAt(5, 3).attr);
      attributes.push_back(cellAt(6, 3).attr);
    };
    putText(0, 3, "abcdefghij", 1, 0x07);
    saveArea(2, 3, 4, 1, outer);
    putText(2, 3, "O", 4, 0x0C);
    // Eight cells from column 76 cover columns 76 to 79 and then 0 to 3 of the next row. The part
    // that starts on row 2 therefore hides columns 0 to 3 of row 3, overlapping the outer box on
    // columns 2 and 3.
    saveArea(76, 2, 8, 2, inner);
    putText(76, 2, "I", 8, 0x0D);
    putText(76, 3, "I", 8, 0x0D);
    {
      // In force only until the enclosing braces close, so both drawing calls must stay inside
      // them.
      DrawBeneathBoxes beneath;
      putText(0, 3, "ABCDEFGHIJ", 1, 0x1A);
      // Column 5 lies under the outer box and column 6 is uncovered. The inversion shows at once
      // on column 6, while column 5 keeps the box's 0x0C until that box is closed.
      invertRun(5, 3, 2);
    }
    look();
    // The boxes close in the reverse order of their saving, so the inner one uncovers the outer
    // box's O on columns 2 and 3 before the text beneath appears there.
    restoreArea(76, 2, 8, 2, inner);
    look();
    restoreArea(2, 3, 4, 1, outer);
    look();
    putText(0, 3, "x", 1, 0x07);  // straight to the screen again
    pollMouse();
  });
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "IIIIOOGHIJ") << "both boxes stay drawn";
  EXPECT_EQ(rows[1], "ABOOOOGHIJ") << "the inner box closed";
  EXPECT_EQ(rows[2], "ABCDEFGHIJ") << "both closed";
  EXPECT_EQ(attributes[0], 0x0C);
  EXPECT_EQ(attributes[1], 0x1A ^ 0x77);
  EXPECT_EQ(attributes[4], 0x1A ^ 0x77);
  EXPECT_EQ(attributes[5], 0x1A ^ 0x77);
  EXPECT_EQ(ed.textAt(0, 3, 2), "xB");
}

// The loop every pop-up runs: a right click closes it unless its handler says
// otherwise and is seen by no other handler; a left click reaches its handler
// after the hover of the same poll.
TEST(ModalLoop, HandsEachPollOnUntilAHandlerCloses) {
  std::vector<std::string> seen;
  int loopsEnded = 0;
  Scenario ed([&] {
    prepare();
    // An empty set of handlers tests the loop's defaults; loopsEnded reaches 1 only when the loop
    // returns by itself.
    runModalLoop({});
    ++loopsEnded;
    int rightClicks = 0;
    runModalLoop({
        .hover =
            [&] {
              if (ui.mouse.leftButton == ButtonState::Click) seen.push_back("hover of the click");
              // This entry must never turn up in the expected list; it would show that a right
              // click had also been handed to the hover handler.
              if (ui.mouse.rightButton == ButtonState::Click)
                seen.push_back("hover of a right click");
              return Modal::Stay;
            },
        .leftClick =
            [&] {
              seen.push_back("left click");
              return Modal::Stay;
            },
        .rightClick =
            [&] {
              seen.push_back("right click");
              // The count rises before the comparison: the first right click gives 1 and stays,
              // the second gives 2 and closes.
              return ++rightClicks == 2 ? Modal::Close : Modal::Stay;
            },
    });
    ++loopsEnded;
    // The program never returns from here, yet the test goes on, because polling is where the
    // program gives control back to the script.
    for (;;) pollMouse();
  });
  ed.clickAt(5, 5);
  EXPECT_EQ(loopsEnded, 0) << "without a handler a left click does nothing";
  ed.rightClick();
  EXPECT_EQ(loopsEnded, 1) << "without a handler a right click closes";
  ed.click().rightClick();
  EXPECT_EQ(loopsEnded, 1) << "the right-click handler kept it open";
  EXPECT_EQ(seen, (std::vector<std::string>{"hover of the click", "left click", "right click"}));
  ed.rightClick();
  EXPECT_EQ(loopsEnded, 2) << "the right-click handler closed it";
}

// Each line style with what can be set into a frame: a title between half
// blocks and a text on the top border, items cut at the right border, and a
// divider crossing everything with the joints of the frame's lines.
TEST(Screen, FramesAreDrawnFromTheirLinesTitleItemsAndDividers) {
  // `rows` needs exactly frame.height entries: the program moves down by the height and the check
  // by one for each entry, so a mismatch would shift all later cases.
  struct Case {
    const char* name;
    Frame frame;
    std::vector<std::string> rows;
  };
  static constexpr std::string_view kShortItem[] = {"x"};
  static constexpr std::string_view kLongItem[] = {"toolong"};
  static constexpr FrameText kMark[] = {{9, 0, "<"}};
  static constexpr int kNearRight[] = {10}, kMiddle[] = {3};
  // Dividers are drawn over the items. In the "double" case the inside is four cells wide, so
  // "toolong" is cut to "tool", and the divider on column 3 replaces its third letter, leaving
  // "to", the line and "l".
  const Case cases[] = {
      {"single",
       {.width = 12,
        .height = 4,
        .lines = FrameLines::Single,
        .items = kShortItem,
        .title = {2, "Ab"},
        .texts = kMark,
        .dividers = kNearRight},
       {"\xDA\xC4\xDD Ab \xDE\xC4<\xD2\xBF", "\xB3x        \xBA\xB3", "\xB3         \xBA\xB3",
        "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD0\xD9"}},
      {"double",
       {.width = 6,
        .height = 3,
        .lines = FrameLines::Double,
        .items = kLongItem,
        .dividers = kMiddle},
       {"\xC9\xCD\xCD\xCB\xCD\xBB", "\xBAto\xBAl\xBA", "\xC8\xCD\xCD\xCA\xCD\xBC"}},
      {"double sides",
       {.width = 4, .height = 3, .lines = FrameLines::DoubleSides, .items = kShortItem},
       {"\xD6\xC4\xC4\xB7", "\xBAx \xBA", "\xD3\xC4\xC4\xBD"}},
  };
  Scenario ed([&] {
    prepare();
    int row = 0;
    for (const Case& c : cases) {
      // The frames stand directly below each other, so one that drew a row too many or too few
      // would spoil its neighbour's check.
      drawFrame(20, row, c.frame, 0x1E);
      row += c.frame.height;
    }
    pollMouse();
  });
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& line : c.rows) {
      // Reading starts one column left of the frame and takes two extra cells, so a frame that
      // spills over either side fails as well.
      EXPECT_EQ(ed.textAt(19, row, static_cast<int>(line.size()) + 2), " " + line + " ");
      EXPECT_EQ(ed.attrAt(20, row), 0x1E);
      ++row;
    }
  }
}

TEST(Pointer, ClickLastsOnePollAndHoldingStaysDown) {
  // Declared before the scenario, as in the other tests, because its program writes to these by
  // reference and they must outlive it.
  std::vector<ButtonState> seen;
  bool recording = true;
  Scenario ed([&] {
    prepare();
    while (recording) {
      pollMouse();
      seen.push_back(ui.mouse.leftButton);
    }
  });
  // Drops what earlier polls recorded, so that the loop below judges only the polls made while the
  // button is held.
  seen.clear();
  ed.press(platform::Button::Left).wait(5);
  ASSERT_FALSE(seen.empty());
  for (ButtonState state : seen) EXPECT_EQ(state, ButtonState::Down);
  seen.clear();
  ed.release(platform::Button::Left);
  // One poll could not show that the click is over by the next, so at least two are required.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], ButtonState::Click);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], ButtonState::Up);
  recording = false;
}

TEST(Pointer, AKeyWaitingIsReturnedBeforeTheClick) {
  std::vector<KeyCode> results;
  std::vector<ButtonState> after;
  Scenario ed([&] {
    prepare();
    while (results.size() < 3) {
      results.push_back(waitKeyOrClick(KeyWaitEnd::Click));
      // The button state is copied right after each wait, since the next poll would replace it.
      after.push_back(ui.mouse.leftButton);
    }
    for (;;) pollMouse();
  });
  ed.key('A').key(keys::F1).click();
  ASSERT_EQ(results.size(), 3u);
  // A character comes back as its own code, F1 as a negative number, and 0 means that the wait
  // ended without a key.
  EXPECT_EQ(results[0], 65);
  EXPECT_EQ(results[1], -59);
  EXPECT_EQ(results[2], 0);
  EXPECT_EQ(after[2], ButtonState::Click);
}

TEST(Pointer, MotionModeEndsAfterEightMickeys) {
  // Starts at 1 so that the 0 expected below proves the wait has stored its result.
  KeyCode result = 1;
  int column = 0, row = 0;
  bool done = false;
  Scenario ed([&] {
    prepare();
    // Clears the motion gathered so far; a remainder could end the wait before the scripted step.
    ui.mouse.motionX = ui.mouse.motionY = 0;
    result = waitKeyOrClick(KeyWaitEnd::Motion);
    column = ui.mouse.pointerColumn;
    row = ui.mouse.pointerRow;
    done = true;
    for (;;) pollMouse();
  });
  ed.moveTo(40, 12);  // the first report only places the mouse
  EXPECT_FALSE(done);
  ed.moveTo(41, 12);
  ASSERT_TRUE(done);
  EXPECT_EQ(result, 0);
  // The pointer stands on column 1 and not 41 because only the step from 40 to 41 counted as
  // motion.
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 0);
}

TEST(Pointer, ConfineLimitsAndPlacesThePointer) {
  Scenario ed([] {
    prepare();
    // Columns 10 to 20 and rows 5 to 6 are allowed, both ends included, and the pointer is put at
    // (12, 5). Moves beyond the limits stop at the nearest corner, (20, 6) or (10, 5).
    confinePointer(10, 5, 20, 6, 12, 5);
    for (;;) pollMouse();
  });
  EXPECT_EQ(ed.pointerColumn(), 12);
  EXPECT_EQ(ed.pointerRow(), 5);
  ed.moveTo(70, 20);
  EXPECT_EQ(ed.pointerColumn(), 20);
  EXPECT_EQ(ed.pointerRow(), 6);
  ed.moveTo(0, 0);
  EXPECT_EQ(ed.pointerColumn(), 10);
  EXPECT_EQ(ed.pointerRow(), 5);
}

TEST(Status, HighlightInvertsOneRunAndTheAreasFit) {
  Scenario ed([] {
    prepare();
    putText(0, 2, "abcdefghij", 1, 0x07);
    // The run covers columns 2 to 4, where 0x07 becomes 0x70, and column 5 stays as it was. The
    // detail text is 25 characters long and starts at column 55, so it ends exactly on column 79.
    highlight(2, 2, 3, "Message", "1234567890123456789012345");
    pollMouse();
  });
  EXPECT_EQ(ed.attrAt(2, 2), 0x70);
  EXPECT_EQ(ed.attrAt(4, 2), 0x70);
  EXPECT_EQ(ed.attrAt(5, 2), 0x07);
  EXPECT_EQ(ed.statusMessage(), "Message");
  EXPECT_EQ(ed.textAt(55, 24, 25), "1234567890123456789012345");
}

TEST(Status, SameRunTwiceStaysInvertedAndZeroRunRemovesIt) {
  Scenario ed([] {
    prepare();
    putText(0, 2, "abcdefghij", 1, 0x07);
    highlight(2, 2, 3, "One", nullptr);
    // Inverting the same cells again would turn 0x70 back into 0x07, so a repeated run has to stay
    // inverted while the message changes.
    highlight(2, 2, 3, "Two", nullptr);
    pollMouse();
  });
  EXPECT_EQ(ed.attrAt(3, 2), 0x70);
  EXPECT_EQ(ed.statusMessage(), "Two");
  Scenario cleared([] {
    prepare();
    putText(0, 2, "abcdefghij", 1, 0x07);
    highlight(2, 2, 3, "One", "Detail");
    // The length of zero takes away the earlier highlight on columns 2 to 4, although the position
    // given here is a different one.
    highlight(5, 2, 0, nullptr, nullptr);
    pollMouse();
  });
  EXPECT_EQ(cleared.attrAt(3, 2), 0x07);
  EXPECT_EQ(cleared.statusMessage(), "");
  EXPECT_EQ(cleared.statusDetail(), "");
}

TEST(Status, ShowNameModes) {
  Macro twelve{}, three{};
  std::strcpy(twelve.title, "TwelveLetter");
  std::strcpy(three.title, "Abc");
  Scenario ed([&] {
    prepare();
    // The twelve letters are cut to the width of ten, and the cell after them must stay blank.
    showName(0, 5, &twelve, 10, NameMode::List);
    showName(0, 6, &three, 10, NameMode::List);
    // In a list an empty reference still paints its full width: column 9 is expected to carry the
    // list attribute.
    showName(0, 7, ActionRef{}, 10, NameMode::List);
    // In the two slot modes an empty reference is spelled out as "NO DEFINED", which keeps it
    // apart from the "NO CHANGE" of an option slot.
    showName(0, 8, ActionRef{}, 10, NameMode::GlobalSlot);
    showName(0, 9, ActionRef::noChange(), 10, NameMode::OptionSlot);
    showName(0, 10, ActionRef{}, 10, NameMode::OptionSlot);
    showName(0, 11, "NO-DEFINED!", 10);
    pollMouse();
  });
  EXPECT_EQ(ed.textAt(0, 5, 11), "TwelveLett ");
  EXPECT_EQ(ed.textAt(0, 6, 10), "Abc       ");
  EXPECT_EQ(ed.attrAt(9, 6), 0x1A);
  EXPECT_EQ(ed.attrAt(9, 7), 0x1A);
  EXPECT_EQ(ed.textAt(0, 8, 10), "NO DEFINED");
  EXPECT_EQ(ed.textAt(0, 9, 10), "NO CHANGE ");
  EXPECT_EQ(ed.textAt(0, 10, 10), "NO DEFINED");
  EXPECT_EQ(ed.textAt(0, 11, 11), "NO-DEFINED ");
}

// A text field opened at (30, 10) on `buffer`.
struct TextFieldRun {
  // textField edits this storage while the field is open, so a TextFieldRun has to be declared
  // before its Scenario.
  char buffer[kTitleSize] = {};
  bool done = false;
  // The copy is not bounded: the initial text and its terminator must fit into kTitleSize.
  explicit TextFieldRun(const char* initial = "") { std::strcpy(buffer, initial); }
  std::function<void()> program(FieldStart start) {
    return [this, start] {
      prepare();
      textField(30, 10, "Menu", buffer, start);
      // Reached only after textField has returned, so `done` tells whether the field is still
      // open.
      done = true;
      for (;;) pollMouse();
    };
  }
};

TEST(TextField, ShowsTheLastTenAndRefusesTheTwentySixth) {
  TextFieldRun run;
  Scenario ed(run.program(FieldStart::Empty));
  EXPECT_EQ(ed.textAt(30, 10, 12), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(ed.textAt(34, 11, 4), "Menu");
  EXPECT_EQ(ed.attrAt(34, 11), 0x4F);
  ed.type("abcdefghijklmnopqrstuvwxy");
  // Only the last ten of the 25 letters fit between the borders, starting with p, the sixteenth;
  // the status line shows them all.
  EXPECT_EQ(ed.textAt(31, 11, 10), "pqrstuvwxy");
  EXPECT_EQ(ed.attrAt(31, 11), 0x0E);
  EXPECT_EQ(ed.statusDetail(), "abcdefghijklmnopqrstuvwxy");
  ed.type("z");
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Too Long ( Max. 25 )");
  EXPECT_EQ(ed.statusMessage(), "");
  ed.key(keys::Enter);
  ASSERT_TRUE(run.done);
  EXPECT_STREQ(run.buffer, "abcdefghijklmnopqrstuvwxy");
  EXPECT_EQ(ed.textAt(30, 10, 12), std::string(12, ' ')) << "the screen under the box is back";
}

TEST(TextField, KeepShowsTheTextAndEnterReturnsIt) {
  TextFieldRun run("Down");
  Scenario ed(run.program(FieldStart::Kept));
  // Short text is set against the right border: six blanks, then the four letters.
  EXPECT_EQ(ed.textAt(31, 11, 10), "      Down");
  ed.key(keys::Enter);
  ASSERT_TRUE(run.done);
  EXPECT_STREQ(run.buffer, "Down");
}

TEST(TextField, BackspaceRefusedKeysAndRightClickCancel) {
  TextFieldRun run;
  Scenario ed(run.program(FieldStart::Empty));
  // None of the four marks enters the text, so the last Backspace removes b and leaves a alone in
  // the field.
  ed.key(keys::Backspace).type("ab{|}~").key(keys::Backspace);
  ed.key(platform::kKeyOutsideCp437);  // a character the code page lacks
  EXPECT_EQ(ed.bells(), 5);
  EXPECT_EQ(ed.textAt(31, 11, 10), "         a");
  ed.rightClick();
  ASSERT_TRUE(run.done);
  EXPECT_STREQ(run.buffer, "");
}

TEST(TextField, APasteIsRefusedWithOneBellAndOnePause) {
  // 5000 characters, every other one a brace, bar or tilde.
  std::string text;
  // Pairs a running letter with a refused character: "a{", "b|", "c}", "d~", "e{" and so on, 2500
  // pairs in all.
  for (int i = 0; i < 2500; ++i) text += {static_cast<char>('a' + i % 26), "{|}~"[i % 4]};
  TextFieldRun run;
  Scenario ed(run.program(FieldStart::Empty));
  ed.paste(text);
  EXPECT_EQ(ed.bells(), 1);
  // The first 25 letters fill the field; the 2475 that follow are all too long but raise a single
  // alert.
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Too Long ( Max. 25 )"});
  EXPECT_EQ(ed.statusDetail(), "abcdefghijklmnopqrstuvwxy") << "the accepted keys, in order";
  ed.type("{");  // a key typed on its own is answered again
  EXPECT_EQ(ed.bells(), 2);
  ed.click();
  ASSERT_TRUE(run.done) << "the click right after the paste closes the field";
  EXPECT_STREQ(run.buffer, "abcdefghijklmnopqrstuvwxy");
}

TEST(TextField, StaysOnTheScreen) {
  char buffer[kTitleSize] = {};
  Scenario ed([&] {
    prepare();
    // The box is 12 columns by 3 rows. From (75, 23) it would run past the screen, so it moves to
    // columns 68 to 79 and rows 21 to 23, clear of the status line on row 24.
    textField(75, 23, "File", buffer, FieldStart::Empty);
  });
  EXPECT_EQ(ed.textAt(68, 21, 1), "\xC9");
  EXPECT_EQ(ed.textAt(79, 23, 1), "\xBC");
}

struct NumberFieldRun {
  // No test expects 99, so a correct result can only have been written by numberField.
  std::int16_t result = 99;
  bool done = false;
  // The maximum comes before the minimum, the same order as numberField takes them.
  std::function<void()> program(std::int16_t maximum, std::int16_t minimum) {
    return [this, maximum, minimum] {
      prepare();
      numberField(30, 10, "X_LOC", result, maximum, minimum);
      done = true;
      for (;;) pollMouse();
    };
  }
};

TEST(NumberField, TooLargeClearsTheField) {
  NumberFieldRun run;
  Scenario ed(run.program(79, 0));
  // The upper limit is checked at each digit: 8 is accepted and 80 is refused at once, without
  // Enter.
  ed.type("80");
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Too Large ( Max=   79 )");
  EXPECT_EQ(ed.statusMessage(), "Too Large ( Max=   79 )") << "stays until the field closes";
  EXPECT_EQ(ed.textAt(31, 11, 10), std::string(10, ' '));
  ed.type("123");
  EXPECT_EQ(ed.alerts().size(), 2u) << "12 fits, 123 is too large";
  ed.type("42").key(keys::Enter);
  ASSERT_TRUE(run.done);
  EXPECT_EQ(run.result, 42);
}

TEST(NumberField, MoreThanFiveDigitsIsTooLarge) {
  NumberFieldRun run;
  Scenario ed(run.program(32767, 0));
  // Five zeros are still the value 0, and a 1 after them would make only 1, so it is the number of
  // digits that is refused here.
  ed.type("00000");
  EXPECT_TRUE(ed.alerts().empty());
  ed.type("1");
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Too Large ( Max=32767 )");
}

TEST(NumberField, APasteIsRefusedWithOneBellAndOnePause) {
  NumberFieldRun run;
  Scenario ed(run.program(79, 0));
  ed.paste("1x2y3z456z7");  // 123 and 456 are too large; 7 is left
  // The letters do not break up a number: 1, 2 and 3 join to 123, which clears the field, 456 does
  // the same, and the four letters together ring once.
  EXPECT_EQ(ed.bells(), 1);
  EXPECT_EQ(ed.alerts(), std::vector<std::string>{"Too Large ( Max=   79 )"});
  EXPECT_EQ(ed.textAt(31, 11, 10), "         7");
  ed.key(keys::Enter);
  ASSERT_TRUE(run.done);
  EXPECT_EQ(run.result, 7);
}

TEST(NumberField, TooSmallAndEmptyEntries) {
  NumberFieldRun run;
  Scenario ed(run.program(32767, 1));
  // The lower limit is checked only when the entry is finished. Enter on 0 raises the alert and
  // empties the field, and a second Enter on the empty field returns -1.
  ed.type("0").key(keys::Enter);
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Too small ( Min=    1 )");
  EXPECT_FALSE(run.done);
  ed.key(keys::Enter);
  ASSERT_TRUE(run.done);
  EXPECT_EQ(run.result, -1);
}

TEST(NumberField, RightClickCancelsButTooSmallComesFirst) {
  NumberFieldRun five;
  Scenario a(five.program(100, 0));
  // Cancelling discards the 5, although it lies within the limits, and reports -1.
  a.type("5").rightClick();
  ASSERT_TRUE(five.done);
  EXPECT_EQ(five.result, -1);

  NumberFieldRun zero;
  Scenario b(zero.program(100, 1));
  // Here the 0 is below the minimum, so the first right click only raises the alert; it takes a
  // second one to cancel.
  b.type("0").rightClick();
  EXPECT_FALSE(zero.done);
  ASSERT_EQ(b.alerts().size(), 1u);
  EXPECT_EQ(b.alerts()[0], "Too small ( Min=    1 )");
  b.rightClick();
  ASSERT_TRUE(zero.done);
  EXPECT_EQ(zero.result, -1);
}

TEST(NumberField, FlushesKeysTypedBeforeItOpened) {
  std::int16_t result = 0;
  bool done = false;
  Scenario ed([&] {
    prepare();
    while (ui.mouse.leftButton != ButtonState::Click) pollMouse();
    numberField(30, 10, "VIDEO", result, 255, 0);
    done = true;
    for (;;) pollMouse();
  });
  // "12" is typed before the click that opens the field. If it were not flushed, the result would
  // be 127, which the maximum of 255 would let through.
  ed.type("12").click().type("7").key(keys::Enter);
  ASSERT_TRUE(done);
  EXPECT_EQ(result, 7);
}

}  // namespace

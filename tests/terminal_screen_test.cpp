// The terminal screen's output, read back through a terminal emulator: after
// every present the terminal shows each cell of video memory (glyph, colours,
// blink) and the text cursor as they are, whichever sequences were used to
// get there.
#include "terminal/terminal_screen.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editors/editor_state.h"
#include "platform/cp437_unicode.h"
#include "support/menus_scenes.h"
#include "support/scenario.h"
#include "vt_screen.h"

namespace {

using platform::Cell;

struct TerminalKind {
  const char* name;
  const char* type;     // the terminfo entry
  bool noColour;        // NO_COLOR set: the monochrome attributes
  bool sixteenColours;  // intensity as a bright colour, else as bold
  bool blinks;          // the entry has a blink capability
  bool hidesCursor;     // the entry can hide the cursor
  bool erasesInColour;  // the entry has bce: erased cells keep the background colour
  bool cursorStyles;    // the entry has Ss and Se: the cursor takes the PC's shape
};

// Between them: erase in colour or only in the terminal's own, repeat or not,
// sixteen, eight or no colours, blinking or not, cursor styles or not.
const TerminalKind kXterm = {
    "xterm-256color", "xterm-256color", false, true, true, true, true, true};
const TerminalKind kTerminalKinds[] = {
    kXterm,
    {"xterm-color (8 colours, no blink)", "xterm-color", false, false, false, false, false, false},
    {"xterm-256color with NO_COLOR", "xterm-256color", true, false, true, true, true, true},
    {"tmux-256color (no erase in colour, no repeat)", "tmux-256color", false, true, true, true,
     false, true},
    {"linux (erase, no repeat)", "linux", false, false, true, true, true, false},
};

// DECSCUSR styles: what the PC's underline and block cursors show as.
constexpr int kBlinkingUnderline = 3, kBlinkingBlock = 1;

constexpr int kAnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// How a terminal of `kind` should show a cell of video memory.
vt::Cell expectedCell(Cell cell, const TerminalKind& kind) {
  vt::Cell shown{platform::kCp437ToUnicode[cell.ch], {}};
  vt::Pen& pen = shown.pen;
  int foreground = cell.attr & 7, background = (cell.attr >> 4) & 7;
  bool intense = (cell.attr & 0x08) != 0;
  if (kind.noColour) {
    if (background == 7) {
      pen.reverse = true;
    } else if (foreground == 0 && background == 0) {
      return vt::Cell{U' ', {}};  // an attribute that shows nothing
    } else {
      pen.underline = foreground == 1 && background == 0;
      pen.bold = intense;
    }
  } else {
    pen.foreground = kAnsiOfCga[foreground] + (intense && kind.sixteenColours ? 8 : 0);
    pen.background = kAnsiOfCga[background];
    pen.bold = intense && !kind.sixteenColours;
  }
  pen.blink = kind.blinks && (cell.attr & 0x80) != 0;
  return shown;
}

std::string describe(const vt::Cell& cell) {
  char text[96];
  const vt::Pen& p = cell.pen;
  std::snprintf(text, sizeof text, "U+%04X fg %d bg %d%s%s%s%s", static_cast<unsigned>(cell.glyph),
                p.foreground, p.background, p.bold ? " bold" : "", p.reverse ? " reverse" : "",
                p.underline ? " underline" : "", p.blink ? " blink" : "");
  return text;
}

// Terminal output as text a reader can check: ESC as \e.
std::string escaped(const std::string& bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == '\x1B')
      text += "\\e";
    else if (c == '\b')
      text += "\\b";
    else
      text += c;
  }
  return text;
}

// Runs `draw` with standard output going to a file; returns what it wrote.
std::string captureOutput(const std::function<void()>& draw) {
  std::fflush(stdout);
  FILE* capture = std::tmpfile();
  int saved = dup(STDOUT_FILENO);
  dup2(fileno(capture), STDOUT_FILENO);
  draw();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::string bytes;
  std::rewind(capture);
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, capture)) > 0) bytes.append(buffer, count);
  std::fclose(capture);
  return bytes;
}

// A curses screen for the terminal type on standard output, which is
// captured whenever the screen writes: what it writes is fed to the emulator.
class TerminalScreen : public ::testing::Test {
 protected:
  void open(const TerminalKind& kind, bool utf8 = true) {
    kind_ = kind;
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    if (kind.noColour) {
      setenv("NO_COLOR", "1", 1);
    } else {
      unsetenv("NO_COLOR");
    }
    // The emulated terminal does only what the entry says it does.
    terminal_ = vt::Screen{};
    terminal_.eraseKeepsBackground = kind.erasesInColour;
    vt::feed(terminal_, captureOutput([&] {
               screen_ = newterm(kind.type, stdout, stdin);
               if (screen_) display_.emplace(utf8);
             }));
    ASSERT_NE(screen_, nullptr) << "no terminfo entry " << kind.type;
  }

  void closeTerminal() {
    display_.reset();
    if (screen_) {
      captureOutput([&] {
        endwin();
        delscreen(screen_);
      });
    }
    screen_ = nullptr;
    unsetenv("NO_COLOR");
  }

  void TearDown() override { closeTerminal(); }

  // Presents the machine's screen, after `first` (what the backend may do
  // between presents); returns what the terminal was sent, which the
  // emulator has been fed.
  std::string present(const std::function<void()>& first = {}) {
    std::string bytes = captureOutput([&] {
      if (first) first();
      display_->present();
    });
    vt::feed(terminal_, bytes);
    return bytes;
  }

  // Every cell as video memory has it, the pointer applied, and the text
  // cursor; the cell under a shown cursor exactly, as a terminal may draw the
  // cursor in that cell's colours.
  void expectShownAsInVideoMemory(const std::string& where) {
    int wrong = 0;
    for (int row = 0; row < platform::kRows; ++row) {
      for (int column = 0; column < platform::kColumns; ++column) {
        vt::Cell expected = expectedCell(platform::displayedCell(column, row), kind_);
        const vt::Cell& shown = terminal_.cells[row][column];
        if (vt::sameLook(shown, expected)) continue;
        if (++wrong <= 5) {
          ADD_FAILURE() << kind_.name << ", " << where << ": cell (" << column << ", " << row
                        << ") shows " << describe(shown) << " instead of " << describe(expected);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << kind_.name << ", " << where << ": cells shown wrongly";
    const platform::VideoState& video = platform::machine.video;
    bool cursor = platform::cursorVisible();
    if (kind_.hidesCursor) {
      EXPECT_EQ(terminal_.cursorVisible, cursor) << kind_.name << ", " << where;
    }
    if (!cursor) return;
    EXPECT_EQ(terminal_.cursorStyle, kind_.cursorStyles ? kBlinkingUnderline : 0)
        << kind_.name << ", " << where << ": the cursor's style";
    EXPECT_EQ(terminal_.column, video.cursorColumn) << kind_.name << ", " << where;
    EXPECT_EQ(terminal_.row, video.cursorRow) << kind_.name << ", " << where;
    EXPECT_TRUE(terminal_.cells[video.cursorRow][video.cursorColumn] ==
                expectedCell(platform::displayedCell(video.cursorColumn, video.cursorRow), kind_))
        << kind_.name << ", " << where << ": the cell under the cursor shows "
        << describe(terminal_.cells[video.cursorRow][video.cursorColumn]);
  }

  // The cells that blink on the terminal.
  std::vector<std::pair<int, int>> blinkingCells() const {
    std::vector<std::pair<int, int>> cells;
    for (int row = 0; row < platform::kRows; ++row)
      for (int column = 0; column < platform::kColumns; ++column)
        if (terminal_.cells[row][column].pen.blink) cells.emplace_back(column, row);
    return cells;
  }

  // Repaints it all: the size stays, as standard output is no terminal.
  std::function<void()> resizeToTheSameSize() {
    return [this] { display_->handleResize(); };
  }

  // Makes curses take the terminal as `rows` by `columns`, as a SIGWINCH would.
  std::function<void()> resizeTo(int rows, int columns) {
    return [=, this] {
      resizeterm(rows, columns);
      display_->handleResize();
    };
  }

  TerminalKind kind_ = kXterm;
  SCREEN* screen_ = nullptr;
  std::optional<terminal::TerminalScreen> display_;  // what is tested, on `screen_`
  vt::Screen terminal_;
};

// The backend's bell, between two presents.
void ringTheBell() {
  beep();
}

std::vector<std::string> optionTitles(int count) {
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i) titles.push_back("Option " + std::to_string(i) + " ........");
  return titles;
}

// An editing session's screens, each presented after the one before: the
// main screen, highlights, a 20-option menu's editor opened and closed, the
// Define Macro window with its text cursor, and a repaint after a resize.
TEST_F(TerminalScreen, EditorScreensArriveAsInVideoMemory) {
  for (const TerminalKind& kind : kTerminalKinds) {
    ScenarioOptions options;
    options.monochrome = kind.noColour;
    Scenario ed(options);
    menus_test::addMenu(ed, "Edit");
    menus_test::giveOptions(menuAt(menuData, 0), optionTitles(20));
    ed.moveTo(menus_test::kRestColumn, menus_test::kRestRow);
    open(kind);
    if (HasFatalFailure()) return;
    struct Step {
      const char* what;
      std::function<void()> act;
      std::function<void()> first = {};
    };
    const Step steps[] = {
        {"the main screen", [] {}},
        {"pointer on a menu slot", [&] { ed.moveTo(3, 6); }},
        {"pointer on the next slot", [&] { ed.moveTo(14, 8); }},
        {"the 20-option menu's editor", [&] { ed.clickAt(3, 6); }},
        {"pointer on an option", [&] { ed.moveTo(10, 12); }},
        {"the editor closed", [&] { ed.rightClick(); }},
        {"the macro pop-up", [&] { ed.clickAt(3, 16); }},
        {"Define Macro", [&] { ed.clickAt(11, 16); }},
        {"keys typed after a bell", [&] { ed.type("ab").key(keys::F1); }, ringTheBell},
        {"a repaint after a resize", [] {}, resizeToTheSameSize()},
        {"Define Macro closed", [&] { ed.moveTo(40, 10).bothButtons(); }},
        {"the pop-up closed", [&] { ed.rightClickAt(11, 16); }},
    };
    for (const Step& step : steps) {
      step.act();
      present(step.first);
      expectShownAsInVideoMemory(step.what);
    }
    closeTerminal();
  }
}

// The commonest frame: the pointer moved one cell to the right over blank
// cells of the Menu List.  Only the two cells' backgrounds change, so only
// the backgrounds are set, and the cell left of the cursor (which the last
// move left after the pointer) is reached with a backspace: 1 + 5 + 1 + 5 + 1
// bytes.
TEST_F(TerminalScreen, APointerMoveOverBlanksSetsOnlyTheBackgrounds) {
  Scenario ed;
  constexpr int kBlanks = 4;
  // Blanks alike in the rows of the Menu List, for the pointer to move over.
  auto blanksFrom = [](int column, int row) {
    const Cell* cells = platform::machine.video.cells[row];
    for (int i = 0; i < kBlanks; ++i)
      if (cells[column + i].ch != ' ' || !(cells[column + i] == cells[column])) return false;
    return true;
  };
  int column = -1, row = 5;
  for (; row < 12 && column < 0; ++row)
    for (int c = 1; c + kBlanks < 45 && column < 0; ++c)
      if (blanksFrom(c, row)) column = c;
  --row;
  ASSERT_GE(column, 0) << "no blanks in the Menu List";
  ed.moveTo(column, row);
  open(kXterm);
  if (HasFatalFailure()) return;
  present();
  for (int step = 1; step < kBlanks; ++step) {
    ed.moveTo(column + step, row);
    std::string bytes = present();
    expectShownAsInVideoMemory("the pointer " + std::to_string(step) + " cells on");
    // The first move starts from wherever the full frame left the cursor.
    if (step > 1) {
      EXPECT_EQ(bytes.size(), 13u) << escaped(bytes);
    }
  }
}

// Bit 7 of an attribute is blink: a menu of video 143 (8Fh) blinks in its
// option list editor, which shows it as the driver will, where the terminal
// can blink; nothing on the main screen blinks.
TEST_F(TerminalScreen, MenuWithTheBlinkBitBlinksInItsEditor) {
  for (const TerminalKind& kind : {kXterm, kTerminalKinds[1]}) {
    Scenario ed;
    menus_test::addMenu(ed, "Edit");
    menus_test::giveOptions(menuAt(menuData, 0), {"Copy", "Paste"});
    menuAt(menuData, 0)->video = 143;
    ed.moveTo(menus_test::kRestColumn, menus_test::kRestRow);
    open(kind);
    if (HasFatalFailure()) return;
    present();
    EXPECT_TRUE(blinkingCells().empty()) << kind.name << ": something blinks on the main screen";

    ed.clickAt(3, 6);
    menus_test::EditorBox box(0, menuAt(menuData, 0));
    present();
    expectShownAsInVideoMemory("the menu's editor");
    std::vector<std::pair<int, int>> blinking = blinkingCells();
    int boxCells = 0;
    for (int row = box.top; row < box.top + box.options + 4; ++row)
      for (int column = box.x; column < box.x + box.width + 4; ++column)
        if (platform::displayedCell(column, row).attr == 143 &&
            platform::displayedCell(column, row).ch != ' ')
          ++boxCells;
    if (kind.blinks) {
      EXPECT_GE(static_cast<int>(blinking.size()), boxCells) << kind.name;
      EXPECT_GT(boxCells, 0);
      for (auto [column, row] : blinking) {
        EXPECT_GE(column, box.x) << kind.name << ": only the box blinks";
        EXPECT_LT(column, box.x + box.width + 4) << kind.name << ": only the box blinks";
        EXPECT_GE(row, box.top) << kind.name << ": only the box blinks";
        EXPECT_LT(row, box.top + box.options + 4) << kind.name << ": only the box blinks";
      }
    } else {
      EXPECT_TRUE(blinking.empty()) << kind.name << ": the terminal has no blink";
    }
    ed.rightClick();
    present();
    EXPECT_TRUE(blinkingCells().empty()) << kind.name << ": blinking cells stayed";
    closeTerminal();
  }
}

// Without a UTF-8 locale curses draws the cells (box drawing in the
// terminal's line-drawing set, which the emulator does not model); the text
// cursor still hides and comes back where video memory has it, also when no
// cell changes meanwhile.
TEST_F(TerminalScreen, CursesDrawingHidesAndShowsTheCursorInPlace) {
  platform::machine.mouse.installed = false;
  platform::resetMachine();
  open(kXterm, false);
  if (HasFatalFailure()) return;
  platform::VideoState& video = platform::machine.video;
  const std::string text = "Define Macro";
  for (std::size_t i = 0; i < text.size(); ++i)
    video.cells[4][10 + i] = {static_cast<std::uint8_t>(text[i]), 0x0E};
  struct Step {
    const char* what;
    bool shown;
    int column, row;
    int changedRow = -1;  // a row whose cells change meanwhile
  };
  const Step steps[] = {
      {"shown", true, 10, 3},
      {"hidden", false, 10, 3},
      {"shown again in place", true, 10, 3},
      {"hidden while a cell changes elsewhere", false, 10, 3, 12},
      {"shown again in place", true, 10, 3},
      {"moved", true, 22, 4},
      {"shown elsewhere", true, 5, 20, 13},
  };
  for (const Step& step : steps) {
    video.cursorShape = step.shown ? 0x0607 : 0x2000;
    video.cursorColumn = step.column;
    video.cursorRow = step.row;
    if (step.changedRow >= 0) video.cells[step.changedRow][40] = {'x', 0x07};
    present();
    EXPECT_NE(vt::rowText(terminal_, 4).find(text), std::string::npos) << step.what;
    EXPECT_EQ(terminal_.cursorVisible, step.shown) << step.what;
    if (!step.shown) continue;
    EXPECT_EQ(terminal_.column, step.column) << step.what;
    EXPECT_EQ(terminal_.row, step.row) << step.what;
  }
}

// While the terminal is too small the notice alone shows, in the terminal's
// own colours whatever the editor drew last; the editor's screen comes back
// once it is large enough.
TEST_F(TerminalScreen, TheSizeNoticeIsInTheTerminalsOwnColours) {
  for (const TerminalKind& kind : kTerminalKinds) {
    Scenario ed;
    ed.clickAt(3, 16);   // the macro pop-up, in the macro list's colours
    ed.clickAt(11, 16);  // Define Macro, with its text cursor
    open(kind);
    if (HasFatalFailure()) return;
    present();
    expectShownAsInVideoMemory("Define Macro");
    present(resizeTo(20, 70));
    EXPECT_NE(vt::rowText(terminal_, 0).find("Please make the terminal"), std::string::npos)
        << kind.name << ": " << vt::rowText(terminal_, 0);
    EXPECT_NE(vt::rowText(terminal_, 2).find("(now 70 x 20)"), std::string::npos)
        << kind.name << ": " << vt::rowText(terminal_, 2);
    int coloured = 0;
    for (int row = 0; row < 20; ++row) {
      for (int column = 0; column < 70; ++column) {
        const vt::Cell& cell = terminal_.cells[row][column];
        if (cell.pen == vt::Pen{}) continue;
        if (++coloured <= 3) {
          ADD_FAILURE() << kind.name << ": cell (" << column << ", " << row
                        << ") of the notice shows " << describe(cell);
        }
      }
    }
    EXPECT_EQ(coloured, 0) << kind.name << ": cells not in the terminal's own colours";
    if (kind.hidesCursor) {
      EXPECT_FALSE(terminal_.cursorVisible) << kind.name;
    }
    present(resizeTo(25, 80));
    expectShownAsInVideoMemory("Define Macro again");
    closeTerminal();
  }
}

// The text cursor takes the shape the PC's cursor has, where the terminal
// has cursor styles: the underline the editor shows, a block for a shape
// from the top of the cell; again after a repaint, which follows a stop.
TEST_F(TerminalScreen, TheTextCursorTakesThePcsShape) {
  for (const TerminalKind& kind : kTerminalKinds) {
    platform::machine.mouse.installed = false;
    platform::resetMachine();
    open(kind);
    if (HasFatalFailure()) return;
    platform::VideoState& video = platform::machine.video;
    video.cursorColumn = 3;
    video.cursorRow = 5;
    struct Step {
      const char* what;
      std::uint16_t shape;
      int style;                    // where the terminal has styles
      bool givenBackFirst = false;  // a stop set the terminal's own style back and repaints
    };
    const Step steps[] = {
        {"the underline of scan lines 6 to 7", 0x0607, kBlinkingUnderline},
        {"hidden", 0x2000, kBlinkingUnderline},
        {"shown again", 0x0607, kBlinkingUnderline},
        {"a block", 0x0007, kBlinkingBlock},
        {"the underline again", 0x0607, kBlinkingUnderline},
        {"after a stop and its continue", 0x0607, kBlinkingUnderline, true},
    };
    for (const Step& step : steps) {
      video.cursorShape = step.shape;
      if (step.givenBackFirst && kind.cursorStyles) vt::feed(terminal_, "\x1B[2 q");
      present(step.givenBackFirst ? resizeToTheSameSize() : std::function<void()>{});
      EXPECT_EQ(terminal_.cursorStyle, kind.cursorStyles ? step.style : 0)
          << kind.name << ", " << step.what;
    }
    closeTerminal();
  }
}

// Random screens and random changes between them, built from runs, so that
// every way of writing a row is met: blanks to the end of a row and within
// it, repeated characters, gaps cheaper to write over than to move across,
// the cursor on every kind of cell.
TEST_F(TerminalScreen, RandomChangesArriveAsInVideoMemory) {
  constexpr std::uint8_t kGlyphs[] = {' ', ' ', 0x00, '.', 'a', 0xC4, 0xCD, 0xBA, 0xDB, 0x18};
  constexpr std::uint8_t kAttributes[] = {0x07, 0x0A, 0x1A, 0x5A, 0x70, 0x0F, 0x8F, 0x46,
                                          0x1E, 0x00, 0x01, 0x09, 0x78, 0x17, 0x87};
  for (const TerminalKind& kind : kTerminalKinds) {
    platform::machine.mouse.installed = false;
    platform::resetMachine();
    open(kind);
    if (HasFatalFailure()) return;
    std::mt19937 random(12);
    auto pick = [&](auto& table) {
      return table[std::uniform_int_distribution<std::size_t>(0, std::size(table) - 1)(random)];
    };
    auto number = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 300; ++round) {
      int runs = round == 0 ? 200 : number(1, 12);
      for (int run = 0; run < runs; ++run) {
        int row = number(0, platform::kRows - 1), column = number(0, platform::kColumns - 1);
        int length = number(1, 80 - column);
        Cell cell{pick(kGlyphs), pick(kAttributes)};
        for (int i = 0; i < length; ++i) platform::machine.video.cells[row][column + i] = cell;
      }
      platform::VideoState& video = platform::machine.video;
      video.cursorShape = number(0, 2) == 0 ? 0x2000 : 0x0607;
      video.cursorColumn = number(0, platform::kColumns - 1);
      video.cursorRow = number(0, platform::kRows - 1);
      int between = number(0, 40);
      present(between == 0  ? resizeToTheSameSize()
              : between < 5 ? std::function<void()>(ringTheBell)
                            : nullptr);
      expectShownAsInVideoMemory("round " + std::to_string(round));
      if (HasFailure()) break;
    }
    closeTerminal();
  }
}

}  // namespace

// The built editor on the Linux text console, with gpm's mouse: a Debian
// guest of the host's own release booted under qemu, the editor on tty1 in
// VGA text mode, driven through qemu's PS/2 mouse and keyboard and read back
// from video memory; its screens and files are set against the same session
// in tmux.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437_unicode.h"
#include "support/console_guest.h"
#include "support/editing_run.h"
#include "support/shell_command.h"
#include "support/tmux_editor.h"
#include "vt_screen.h"

namespace {

using console::Guest;
using console::VgaCell;
using console::VgaScreen;

// CGA colour numbers (blue = 1, red = 4) by ANSI ones (red = 1, blue = 4).
constexpr std::uint8_t kAnsiToCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint8_t kBlinkBit = 0x80, kIntenseBit = 0x08;

// The attribute byte a VGA text screen would need to show the cell as tmux
// does: the terminal's own colours are the console's grey on black, the
// bright colours and bold the intensity bit, blink bit 7.
std::uint8_t attributeOf(const vt::Pen& pen) {
  std::uint8_t foreground = 7, background = 0;
  if (pen.foreground >= 0) foreground = kAnsiToCga[pen.foreground & 7];
  if (pen.foreground >= 8 || pen.bold) foreground |= kIntenseBit;
  if (pen.background >= 0) background = kAnsiToCga[pen.background & 7];
  if (pen.reverse) std::swap(foreground, background);
  return static_cast<std::uint8_t>(foreground | background << 4 | (pen.blink ? kBlinkBit : 0));
}

bool blank(char32_t glyph) {
  return glyph == U' ' || glyph == U'\u00A0';
}

// Whether the console's cell looks as the pane's: the same glyph in the same
// colours; a blank shows only its background.
bool looksAlike(const VgaCell& console, const vt::Cell& pane) {
  char32_t glyph = platform::kCp437ToUnicode[console.ch];
  std::uint8_t expected = attributeOf(pane.pen);
  if (blank(glyph) && blank(pane.glyph)) return (console.attr & 0x70) == (expected & 0x70);
  return glyph == pane.glyph && console.attr == expected;
}

// The cells that differ, each as "row,column: console ch/attr, tmux glyph/attr".
std::string differences(const VgaScreen& console, const vt::Screen& pane) {
  std::string list;
  int count = 0;
  for (int row = 0; row < console::kRows; ++row)
    for (int column = 0; column < console::kColumns; ++column) {
      const VgaCell& c = console[row][column];
      const vt::Cell& p = pane.cells[row][column];
      if (looksAlike(c, p)) continue;
      if (++count > 12) continue;
      char line[96];
      std::snprintf(line, sizeof line, "  %d,%d: console %02X/%02X, tmux U+%04X/%02X\n", row,
                    column, c.ch, c.attr, static_cast<unsigned>(p.glyph), attributeOf(p.pen));
      list += line;
    }
  if (count > 12) list += "  ... " + std::to_string(count - 12) + " more\n";
  return list;
}

// tmux's names of the keys of the editing run, as qemu's monitor names them.
std::string qemuKey(const std::string& tmuxKey) {
  static const std::pair<const char*, const char*> kKeys[] = {
      {"Enter", "ret"}, {"C-c", "ctrl-c"}, {"F1", "f1"}, {"Escape", "esc"}};
  for (const auto& [tmux, qemu] : kKeys)
    if (tmuxKey == tmux) return qemu;
  ADD_FAILURE() << "no qemu name for the key " << tmuxKey;
  return "";
}

void runOnConsole(Guest& guest, const Action& a) {
  switch (a.kind) {
    case Action::Click:
      guest.click(a.column, a.row);
      break;
    case Action::RightClick:
      guest.click(a.column, a.row, console::Button::Right);
      break;
    case Action::BothButtons:
      guest.bothButtons(a.column, a.row);
      break;
    case Action::Key:
      guest.sendKey(qemuKey(a.terminalKey));
      break;
    case Action::Text:
      guest.type(a.text);
      break;
  }
  if (a.shownRow >= 0) {
    ASSERT_TRUE(guest.waitFor(a.shownRow, a.shown))
        << "console run: \"" << a.shown << "\" is not on row " << a.shownRow << "\n"
        << console::screenText(guest.screen());
  }
  guest.settle();
}

constexpr const char* kTitle = "Mouse  Menu  Editor  Version  1.30";

// The whole guest is booted once for all the tests: that takes the most time.
class OnTheConsole : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    why_ = console::whyNoGuest();
    if (why_.empty()) why_ = whyNoRealTerminal();
    if (!why_.empty()) {
      // CTest's sign that the test did not run.
      std::printf("[ console  ] The console test cannot run here: %s\n", why_.c_str());
      return;
    }
    guest_ = new Guest(console::guestCache(), {editorBinary()});
    if (!guest_->booted()) {
      // A guest that never comes up says nothing of the editor: under an
      // emulated CPU on a loaded machine its kernel can starve before the
      // agent starts.  Everything after a boot still has to pass.
      why_ = "the guest did not boot here (" + guest_->failure() + ")";
      std::printf("[ console  ] The console test cannot run here: %s\n", why_.c_str());
      return;
    }
    if (guest_->booted())
      std::printf("[ console  ] guest booted in %.1f s under %s\n",
                  static_cast<double>(guest_->bootTime().count()) / 1000,
                  guest_->accelerator().c_str());
  }
  static void TearDownTestSuite() {
    delete guest_;
    guest_ = nullptr;
  }

  void SetUp() override {
    if (!why_.empty()) GTEST_SKIP() << why_;
    ASSERT_TRUE(guest_->booted()) << guest_->failure();
  }

  // Starts the editor on tty1, with the console's TERM, in a new folder that
  // is its drive C:; the console shows how it ended, and /run/mme/status
  // keeps it.  An editor left by a test before is ended first, and the folder
  // removed once its shell has written how it ended (it would write into the
  // folder while it is removed).
  void startEditor() {
    CommandResult started = guest_->run(
        "if [ -f /run/mme/pid ] && kill -9 $(cat /run/mme/pid) 2>/dev/null; then "
        "for i in $(seq 100); do [ -f /run/mme/status ] && break; sleep 0.1; done; fi; "
        "rm -rf /run/mme && "
        "mkdir -p /run/mme/c && cd /run/mme/c && openvt -c 1 -f -s -- sh -c " +
        shellWord("sh -c 'echo $$ >/run/mme/pid; exec env TERM=linux "
                  "LD_LIBRARY_PATH=/mnt/payload/lib /mnt/payload/mme' 2>/run/mme/stderr; s=$?; "
                  "echo $s >/run/mme/status.new; mv /run/mme/status.new /run/mme/status; echo "
                  "\"editor ended $s\""));
    ASSERT_EQ(started.status, 0) << started.out;
  }

  // How the editor ended; empty while it runs on.
  std::string endStatus(std::chrono::seconds limit = std::chrono::seconds(30)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    do {
      CommandResult status = guest_->run("cat /run/mme/status 2>/dev/null");
      if (status.status == 0 && !status.out.empty()) return status.out;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    return "";
  }

  // The editor in tmux and on the console, each at its main screen, the two
  // alike.
  void startBoth(TmuxEditor& tmux) {
    tmux.start(editorBinary(), "(eval \"$MME\"; echo \"editor ended $?\"); read line");
    ASSERT_TRUE(tmux.waitFor(1, kTitle)) << tmux.screenText();
    guest_->homeMouse();
    startEditor();
    ASSERT_TRUE(guest_->waitFor(1, kTitle)) << console::screenText(guest_->screen());
    tmux.settle();
    guest_->settle();
    expectAlike(tmux, "the main screen");
  }

  // The console shows what tmux does, once it has caught up: a key reaches
  // the guest through its emulated keyboard, and takes its time under load.
  void expectAlike(TmuxEditor& tmux, const std::string& where) {
    vt::Screen pane = paneCells(tmux);
    std::string differ;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      differ = differences(guest_->screen(), pane);
      if (differ.empty()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    FAIL() << where << ": the cells that differ\n"
           << differ << console::screenText(guest_->screen());
  }

  // One action in tmux and on the console; then both show the same cells.
  void runBoth(TmuxEditor& tmux, const Action& action) {
    runInTerminal(tmux, {action});
    runOnConsole(*guest_, action);
    ASSERT_FALSE(HasFatalFailure());
    expectAlike(tmux, "after the step");
  }

  static std::string why_;
  static Guest* guest_;
};

std::string OnTheConsole::why_;
Guest* OnTheConsole::guest_ = nullptr;

// The editing run of the tmux test, step by step on the console and in tmux
// at once: after every step both show the same cells, and both save the same
// files.  Quit ends the editor with 0 and gives the console back to gpm,
// which draws its own pointer again.
TEST_F(OnTheConsole, AnEditingRunWithGpmShowsAndSavesWhatTmuxDoes) {
  TmuxEditor tmux;
  startBoth(tmux);
  ASSERT_FALSE(HasFatalFailure());
  for (std::size_t step = 0; step + 1 < kEditingRun.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    const Action& action = kEditingRun[step];
    runBoth(tmux, action);
    ASSERT_FALSE(HasFatalFailure());
    // The README's picture of the console (doc/console.png): the option
    // list editor with the option data box open.
    if (action.shown == "Modify  Macro:") {
      EXPECT_TRUE(guest_->screendump(fs::path(std::getenv("MME_BINARY_DIR")) / "console.png"));
    }
  }
  runInTerminal(tmux, {kEditingRun.back()});
  runOnConsole(*guest_, kEditingRun.back());
  ASSERT_TRUE(tmux.waitFor(-1, "editor ended 0")) << tmux.screenText();
  EXPECT_EQ(endStatus(), "0") << guest_->run("cat /run/mme/stderr").out;
  ASSERT_TRUE(guest_->waitFor(-1, "editor ended 0")) << console::screenText(guest_->screen());

  std::vector<std::uint8_t> compiled = readFile(tmux.directory() / "TEST.KMU");
  ASSERT_FALSE(compiled.empty());
  EXPECT_EQ(guest_->fileBytes("/run/mme/c/TEST.KMU"), compiled);
  EXPECT_EQ(guest_->fileBytes("/run/mme/c/TEST.KMT"), readFile(tmux.directory() / "TEST.KMT"));

  // gpm's pointer is the cell under it with both colours complemented.
  constexpr std::uint8_t kPointerComplement = 0x77;
  guest_->moveTo(40, 12);
  guest_->settle();
  VgaCell before = guest_->screen()[12][30];
  guest_->moveTo(30, 12);
  guest_->settle();
  VgaCell after = guest_->screen()[12][30];
  EXPECT_EQ(after.ch, before.ch);
  EXPECT_EQ(after.attr, before.attr ^ kPointerComplement)
      << "gpm draws no pointer after the editor ended";
}

// A menu whose video attribute blinks, bright yellow on red (0CEh): the
// console shows its colours, the intensity and the blink bit as tmux does.
TEST_F(OnTheConsole, ABlinkingBrightMenuLooksAsInTmux) {
  constexpr int kBlink = 0x80;
  const std::vector<Action> run = {
      click(20, 4, 6, "Add New Menu"),
      click(22, 6, 8, "Menu"),
      text("Edit"),
      key(keys::Enter, "Enter", 6, " Edit "),
      click(3, 6, 8, " Edit "),    // its box
      click(9, 8, 12, "Attr."),    // the box's title: the menu's pop-up
      click(16, 12, 16, "Video"),  // the attribute dialog
      click(22, 16, 18, "VIDEO"),  // its video field
      text("206"),                 // 0CEh
      key(keys::Enter, "Enter", 16, "206"),
  };
  {
    Scenario ed;
    runScripted(ed, run);
    ASSERT_FALSE(HasFatalFailure());
    // The video value in its own attribute (inverted, lit under the pointer).
    ASSERT_EQ(ed.attrAt(28, 16) & kBlink, kBlink);
  }
  TmuxEditor tmux;
  startBoth(tmux);
  ASSERT_FALSE(HasFatalFailure());
  for (std::size_t step = 0; step < run.size(); ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    runBoth(tmux, run[step]);
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_EQ(guest_->screen()[16][28].attr & kBlink, kBlink);
}

// The keys of the Define Macro window's text, rows 5 on, as one string: the
// window lays them out in lines inside its frame.
std::string macroWindowKeys(const VgaScreen& screen) {
  std::string keys;
  for (int row = 5; row < 21; ++row) {
    std::string line = console::rowText(screen, row).substr(3, 74);
    line.erase(line.find_last_not_of(' ') + 1);
    keys += line;
  }
  return keys;
}

// The console's own key sequences (terminfo linux) reach the editor as the PC
// keys they stand for, shown by their names in the Define Macro window; where
// the console's keymap sends the same bytes for two keys, the plain key.
TEST_F(OnTheConsole, TheConsolesKeysReachTheEditorAsPcKeys) {
  struct Case {
    const char* key;  // as qemu's monitor names it
    std::string shown;
  };
  const std::string shift = "\x18";  // the up arrow that names Shift
  const Case cases[] = {
      {"f1", "[F1]"},
      {"f5", "[F5]"},
      {"f6", "[F6]"},
      {"f10", "[F10]"},
      {"shift-f3", shift + "F3"},
      {"shift-f5", shift + "F5"},
      {"shift-f10", shift + "F10"},
      {"alt-x", "~X"},
      {"alt-1", "~1"},
      {"ctrl-c", "^C"},
      {"home", "[HOME]"},
      {"end", "[END]"},
      {"pgup", "[PGUP]"},
      {"pgdn", "[PGDN]"},
      {"insert", "[INS]"},
      {"delete", "[DEL]"},
      {"up", "[UP]"},
      {"left", "[LFT]"},
      {"tab", "[TAB]"},
      {"esc", "[ESC]"},
      // The console's limits: its keymap sends these as the plain key, and
      // Shift+F1 as F11, which the PC keyboard had not: refused.
      {"ctrl-left", "[LFT]"},
      {"shift-tab", "[TAB]"},
      {"ctrl-f5", "[F5]"},
      {"shift-f1", ""},
  };

  guest_->homeMouse();
  startEditor();
  ASSERT_TRUE(guest_->waitFor(1, kTitle)) << console::screenText(guest_->screen());
  guest_->click(3, 16);   // the macro Up
  guest_->click(11, 16);  // Modify
  ASSERT_TRUE(guest_->waitFor(24, "L_Btn/Ins, R_Btn/Del")) << console::screenText(guest_->screen());
  guest_->settle();
  std::string expected = macroWindowKeys(guest_->screen());
  ASSERT_EQ(expected, "[UP]");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    guest_->sendKey(c.key);
    expected += c.shown;
    guest_->settle();
    EXPECT_EQ(macroWindowKeys(guest_->screen()), expected);
    expected = macroWindowKeys(guest_->screen());
  }
}

constexpr const char* kNoGpmHint =
    "mme: the Linux console's mouse is gpm, which does not answer: install and start it "
    "(apt-get install gpm)";

// Where gpm does not run, the console behaves as a terminal without a mouse,
// and the remedy follows the message.
TEST_F(OnTheConsole, WithoutGpmTheEditorSaysItFindsNoMouse) {
  ASSERT_EQ(guest_->run("systemctl stop gpm").status, 0);
  startEditor();
  std::string status = endStatus();
  CommandResult restarted =
      guest_->run("systemctl start gpm && until [ -S /dev/gpmctl ]; do sleep 0.1; done");
  std::string hint = guest_->run("cat /run/mme/stderr").out;
  EXPECT_EQ(status, "1");
  EXPECT_TRUE(guest_->waitFor(-1, "Cannot find Kmouse")) << console::screenText(guest_->screen());
  EXPECT_EQ(hint, kNoGpmHint);
  EXPECT_EQ(restarted.status, 0) << restarted.out;
}

}  // namespace

// The built editor in a real terminal: tmux at 80 x 25, driven by the byte
// sequences a terminal sends for the mouse and keys, read back from the pane.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "support/known_files.h"
#include "support/scenario.h"
#include "support/shell_command.h"
#include "vt_screen.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command and returns what it printed.
std::string run(const std::string& command) {
  return runShellCommand(command).out;
}

bool haveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

std::string editorBinary() {
  const char* dir = std::getenv("MME_BINARY_DIR");
  if (!dir) return "";
  fs::path binary = fs::path(dir) / "mme";
  return fs::exists(binary) ? binary.string() : "";
}

// tmux gives each window a pseudo-terminal; a system without /dev/pts has none.
bool canOpenPseudoTerminal() {
  int controller = posix_openpt(O_RDWR | O_NOCTTY);
  if (controller < 0) return false;
  bool usable = grantpt(controller) == 0 && unlockpt(controller) == 0;
  if (usable) {
    const char* name = ptsname(controller);
    int terminal = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    usable = terminal >= 0;
    if (terminal >= 0) close(terminal);
  }
  close(controller);
  return usable;
}

// Why the built editor cannot be run in a real terminal here; empty when it can.
std::string whyNoRealTerminal() {
  if (!haveTmux()) return "tmux is not installed: the real-terminal test cannot run";
  if (!canOpenPseudoTerminal())
    return "no pseudo-terminal can be opened (is /dev/pts mounted?): the real-terminal test "
           "cannot run";
  if (editorBinary().empty())
    return "no mme binary in MME_BINARY_DIR (run through CTest after a full build)";
  return "";
}

std::string hex(const std::string& bytes) {
  std::string out;
  char part[4];
  for (unsigned char c : bytes) {
    std::snprintf(part, sizeof part, "%02x ", c);
    out += part;
  }
  return out;
}

// SGR 1006 reports for a cell (column, row counted from 0).
std::string sgrMove(int column, int row) {
  return "\x1B[<35;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
}
std::string sgrButton(int button, int column, int row, bool press) {
  return "\x1B[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (press ? "M" : "m");
}

// A private tmux server with one 80 x 25 window running the editor in a
// scratch directory, which is its drive C:.
class TmuxEditor {
 public:
  TmuxEditor() : socket_("mme-test-" + std::to_string(getpid())) {
    directory_ = fs::temp_directory_path() / socket_;
    fs::create_directories(directory_);
  }

  ~TmuxEditor() {
    tmux("kill-server");
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
    fs::remove(pidFile(), ignored);
    fs::remove(bellFile(), ignored);
  }

  // Runs `script` in the window's shell; "$MME" starts the editor in the
  // scratch directory and leaves its process id where `editorPid` reads it.
  void start(const std::string& binary, const std::string& script) {
    std::string mme = "(cd " + shellWord(directory_.string()) + " && sh -c 'echo $$ > " +
                      pidFile().string() + " && exec \"$0\"' " + shellWord(binary) + ")";
    std::string command = "MME=" + shellWord(mme) + "; " + script;
    tmux("-f /dev/null new-session -d -x 80 -y 25 -s mme " + shellWord(command));
  }

  std::string editorPid() {
    FILE* file = std::fopen(pidFile().c_str(), "r");
    if (!file) return "";
    char buffer[32] = {};
    std::size_t count = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    std::string pid(buffer, count);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
  }

  std::string tmux(const std::string& arguments) {
    return run("tmux -L " + socket_ + " " + arguments);
  }

  std::vector<std::string> screen() {
    std::vector<std::string> rows;
    std::string text = tmux("capture-pane -p -t mme");
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      rows.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    rows.resize(25);
    return rows;
  }

  // Waits until `text` shows on `row`, or on any row when `row` is -1.
  bool waitFor(int row, const std::string& text,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return waitForAny(row, {text}, limit);
  }
  // Waits until one of `texts` shows.
  bool waitForAny(int row, std::initializer_list<std::string> texts,
                  std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    do {
      std::vector<std::string> rows = screen();
      for (int r = 0; r < 25; ++r)
        for (const std::string& text : texts)
          if ((row < 0 || r == row) && rows[r].find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

  std::string screenText() {
    std::string text;
    for (const std::string& row : screen()) text += row + "\n";
    return text;
  }

  void sendBytes(const std::string& bytes) { tmux("send-keys -t mme -H " + hex(bytes)); }
  // A paste as the terminal gives it: marked when the editor asked for that.
  void paste(const std::string& text) {
    fs::path buffer = directory_.string() + ".paste";
    FILE* file = std::fopen(buffer.c_str(), "wb");
    if (!file) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    tmux("load-buffer " + shellWord(buffer.string()));
    tmux("paste-buffer -p -t mme");
    fs::remove(buffer);
  }
  void sendKey(const std::string& name) { tmux("send-keys -t mme " + name); }
  void sendText(const std::string& text) { tmux("send-keys -t mme -l " + shellWord(text)); }

  void moveTo(int column, int row) { sendBytes(sgrMove(column, row)); }
  void click(int column, int row, int button = 0) {
    sendBytes(sgrMove(column, row) + sgrButton(button, column, row, true) +
              sgrButton(button, column, row, false));
  }

  void bothButtons(int column, int row) {
    sendBytes(sgrMove(column, row) + sgrButton(0, column, row, true) +
              sgrButton(2, column, row, true) + sgrButton(0, column, row, false) +
              sgrButton(2, column, row, false));
  }

  // Waits until the screen has stayed the same for a moment.
  void settle() {
    std::string before = screenText();
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      std::string now = screenText();
      if (now == before) return;
      before = now;
    }
  }

  std::string paneState(const std::string& format) {
    std::string value = tmux("display -p -t mme " + shellWord(format));
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  const fs::path& directory() const { return directory_; }

  // From now on every bell of the window is counted.
  void countBells() {
    tmux("set-hook -g alert-bell " +
         shellWord("run-shell " + shellWord("echo >> " + shellWord(bellFile().string()))));
  }
  // The bells counted once `expected` have come (or a moment passed), and the
  // screen has settled, so that late ones are counted too.
  int bells(int expected) {
    auto count = [this] {
      std::string lines = run("cat " + shellWord(bellFile().string()));
      return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
    };
    for (int i = 0; i < 50 && count() < expected; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    settle();
    return count();
  }

 private:
  fs::path pidFile() const { return directory_.string() + ".pid"; }
  fs::path bellFile() const { return directory_.string() + ".bells"; }

  std::string socket_;
  fs::path directory_;
};

class TerminalInTmux : public ::testing::Test {
 protected:
  // The editor once, then the shell reports how it ended and, after a line
  // of input, starts a second instance in the same terminal.  The shell runs
  // with job control, as one at a terminal does: the editor runs in a
  // process group of its own whose parent is in another, so that a stop
  // really stops it until a continue.  (The subshell waits for the editor
  // without job control, so the shell does not take the terminal meanwhile.)
  virtual std::string script() const {
    return "set -m; (eval \"$MME\"; echo \"editor ended $?\"); read line; eval \"$MME\"";
  }

  void SetUp() override {
    std::string why = whyNoRealTerminal();
    if (!why.empty()) GTEST_SKIP() << why;
    binary_ = editorBinary();
    editor_.start(binary_, script());
    ASSERT_TRUE(editor_.waitFor(1, "Mouse  Menu  Editor  Version  1.30"))
        << "the title bar never appeared";
  }

  std::string binary_;
  TmuxEditor editor_;
};

constexpr const char* kFileStatus = "Disk I/O or End of Menu Editing";

TEST_F(TerminalInTmux, MainScreenAnswersTheMouse) {
  EXPECT_EQ(editor_.paneState("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "1 1 1");
  editor_.moveTo(58, 1);  // the word "File" in the title bar
  EXPECT_TRUE(editor_.waitFor(24, kFileStatus)) << "no status text over the File box";
  editor_.moveTo(20, 18);  // away again, over the macro list panel
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(editor_.screen()[24].find(kFileStatus), std::string::npos);
}

// The terminal after the editor ended: main screen, no mouse reporting,
// cursor shown, line editing and echo back on, pastes no longer marked (the
// shell reading a line would echo the marks).
void expectTerminalGivenBack(TmuxEditor& editor) {
  EXPECT_EQ(editor.paneState("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{cursor_flag}"),
            "0 0 0 1");
  std::string modes = run("stty -a < " + shellWord(editor.paneState("#{pane_tty}")));
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo"), std::string::npos) << modes;
  editor.paste("pasted");
  EXPECT_TRUE(editor.waitFor(-1, "pasted")) << editor.screenText();
  EXPECT_EQ(editor.screenText().find("200~"), std::string::npos) << editor.screenText();
}

TEST_F(TerminalInTmux, SigtermGivesTheTerminalBackAndASecondInstanceWorks) {
  std::string pid = editor_.editorPid();
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(std::system(("kill -TERM " + pid).c_str()), 0);
  ASSERT_TRUE(editor_.waitFor(-1, "editor ended 143")) << editor_.screenText();
  expectTerminalGivenBack(editor_);

  editor_.sendKey("Enter");
  ASSERT_TRUE(editor_.waitFor(1, "Mouse  Menu  Editor  Version  1.30"));
  EXPECT_EQ(editor_.paneState("#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}"), "1 1 1");
  editor_.moveTo(58, 1);
  EXPECT_TRUE(editor_.waitFor(24, kFileStatus));
}

// While the terminal is too small the notice alone shows: the text cursor of
// the Define Macro window must not blink after it, and must come back with
// the window once the terminal is large enough again.
TEST_F(TerminalInTmux, TheSizeNoticeHidesTheTextCursorUntilTheScreenReturns) {
  editor_.click(3, 16);   // the macro Up
  editor_.click(11, 16);  // Modify
  ASSERT_TRUE(editor_.waitFor(24, "L_Btn/Ins, R_Btn/Del")) << editor_.screenText();
  editor_.settle();
  ASSERT_EQ(editor_.paneState("#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 7,5");
  editor_.tmux("resize-window -t mme -x 70 -y 20");
  ASSERT_TRUE(editor_.waitFor(0, "Please make the terminal")) << editor_.screenText();
  editor_.settle();
  EXPECT_EQ(editor_.paneState("#{cursor_flag}"), "0");
  editor_.tmux("resize-window -t mme -x 80 -y 25");
  ASSERT_TRUE(editor_.waitFor(4, "Define Macro")) << editor_.screenText();
  editor_.settle();
  EXPECT_EQ(editor_.paneState("#{cursor_flag} #{cursor_x},#{cursor_y}"), "1 7,5");
}

// A paste is one burst of keys: its refusals ring once, and escape sequences
// in it are text.  A character code page 437 lacks is a refused key.
TEST_F(TerminalInTmux, APasteIsOneBurstAndACharacterOutsideCp437IsRefused) {
  editor_.countBells();
  editor_.click(20, 4);  // Add New Menu
  editor_.click(22, 6);  // its title field
  ASSERT_TRUE(editor_.waitFor(8, "Menu")) << editor_.screenText();
  editor_.settle();
  std::string title;
  for (int i = 0; i < 60; ++i) title += static_cast<char>('a' + i % 26);
  editor_.paste(title);  // 35 characters too many
  ASSERT_TRUE(editor_.waitFor(24, title.substr(0, 25))) << editor_.screenText();
  EXPECT_EQ(editor_.bells(1), 1) << "one bell and one pause for the whole paste";
  editor_.sendKey("Enter");
  ASSERT_TRUE(editor_.waitFor(6, " abcdefghij ")) << editor_.screenText();

  editor_.click(3, 16);   // the macro Up
  editor_.click(11, 16);  // Modify
  ASSERT_TRUE(editor_.waitFor(24, "L_Btn/Ins, R_Btn/Del")) << editor_.screenText();
  editor_.settle();
  std::string keys = "x\x1B[By";
  for (int i = 0; i < 30; ++i) keys += "\xC3\xA9\xE2\x82\xAC";  // e acute and the euro sign
  editor_.paste(keys + "z");
  // tmux 3.8 pastes an ESC as the two characters ^[, older ones as the byte.
  ASSERT_TRUE(editor_.waitForAny(5, {"[UP]x[ESC][Byz", "[UP]x^[[Byz"})) << editor_.screenText();
  EXPECT_EQ(editor_.bells(2), 2);
  editor_.sendText("\xE2\x82\xAC");  // typed on its own
  EXPECT_EQ(editor_.bells(3), 3);
  editor_.bothButtons(40, 10);
  ASSERT_TRUE(editor_.waitFor(18, "Modify")) << editor_.screenText();
  EXPECT_EQ(editor_.screen()[4].find("Define Macro"), std::string::npos) << editor_.screenText();
}

// Waits until the pane's state in `format` reads `expected`.
bool waitForState(TmuxEditor& editor, const std::string& format, const std::string& expected) {
  for (int i = 0; i < 100; ++i) {
    if (editor.paneState(format) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The state letter `ps` gives the process: S sleeping, T stopped.
char processState(const std::string& pid) {
  std::string state = run("ps -o stat= -p " + pid);
  return state.empty() ? '?' : state[0];
}

// The pane as cells, read back through the emulator from tmux's own account
// of it (colours and attributes as escape sequences).
vt::Screen paneCells(TmuxEditor& editor) {
  std::string text = editor.tmux("capture-pane -e -p -t mme");
  std::string lines;
  for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  vt::Screen screen;
  vt::feed(screen, lines);
  return screen;
}

// The cells of two panes that look different; blanks by their background.
int cellsLookingDifferent(const vt::Screen& a, const vt::Screen& b) {
  int differ = 0;
  for (int row = 0; row < vt::kRows; ++row)
    for (int column = 0; column < vt::kColumns; ++column)
      if (!vt::sameLook(a.cells[row][column], b.cells[row][column])) ++differ;
  return differ;
}

// A job-control stop gives the terminal back; after the continue the screen
// is exactly what it was before, the text cursor's visibility and place
// included, and the cursor still hides and shows with the editor's screen.
TEST_F(TerminalInTmux, StopAndContinueShowTheScreenAsItWas) {
  std::string pid = editor_.editorPid();
  ASSERT_FALSE(pid.empty());
  // Where a hidden cursor stands does not show.
  auto cursor = [&] {
    std::string state = editor_.paneState("#{cursor_flag} #{cursor_x},#{cursor_y}");
    return state[0] == '1' ? state : std::string("hidden");
  };
  auto stopAndContinue = [&](const std::string& where) {
    SCOPED_TRACE(where);
    editor_.settle();
    vt::Screen screen = paneCells(editor_);
    std::string cursorBefore = cursor();
    ASSERT_EQ(std::system(("kill -TSTP " + pid).c_str()), 0);
    ASSERT_TRUE(waitForState(editor_, "#{alternate_on} #{mouse_any_flag}", "0 0"))
        << "the stop did not give the terminal back";
    EXPECT_EQ(processState(pid), 'T') << "the editor runs on";
    ASSERT_EQ(std::system(("kill -CONT " + pid).c_str()), 0);
    ASSERT_TRUE(waitForState(editor_, "#{alternate_on} #{mouse_any_flag}", "1 1"));
    editor_.settle();
    EXPECT_EQ(cellsLookingDifferent(paneCells(editor_), screen), 0) << editor_.screenText();
    EXPECT_EQ(cursor(), cursorBefore);
  };
  ASSERT_EQ(cursor(), "hidden");
  stopAndContinue("main screen, text cursor hidden");

  editor_.click(3, 16);   // the macro Up
  editor_.click(11, 16);  // Modify
  ASSERT_TRUE(editor_.waitFor(24, "L_Btn/Ins, R_Btn/Del")) << editor_.screenText();
  editor_.settle();
  ASSERT_EQ(cursor(), "1 7,5");
  stopAndContinue("Define Macro, text cursor shown");

  editor_.bothButtons(40, 10);  // closes the window
  EXPECT_TRUE(waitForState(editor_, "#{cursor_flag}", "0")) << "the cursor stayed after the window";
  stopAndContinue("the macro's pop-up, text cursor hidden again");
  editor_.click(11, 16, 2);  // closes the pop-up
  editor_.moveTo(58, 1);
  EXPECT_TRUE(editor_.waitFor(24, kFileStatus)) << "the editor no longer answers the mouse";
}

// The editor as `tmux new ... 'mme'` starts it: in the window's first process
// group, where every parent is in the group or outside the terminal's
// session.  The group is orphaned, so the kernel discards the stop of a
// SIGTSTP, and nothing would send the continue.
class OrphanedInTmux : public TerminalInTmux {
 protected:
  std::string script() const override {
    return "eval \"$MME\"; echo \"editor ended $?\"; read line";
  }
};

// A stop that cannot happen leaves the editor as it was: in the terminal,
// with the screen unchanged and answering the mouse, not running on unseen.
TEST_F(OrphanedInTmux, AStopThatTheKernelDiscardsLeavesTheTerminalToTheEditor) {
  std::string pid = editor_.editorPid();
  ASSERT_FALSE(pid.empty());
  std::string group = run("ps -o pgid= -p " + pid);
  group.erase(0, group.find_first_not_of(' '));
  ASSERT_EQ(group, editor_.paneState("#{pane_pid}") + "\n") << "not in the window's first group";
  editor_.settle();
  vt::Screen screen = paneCells(editor_);
  ASSERT_EQ(std::system(("kill -TSTP " + pid).c_str()), 0);
  editor_.settle();
  EXPECT_NE(processState(pid), 'T');
  EXPECT_TRUE(waitForState(editor_, "#{alternate_on} #{mouse_any_flag}", "1 1"))
      << "the terminal stayed given back";
  EXPECT_EQ(cellsLookingDifferent(paneCells(editor_), screen), 0) << editor_.screenText();
  editor_.moveTo(58, 1);
  EXPECT_TRUE(editor_.waitFor(24, kFileStatus)) << "the editor no longer answers the mouse";
  EXPECT_EQ(editor_.paneState("#{alternate_on}"), "1") << "it answered on the shell's screen";
}

// One user action of an editing run, with what the screen shows after it.
struct Action {
  enum Kind { Click, RightClick, BothButtons, Key, Text } kind;
  int column = 0, row = 0;  // Click, RightClick, BothButtons
  int code = 0;             // Key: the DOS code the scripted run types
  std::string terminalKey;  // Key: the key as tmux names it
  std::string text;         // Text
  int shownRow = -1;        // then this row shows `shown` (-1: nothing to wait for)
  std::string shown;
};

Action click(int column, int row, int shownRow = -1, std::string shown = "") {
  return {Action::Click, column, row, 0, "", "", shownRow, std::move(shown)};
}
Action rightClick(int column, int row) {
  return {Action::RightClick, column, row};
}
Action bothButtons(int column, int row, int shownRow, std::string shown) {
  return {Action::BothButtons, column, row, 0, "", "", shownRow, std::move(shown)};
}
Action key(int code, std::string terminalKey, int shownRow = -1, std::string shown = "") {
  return {Action::Key, 0, 0, code, std::move(terminalKey), "", shownRow, std::move(shown)};
}
Action text(std::string typed) {
  return {Action::Text, 0, 0, 0, "", std::move(typed)};
}

// Add the menu Edit with the option Copy, whose keys are Ctrl+C and F1; let
// the left button pop up Edit; save as TEST; quit.
const std::vector<Action> kEditingRun = {
    click(20, 4, 6, "Add New Menu"),
    click(22, 6, 8, "Menu"),
    text("Edit"),
    key(keys::Enter, "Enter", 6, " Edit "),
    click(3, 6, 8, " Edit "),  // the option list editor
    click(9, 10, 12, "Add"),
    click(16, 12, 14, "OPTION"),
    text("Copy"),
    key(keys::Enter, "Enter", 24, "Modify Menu Entry"),
    click(9, 10, 14, "Modify"),
    click(16, 14, 15, "Modify  Macro:"),  // the option data box
    click(25, 15, 4, "Define Macro"),
    key(keys::ctrl('C'), "C-c", 5, "^C"),
    key(keys::F1, "F1", 5, "^C[F1]"),
    bothButtons(40, 10, 15, "No:  2"),
    rightClick(25, 15),
    rightClick(16, 14),
    click(53, 6, 8, "MENU"),  // the Lt_Btn row opens the action selector
    click(71, 8, 24, "Select Menu Entry"),
    click(3, 6, 6, "Lt_Btn     :   Edit"),
    click(57, 1, 3, "Load"),  // the file menu
    click(61, 4, 24, "Keyin Menu Data File Name"),
    text("TEST"),
    key(keys::Enter, "Enter", 24, "Are You Sure"),
    click(61, 4, 1, "C:TEST.KMT"),
    click(61, 6, 24, "Are You Sure"),
    click(61, 6),
};

void runScripted(Scenario& ed, const std::vector<Action>& actions) {
  for (const Action& a : actions) {
    switch (a.kind) {
      case Action::Click:
        ed.clickAt(a.column, a.row);
        break;
      case Action::RightClick:
        ed.rightClickAt(a.column, a.row);
        break;
      case Action::BothButtons:
        ed.moveTo(a.column, a.row).bothButtons();
        break;
      case Action::Key:
        ed.key(a.code);
        break;
      case Action::Text:
        ed.type(a.text);
        break;
    }
    if (a.shownRow >= 0) {
      ASSERT_NE(ed.rowText(a.shownRow).find(a.shown), std::string::npos)
          << "scripted run: \"" << a.shown << "\" is not on row " << a.shownRow;
    }
  }
}

void runInTerminal(TmuxEditor& editor, const std::vector<Action>& actions) {
  for (const Action& a : actions) {
    switch (a.kind) {
      case Action::Click:
        editor.click(a.column, a.row);
        break;
      case Action::RightClick:
        editor.click(a.column, a.row, 2);
        break;
      case Action::BothButtons:
        editor.bothButtons(a.column, a.row);
        break;
      case Action::Key:
        editor.sendKey(a.terminalKey);
        break;
      case Action::Text:
        editor.sendText(a.text);
        break;
    }
    // Entry fields drop keys typed before they open, as the type-ahead is
    // flushed: every action waits until the editor has shown its answer.
    if (a.shownRow >= 0) {
      ASSERT_TRUE(editor.waitFor(a.shownRow, a.shown))
          << "terminal run: \"" << a.shown << "\" is not on row " << a.shownRow << "\n"
          << editor.screenText();
    }
    editor.settle();
  }
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::vector<std::uint8_t> bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  int c;
  while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(file);
  return bytes;
}

bool contains(const std::vector<std::uint8_t>& bytes, const std::string& part) {
  std::vector<std::uint8_t> wanted(part.begin(), part.end());
  return std::search(bytes.begin(), bytes.end(), wanted.begin(), wanted.end()) != bytes.end();
}

// The whole run through real terminal input writes the same files as the
// same run through the scripted backend.
TEST_F(TerminalInTmux, EditingRunSavesTheSameFilesAsTheScriptedRun) {
  std::vector<std::uint8_t> expectedCompiled, expectedText;
  {
    Scenario ed;
    runScripted(ed, kEditingRun);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(ed.ended());
    expectedCompiled = ed.fileBytes("TEST.KMU");
    expectedText = ed.fileBytes("TEST.KMT");
  }
  ASSERT_FALSE(expectedCompiled.empty());
  // The key bytes of the option: Ctrl+C, then F1 as the signed byte of -59.
  EXPECT_TRUE(contains(expectedText, "\x03\xC5"));

  runInTerminal(editor_, kEditingRun);
  ASSERT_TRUE(editor_.waitFor(-1, "editor ended 0")) << editor_.screenText();
  EXPECT_EQ(readFile(editor_.directory() / "TEST.KMU"), expectedCompiled);
  EXPECT_EQ(readFile(editor_.directory() / "TEST.KMT"), expectedText);
  expectTerminalGivenBack(editor_);
}

// The program started from a shell in a real terminal with a command line,
// in the scratch directory; the shell then says how it ended.
class CommandLineInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why = whyNoRealTerminal();
    if (!why.empty()) GTEST_SKIP() << why;
    binary_ = editorBinary();
  }

  // Runs each argument list in turn, each followed by "ARGUMENTS ended STATUS".
  void start(const std::vector<std::string>& runs) {
    std::string script = "cd " + shellWord(editor_.directory().string());
    for (const std::string& arguments : runs)
      script +=
          "; " + shellWord(binary_) + " " + arguments + "; echo \"" + arguments + " ended $?\"";
    editor_.start(binary_, script + "; read line");
  }

  std::string binary_;
  TmuxEditor editor_;
};

TEST_F(CommandLineInTmux, HelpAndVersionEndAtOnceInATerminalToo) {
  start({"--help", "--version"});
  ASSERT_TRUE(editor_.waitFor(-1, "--version ended 0")) << editor_.screenText();
  std::string screen = editor_.screenText();
  EXPECT_NE(screen.find("--help ended 0"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Usage: mme [NAME.KMT]"), std::string::npos) << screen;
  EXPECT_NE(screen.find(std::string("mme ") + MME_VERSION), std::string::npos) << screen;
  EXPECT_EQ(editor_.paneState("#{alternate_on} #{mouse_any_flag}"), "0 0");
}

// A terminal whose TERM has no mouse reporting (or no TERM) gives the
// message, then the cause and what mends it on standard error.
TEST_F(CommandLineInTmux, WithoutMouseReportingTheRemedyFollowsTheMessage) {
  struct Case {
    const char* environment;
    const char* hint;
  };
  const Case cases[] = {
      {"TERM=vt100",
       "mme: TERM=vt100 has no mouse reporting: run with TERM=xterm-256color, or in tmux"},
      {"TERM=dumb",
       "mme: TERM=dumb has no mouse reporting: run with TERM=xterm-256color, or in tmux"},
      {"-u TERM", "mme: TERM is not set: run with TERM=xterm-256color, or in tmux"},
  };
  std::string script;
  for (const Case& c : cases)
    script += "env " + std::string(c.environment) + " " + shellWord(binary_) + "; echo \"" +
              c.environment + " ended $?\"; ";
  editor_.start(binary_, script + "read line");
  ASSERT_TRUE(editor_.waitFor(-1, "-u TERM ended 1")) << editor_.screenText();
  std::string screen = editor_.screenText();
  std::size_t from = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    std::size_t message = screen.find("Cannot find Kmouse", from);
    std::size_t hint = screen.find(c.hint, from);
    std::size_t ended = screen.find(std::string(c.environment) + " ended 1", from);
    ASSERT_NE(ended, std::string::npos) << screen;
    EXPECT_LT(message, hint) << screen;
    EXPECT_LT(hint, ended) << screen;
    from = ended + 1;
  }
}

// `mme sub/menus.kmt` loads the file and makes sub drive C:, where a save
// writes; Quit then ends the program as a success.
TEST_F(CommandLineInTmux, TheFolderOfTheFileNamedIsDriveC) {
  fs::path folder = editor_.directory() / "sub";
  fs::create_directories(folder);
  {
    std::vector<std::uint8_t> example = fromDump(kWorkedExampleText);
    std::FILE* file = std::fopen((folder / "MENUS.KMT").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(example.data(), 1, example.size(), file);
    std::fclose(file);
  }
  start({"sub/menus.kmt"});
  ASSERT_TRUE(editor_.waitFor(1, "C:MENUS.KMT")) << editor_.screenText();
  std::vector<std::string> rows = editor_.screen();
  EXPECT_NE(rows[6].find("Edit"), std::string::npos) << editor_.screenText();
  runInTerminal(editor_, {
                             click(57, 1, 3, "Load"),
                             click(61, 4, 24, "Keyin Menu Data File Name"),
                             key(keys::Enter, "Enter", 24, "Are You Sure"),
                             click(61, 4),
                             click(61, 6, 24, "Are You Sure"),
                             click(61, 6),
                         });
  ASSERT_TRUE(editor_.waitFor(-1, "sub/menus.kmt ended 0")) << editor_.screenText();
  EXPECT_FALSE(readFile(folder / "MENUS.KMU").empty());
  EXPECT_EQ(readFile(folder / "MENUS.KMT"), fromDump(kWorkedExampleText));
  EXPECT_FALSE(fs::exists(editor_.directory() / "MENUS.KMU"));
}

}  // namespace

#include "support/tmux_editor.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdlib>

std::string commandOutput(const std::string& command) {
  return runShellCommand(command).out;
}

std::string editorBinary() {
  const char* dir = std::getenv("MME_BINARY_DIR");
  if (!dir) return "";
  fs::path binary = fs::path(dir) / "mme";
  return fs::exists(binary) ? binary.string() : "";
}

namespace {

bool haveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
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

}  // namespace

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

std::string sgrMove(int column, int row) {
  return "\x1B[<35;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) + "M";
}
std::string sgrButton(int button, int column, int row, bool press) {
  return "\x1B[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (press ? "M" : "m");
}

// The pane as cells, read back through the emulator from tmux's own account
// of it (colours and attributes as escape sequences).
vt::Screen paneCells(TmuxEditor& editor) {
  std::string text = editor.tmux("capture-pane -e -p -N -t mme");
  // Trailing blanks keep their colours (-N); the last row's line end would
  // scroll the top row away.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string lines;
  for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  vt::Screen screen;
  vt::feed(screen, lines);
  return screen;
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

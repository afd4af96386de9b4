// The built editor in a real terminal: a private tmux server with one 80 x 25
// window, driven by the byte sequences a terminal sends for the mouse and
// keys, and read back from the pane.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "support/editing_run.h"
#include "support/shell_command.h"
#include "vt_screen.h"

// Runs a shell command and returns what it printed.
std::string commandOutput(const std::string& command);
// The built editor in MME_BINARY_DIR; empty when there is none.
std::string editorBinary();
// Why the built editor cannot be run in a real terminal here; empty when it can.
std::string whyNoRealTerminal();
std::string hex(const std::string& bytes);
// SGR 1006 reports for a cell (column, row counted from 0).
std::string sgrMove(int column, int row);
std::string sgrButton(int button, int column, int row, bool press);

namespace fs = std::filesystem;

// A private tmux server with one 80 x 25 window running the editor in a
// scratch directory, which is its drive C:.
class TmuxEditor {
 public:
  // A server of its own for each editor, also within one test program: the
  // server of the one before may still be going away when the next starts.
  TmuxEditor()
      : socket_("mme-test-" + std::to_string(getpid()) + "-" + std::to_string(++instances_)) {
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
    return commandOutput("tmux -L " + socket_ + " " + arguments);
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
      std::string lines = commandOutput("cat " + shellWord(bellFile().string()));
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

  static inline int instances_ = 0;

  std::string socket_;
  fs::path directory_;
};

// The pane as cells, read back through the emulator from tmux's own account
// of it (colours and attributes as escape sequences).
vt::Screen paneCells(TmuxEditor& editor);

// Runs the actions in the window, each waiting for what it shows.
void runInTerminal(TmuxEditor& editor, const std::vector<Action>& actions);

std::vector<std::uint8_t> readFile(const fs::path& path);

// Drives the real editor through the scripted backend, as a user would:
// every action runs the editor until it waits for input again, so the test
// can look at the screen, the document and the files in between.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/scripted/scripted_backend.h"
#include "support/scratch_folder.h"

namespace keys {
constexpr int Enter = 13, Backspace = 8, Tab = 9, Escape = 27;
constexpr int F1 = -59, F10 = -68, Up = -72, Down = -80, Left = -75, Right = -77;
constexpr int Home = -71, End = -79, PgUp = -73, PgDn = -81, Ins = -82, Del = -83;
constexpr int CtrlPgUp = -132;
constexpr int ctrl(char letter) {
  return letter - 'A' + 1;
}
}  // namespace keys

struct ScenarioOptions {
  bool monochrome = false;
  bool mouseInstalled = true;
  // Drive letters (beyond C:, which is always a fresh directory) to map to
  // fresh directories of their own.
  std::string extraDrives;
  // Files on C: before the editor starts: name and bytes.
  std::vector<std::pair<std::string, std::string>> files;
};

// One thing the user does, or something that happens to a drive meanwhile:
// what every scenario and every recorded session is made of.
struct Act {
  enum class Kind {
    MoveTo,
    ClickAt,
    RightClickAt,
    Click,
    RightClick,
    Press,
    Release,
    BothButtons,
    Type,
    Paste,
    Key,
    Wait,
    Put,
    Remove,
    MakeDir
  } kind;
  int column = 0, row = 0;                           // MoveTo, ClickAt, RightClickAt
  int code = 0;                                      // Key; the number of polls for Wait
  platform::Button button = platform::Button::Left;  // Press, Release
  std::string text = {};   // Type, Paste; the file's name for Put, Remove and MakeDir
  std::string bytes = {};  // Put
  char drive = 'C';        // Put, Remove, MakeDir
};

namespace acts {
Act moveTo(int column, int row);
Act clickAt(int column, int row);       // left click
Act rightClickAt(int column, int row);  // right click
Act click();                            // left click where the pointer is
Act rightClick();
Act press(platform::Button button);
Act release(platform::Button button);
Act bothButtons();            // press left and right together, then release both
Act type(std::string text);   // one key at a time
Act paste(std::string text);  // all keys at once, as one burst
Act key(int code);
Act wait(int polls);
Act put(std::string name, std::string bytes, char drive = 'C');  // a file appears
Act removeFile(std::string name, char drive = 'C');
Act makeDir(std::string name, char drive = 'C');
}  // namespace acts

class Scenario {
 public:
  // Runs `program` (the whole editor unless given) until it first waits.
  explicit Scenario(ScenarioOptions options = {}, std::function<void()> program = {});
  explicit Scenario(std::function<void()> program)
      : Scenario(ScenarioOptions{}, std::move(program)) {}
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // ---- the user's actions; each returns when the editor waits again (a
  // change to a drive returns at once: the editor does not see it happen)
  Scenario& perform(const Act& act);
  Scenario& moveTo(int column, int row) { return perform(acts::moveTo(column, row)); }
  Scenario& clickAt(int column, int row) { return perform(acts::clickAt(column, row)); }
  Scenario& rightClickAt(int column, int row) { return perform(acts::rightClickAt(column, row)); }
  Scenario& click() { return perform(acts::click()); }
  Scenario& rightClick() { return perform(acts::rightClick()); }
  Scenario& press(platform::Button button) { return perform(acts::press(button)); }
  Scenario& release(platform::Button button) { return perform(acts::release(button)); }
  Scenario& bothButtons() { return perform(acts::bothButtons()); }
  Scenario& type(const std::string& text) { return perform(acts::type(text)); }
  Scenario& paste(const std::string& text) { return perform(acts::paste(text)); }
  Scenario& key(int code) { return perform(acts::key(code)); }
  Scenario& wait(int polls) { return perform(acts::wait(polls)); }

  // ---- what the user sees
  std::string textAt(int column, int row, int length) const;  // CP437 bytes
  std::string rowText(int row) const { return textAt(0, row, 80); }
  std::uint8_t charAt(int column, int row) const;
  std::uint8_t attrAt(int column, int row) const;
  std::string statusMessage() const;  // the message area, trailing blanks removed
  std::string statusDetail() const;   // the detail area, trailing blanks removed
  int pointerColumn() const;
  int pointerRow() const;
  bool pointerShown() const;
  bool cursorShown() const;
  int cursorColumn() const;
  int cursorRow() const;
  // Messages shown at each alert's pause, in order; and the bells so far.
  const std::vector<std::string>& alerts() const { return backend_.alerts; }
  int bells() const { return backend_.bells; }
  const std::string& output() const { return backend_.output; }
  bool ended() const { return backend_.ended; }

  // ---- files: drive C: (or another mapped drive) as a directory
  std::filesystem::path drive(char letter = 'C') const;
  std::vector<std::uint8_t> fileBytes(const std::string& name, char letter = 'C') const;
  void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                 char letter = 'C') const;
  void writeFile(const std::string& name, const std::string& bytes, char letter = 'C') const;
  bool fileExists(const std::string& name, char letter = 'C') const;

 private:
  void step(const platform::ScriptStep& step);
  void click(platform::Button button);

  platform::ScriptedBackend backend_;
  ScratchFolder root_;
  std::thread editor_;
};

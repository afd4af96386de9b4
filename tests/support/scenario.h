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

class Scenario {
 public:
  // Runs `program` (the whole editor unless given) until it first waits.
  explicit Scenario(ScenarioOptions options = {}, std::function<void()> program = {});
  explicit Scenario(std::function<void()> program)
      : Scenario(ScenarioOptions{}, std::move(program)) {}
  ~Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  // ---- the user's actions; each returns when the editor waits again
  Scenario& moveTo(int column, int row);
  Scenario& clickAt(int column, int row);       // left click
  Scenario& rightClickAt(int column, int row);  // right click
  Scenario& click();                            // left click where the pointer is
  Scenario& rightClick();
  Scenario& press(platform::Button button);
  Scenario& release(platform::Button button);
  Scenario& bothButtons();                   // press left and right together, then release both
  Scenario& type(const std::string& text);   // one key at a time
  Scenario& paste(const std::string& text);  // all keys at once, as one burst
  Scenario& key(int code);
  Scenario& wait(int polls);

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
  Scenario& step(const platform::ScriptStep& step);
  Scenario& settle();

  platform::ScriptedBackend backend_;
  ScratchFolder root_;
  std::thread editor_;
};

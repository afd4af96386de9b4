/*
 * Turns acts into script steps and lets the editor, on its own thread, consume them in lockstep
 * with the test. The constructor prepares the global platform::machine, the drive folders and the
 * files before that thread starts. After that, perform hands an act's steps to the backend and
 * runs until the editor is idle, while Put, Remove and MakeDir touch only the drive's folder and
 * run nothing. The screen, mouse and cursor queries read the same global state, so scenarios must
 * not overlap: one has to be destroyed before the next is built.
 */
#include "support/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "document/document.h"
#include "editors/editor_state.h"
#include "shell/shell.h"

namespace {

using platform::Button;
using platform::ScriptStep;

}  // namespace

Scenario::Scenario(ScenarioOptions options, std::function<void()> program) {
  platform::machine.mouse.installed = options.mouseInstalled;
  platform::machine.video.monochromeAdapter = options.monochrome;
  platform::resetMachine();
  // C always comes first, so extraDrives "AD" gives "CAD". Letters must be capitals, since each
  // one indexes the drive table by its distance from 'A': A is 0, C is 2.
  std::string letters = "C" + options.extraDrives;
  for (char letter : letters) {
    std::filesystem::create_directories(drive(letter));
    platform::machine.drives.directory[letter - 'A'] = drive(letter).string();
  }
  // Index 2 is C, counted from A as in the loop above.
  platform::machine.drives.current = 2;
  // An ofstream creates no folders, so the files can be written only once the drives exist.
  for (const auto& [name, bytes] : options.files) writeFile(name, bytes);
  resetEditorState();
  platform::setBackend(&backend_);
  if (!program) program = [] { runEditor(); };
  // The editor runs in its own thread, handing control back and forth with
  // the test through the backend, so only one of them runs at any time.
  editor_ = std::thread([this, program] {
    backend_.beginProgram();
    // An exception that leaves a thread's function terminates the whole process, so ScriptEnded
    // stops here, and programEnded is reached whether the program returned or was cut short.
    try {
      program();
    } catch (const platform::ScriptEnded&) {
    }
    backend_.programEnded();
  });
  backend_.runUntilIdle();
}

Scenario::~Scenario() {
  // A program still running is finished first, or the join could wait for ever. The backend is
  // unset only after the join, because the editor's thread may use it until then.
  if (!backend_.ended) backend_.finish();
  editor_.join();
  platform::setBackend(nullptr);
  // menuData is global and outlives the scenario, so it is emptied for the next one.
  menuData = MenuData{};
}

namespace acts {
Act moveTo(int column, int row) {
  return {Act::Kind::MoveTo, column, row};
}
Act clickAt(int column, int row) {
  return {Act::Kind::ClickAt, column, row};
}
Act rightClickAt(int column, int row) {
  return {Act::Kind::RightClickAt, column, row};
}
Act click() {
  return {Act::Kind::Click};
}
Act rightClick() {
  return {Act::Kind::RightClick};
}
Act press(Button button) {
  return {.kind = Act::Kind::Press, .button = button};
}
Act release(Button button) {
  return {.kind = Act::Kind::Release, .button = button};
}
Act bothButtons() {
  return {Act::Kind::BothButtons};
}
Act type(std::string text) {
  return {.kind = Act::Kind::Type, .text = std::move(text)};
}
Act paste(std::string text) {
  return {.kind = Act::Kind::Paste, .text = std::move(text)};
}
Act key(int code) {
  return {.kind = Act::Kind::Key, .code = code};
}
// The poll count travels in the act's code field, and perform moves it into the step's polls.
Act wait(int polls) {
  return {.kind = Act::Kind::Wait, .code = polls};
}
Act put(std::string name, std::string bytes, char drive) {
  return {
      .kind = Act::Kind::Put, .text = std::move(name), .bytes = std::move(bytes), .drive = drive};
}
Act removeFile(std::string name, char drive) {
  return {.kind = Act::Kind::Remove, .text = std::move(name), .drive = drive};
}
Act makeDir(std::string name, char drive) {
  return {.kind = Act::Kind::MakeDir, .text = std::move(name), .drive = drive};
}
}  // namespace acts

// Only hands the step over; perform lets the editor run after the last step of an act, so a press
// and its release are both there by then.
void Scenario::step(const ScriptStep& s) {
  backend_.add(s);
}

// The zeros are no target: the click lands where the pointer already is, which is why ClickAt adds
// a Move first.
void Scenario::click(Button button) {
  step({ScriptStep::Press, 0, 0, button});
  step({ScriptStep::Release, 0, 0, button});
}

Scenario& Scenario::perform(const Act& act) {
  using Kind = Act::Kind;
  switch (act.kind) {
    case Kind::MoveTo:
      step({ScriptStep::Move, act.column, act.row});
      break;
    case Kind::ClickAt:
      step({ScriptStep::Move, act.column, act.row});
      click(Button::Left);
      break;
    case Kind::RightClickAt:
      step({ScriptStep::Move, act.column, act.row});
      click(Button::Right);
      break;
    case Kind::Click:
      click(Button::Left);
      break;
    case Kind::RightClick:
      click(Button::Right);
      break;
    case Kind::Press:
      step({ScriptStep::Press, 0, 0, act.button});
      break;
    case Kind::Release:
      step({ScriptStep::Release, 0, 0, act.button});
      break;
    case Kind::BothButtons:
      // Both presses come before either release, so there is a moment with the two buttons down
      // together.
      step({ScriptStep::Press, 0, 0, Button::Left});
      step({ScriptStep::Press, 0, 0, Button::Right});
      step({ScriptStep::Release, 0, 0, Button::Left});
      step({ScriptStep::Release, 0, 0, Button::Right});
      break;
    case Kind::Type:
      // The cast keeps bytes above 127 positive. As a signed char, byte 197 would be -59, which is
      // the code of F1.
      for (char c : act.text)
        step({.kind = ScriptStep::Key, .code = static_cast<unsigned char>(c)});
      break;
    case Kind::Paste: {
      // All the codes go into a single step, unlike Type, which makes one step for each character.
      ScriptStep s{ScriptStep::Paste};
      for (char c : act.text) s.codes.push_back(static_cast<unsigned char>(c));
      step(s);
      break;
    }
    case Kind::Key:
      step({.kind = ScriptStep::Key, .code = act.code});
      break;
    case Kind::Wait:
      step({.kind = ScriptStep::Wait, .polls = act.code});
      break;
    case Kind::Put:
      writeFile(act.text, act.bytes, act.drive);
      return *this;
    case Kind::Remove:
      // A file that is not there is no error: remove then just returns false.
      std::filesystem::remove(drive(act.drive) / act.text);
      return *this;
    case Kind::MakeDir:
      std::filesystem::create_directory(drive(act.drive) / act.text);
      return *this;
  }
  backend_.runUntilIdle();
  return *this;
}

// Nothing is clipped here, so column + length must stay within the row.
std::string Scenario::textAt(int column, int row, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(charAt(column + i, row));
  return text;
}

std::uint8_t Scenario::charAt(int column, int row) const {
  return platform::machine.video.cells[row][column].ch;
}

std::uint8_t Scenario::attrAt(int column, int row) const {
  return platform::machine.video.cells[row][column].attr;
}

namespace {
// Strips blanks from the end only; a text of nothing but blanks becomes empty.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

std::string Scenario::statusMessage() const {
  // The message area is columns 9 to 50 of the bottom row; the detail area below starts at 55 and
  // runs to the last column, 79.
  return trimmed(textAt(9, 24, 42));
}
std::string Scenario::statusDetail() const {
  return trimmed(textAt(55, 24, 25));
}
// The mouse position is kept in pixels, and the integer division gives the cell that contains it.
int Scenario::pointerColumn() const {
  return platform::machine.mouse.x / platform::kPixelsPerCell;
}
int Scenario::pointerRow() const {
  return platform::machine.mouse.y / platform::kPixelsPerCell;
}
bool Scenario::pointerShown() const {
  return platform::pointerVisible();
}
bool Scenario::cursorShown() const {
  return platform::cursorVisible();
}
int Scenario::cursorColumn() const {
  return platform::machine.video.cursorColumn;
}
int Scenario::cursorRow() const {
  return platform::machine.video.cursorRow;
}

std::filesystem::path Scenario::drive(char letter) const {
  return root_.path() / std::string(1, letter);
}

// A missing file gives an empty vector, just as an empty file does; fileExists tells the two
// apart.
std::vector<std::uint8_t> Scenario::fileBytes(const std::string& name, char letter) const {
  std::ifstream in(drive(letter) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of a file that already exists. Binary mode keeps the bytes as given.
void Scenario::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes,
                         char letter) const {
  std::ofstream out(drive(letter) / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void Scenario::writeFile(const std::string& name, const std::string& bytes, char letter) const {
  writeFile(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), letter);
}

bool Scenario::fileExists(const std::string& name, char letter) const {
  return std::filesystem::exists(drive(letter) / name);
}

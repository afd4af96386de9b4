// Whole editing sessions recorded cell by cell: the safety net for changes
// that must not alter what the user sees or what lands on the disk.
//
// Each session below is a list of user steps (pointer moves, clicks, keys,
// files put on a drive beforehand) run against the real editor through the
// scripted backend.  After every step the test writes one record: the step's
// label and actions, the pointer and the text cursor, the bells so far, the
// alerts and standard output that step produced, the files on the drives
// (name, size, hash), then all 25 rows of characters (CP437 shown as UTF-8,
// a NUL cell as U+2400) and all 25 rows of attributes (hex, run-length per
// row).  At the end of the session come the bytes of every file as a hex dump.
// The record of a session must equal tests/golden/sessions/<session>.txt; a
// difference is reported at its first step and row, and the whole new record
// is left in <build>/golden_sessions/<session>.txt for a diff.
//
// When behaviour changes on purpose, record the goldens afresh and read the
// diff before committing it:
//
//     make goldens            (MME_RECORD_GOLDENS=1 while the tests run)
//     git diff tests/golden/sessions
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp437_unicode.h"
#include "platform/platform.h"
#include "support/known_files.h"
#include "support/scenario.h"

namespace {

namespace fs = std::filesystem;
using platform::Button;

// ---------------------------------------------------------------- the steps

using namespace acts;

// A step is what the user does before looking at the screen again.
struct Step {
  // Printed after the step's number in the record's heading, so a failure report can name the
  // step. Rewording a label changes the golden file.
  std::string label;
  // Performed one after another with no record in between. A screen that matters on its own needs
  // its own step, because only the state after the last act is written down.
  std::vector<Act> acts;
};

// One test parameter. The name serves as golden file name and as gtest parameter name, so it has
// to be unique and made of letters, digits and underscores.
struct Session {
  std::string name;    // the golden file's name
  std::string covers;  // one line on what the session goes through
  // Handed to the Scenario and also read when the drives are listed, so the record covers the same
  // drives the session was set up with. An empty brace list means the defaults: colour, a mouse
  // driver, drive C: alone.
  ScenarioOptions options;
  // May be empty, as in no_mouse_driver: the record then holds the start screen, numbered 0, and
  // the files at the end.
  std::vector<Step> steps;
};

// What gtest shows of a session in test listings.
void PrintTo(const Session& session, std::ostream* out) {
  *out << session.name;
}

// ---------------------------------------------------------------- the record

std::string hex2(unsigned value) {
  // Two digits and the closing NUL. The mask in the call below keeps the value to one byte, so the
  // text is exactly two digits: 0x1FF gives "FF".
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value & 0xFF);
  return text;
}

// Text with the bytes that would not read well in a record as \xNN.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Read as unsigned, so that a byte from 0x80 up compares as large and goes out as two hex digits
  // instead of turning negative where char is signed.
  for (unsigned char c : text) {
    // The quote and the backslash are escaped as well, so a bare quote can only be the end of the
    // text and a backslash only the start of an escape: a quote comes out as \x22.
    if (c >= 32 && c < 127 && c != '"' && c != '\\')
      out += static_cast<char>(c);
    else
      out += "\\x" + hex2(c);
  }
  return out + "\"";
}

// Turns a key code into the word used in the record. The tests run from the most specific to the
// plainest: the named keys, the function keys, Ctrl with a letter, a printable character, and at
// last the bare number.
std::string keyName(int code) {
  static const std::pair<int, const char*> names[] = {
      {keys::Enter, "Enter"},
      {keys::Backspace, "Backspace"},
      {keys::Tab, "Tab"},
      {keys::Escape, "Esc"},
      {keys::Up, "Up"},
      {keys::Down, "Down"},
      {keys::Left, "Left"},
      {keys::Right, "Right"},
      {keys::Home, "Home"},
      {keys::End, "End"},
      {keys::PgUp, "PgUp"},
      {keys::PgDn, "PgDn"},
      {keys::Ins, "Ins"},
      {keys::Del, "Del"},
      {keys::CtrlPgUp, "Ctrl+PgUp"},
  };
  // Searched before the ranges below, so a code that has a name here is not also read as Ctrl with
  // a letter when it lies between 1 and 26.
  for (auto [value, name] : names)
    if (value == code) return name;
  // The function keys' codes run downwards from F1: the code one below F1 gives 1 + 1, hence "F2",
  // and the lowest accepted one gives "F10".
  if (code <= keys::F1 && code >= keys::F10) return "F" + std::to_string(keys::F1 - code + 1);
  // 1 stands for A and 26 for Z, so code 3 reads "Ctrl+C".
  if (code >= 1 && code <= 26) return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
  // The space and 127 are left outside the range, since neither would be readable between quotes
  // as a key. Without a name in the table they fall through to the number, as in "code 32".
  if (code > 32 && code < 127) return quoted(std::string(1, static_cast<char>(code)));
  // Catches what has no name above, so an odd code such as the 200 of the key sequence session
  // still shows exactly which key was sent.
  return "code " + std::to_string(code);
}

// The wording has two uses: it is written into the record, and Recorder::record compares it to
// find runs of equal actions. Two acts that read alike are therefore counted as one run, so
// whatever tells two acts apart should appear here.
std::string describe(const Act& act) {
  // Column first, then row, the same order as in clickAt and in the record's pointer line. It is a
  // lambda so that the acts without a place do not have to build it.
  auto cell = [&] { return std::to_string(act.column) + "," + std::to_string(act.row); };
  const char* button = act.button == Button::Left ? "left" : "right";
  using Kind = Act::Kind;
  // There is no default branch, which lets a compiler that checks enumerations point at a kind
  // added to Act but not described here.
  switch (act.kind) {
    case Kind::MoveTo:
      return "move " + cell();
    case Kind::ClickAt:
      return "click " + cell();
    case Kind::RightClickAt:
      return "right-click " + cell();
    case Kind::Click:
      return "click";
    case Kind::RightClick:
      return "right-click";
    case Kind::Press:
      // The std::string is needed: two plain character pointers cannot be joined with a plus sign.
      return std::string("press ") + button;
    case Kind::Release:
      return std::string("release ") + button;
    case Kind::BothButtons:
      return "both buttons";
    case Kind::Type:
      // More than eight equal characters are shortened to one and a count: 69 times x reads type
      // "x" x69, while eight are still written out. The size is tested first, so an empty text
      // does not get as far as its first character.
      if (act.text.size() > 8 && act.text.find_first_not_of(act.text[0]) == std::string::npos)
        return "type " + quoted(act.text.substr(0, 1)) + " x" + std::to_string(act.text.size());
      return "type " + quoted(act.text);
    case Kind::Paste:
      return "paste " + quoted(act.text);
    case Kind::Key:
      return "key " + keyName(act.code);
    case Kind::Wait:
      // A wait has no key, so its code field carries the number of polls instead.
      return "wait " + std::to_string(act.code) + " polls";
    case Kind::Put:
      // The drive is a single char, hence the std::string in front: added to a bare literal it
      // would move the pointer instead of appending a letter. Only the size of the contents is
      // told here; a change of bytes with the same size shows in the hash of the files line.
      return std::string("put ") + act.drive + ":" + act.text + " (" +
             std::to_string(act.bytes.size()) + " bytes)";
    case Kind::Remove:
      return std::string("remove ") + act.drive + ":" + act.text;
    case Kind::MakeDir:
      return std::string("make directory ") + act.drive + ":" + act.text;
  }
  // Reached by no enumerator handled above; it gives the function a value on the path after the
  // switch.
  return "";
}

// The files of every drive of the session, "C:NAME" in drive and name order.
struct DriveFile {
  // Drive letter, colon and name as it stands in the directory, in the case found there, so a file
  // kept in lower case can be told from one in upper case.
  std::string name;
  // For a directory the bytes stay empty, and the record writes its name without size, hash or
  // dump. An empty file has empty bytes too, so this flag is what tells the two apart.
  bool directory;
  std::vector<std::uint8_t> bytes;
};

// The drives that have a directory in the session, in letter order.
std::string driveLetters(const ScenarioOptions& options) {
  // C: is present in each session and the extra letters are joined to it. Sorting puts the drives
  // in order whatever the options say: "B" gives "BC" and "DE" gives "CDE".
  std::string letters = "C" + options.extraDrives;
  std::sort(letters.begin(), letters.end());
  return letters;
}

// Looks at the real directories afresh on each call, so the result is what has landed on the disk
// at that moment. Only the top level of a drive is listed; the contents of a subdirectory do not
// appear.
std::vector<DriveFile> filesOnDrives(const Scenario& ed, const ScenarioOptions& options) {
  std::vector<DriveFile> files;
  for (char letter : driveLetters(options)) {
    std::vector<fs::path> paths;
    // The order of a directory_iterator is unspecified and may differ between file systems. The
    // paths are collected first and sorted below, or the same session could give different records
    // on two machines.
    for (const auto& entry : fs::directory_iterator(ed.drive(letter)))
      paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
      DriveFile file{
          std::string(1, letter) + ":" + path.filename().string(), fs::is_directory(path), {}};
      // Directories are skipped because they have no bytes to read.
      if (!file.directory) file.bytes = ed.fileBytes(path.filename().string(), letter);
      files.push_back(std::move(file));
    }
  }
  return files;
}

// The 32-bit FNV-1a hash: each byte is mixed in by exclusive or before the multiplication, and the
// product wraps modulo 2^32, which is well defined for unsigned numbers. It puts a change of
// contents on one short line; the bytes themselves follow at the end of the session. No bytes at
// all give 811c9dc5.
std::uint32_t fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t hash = 2166136261u;
  for (std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

// One line for all drives, so a step that writes, removes or alters a file changes exactly this
// line of its record. With nothing on the drives it reads "files none", which keeps the line
// present in each record.
std::string fileSummary(const std::vector<DriveFile>& files) {
  if (files.empty()) return "files none";
  std::string line = "files";
  for (const DriveFile& file : files) {
    if (file.directory) {
      line += " | " + file.name + " dir";
      // A directory has neither size nor hash, so the rest of the loop body does not apply.
      continue;
    }
    // Eight hex digits and the closing NUL; the leading zeros of the format keep the width fixed.
    char hash[9];
    std::snprintf(hash, sizeof hash, "%08x", fnv1a(file.bytes));
    line += " | " + file.name + " " + std::to_string(file.bytes.size()) + " " + hash;
  }
  return line;
}

// Sixteen bytes a line: offset, hex, then the characters between bars. The three bytes of "old"
// give 0000, then 6F 6C 64, blanks up to the full width and |old|. An empty file yields an empty
// string, not a blank line.
std::string hexDump(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    // Room for the sixteen hex digits a 64-bit size can take, the blank and the NUL, so the offset
    // is not cut even when it outgrows the four digits of the format.
    char offset[24];
    std::snprintf(offset, sizeof offset, "%04zX ", at);
    std::string hex, text;
    // Runs to sixteen even on a short last line, so that the hex part has the same width
    // everywhere.
    for (std::size_t i = at; i < at + 16; ++i) {
      if (i < bytes.size()) {
        hex += " " + hex2(bytes[i]);
        // Bytes outside printable ASCII become dots. This keeps line ends and control codes in the
        // file's contents from breaking the lines of the record.
        text += bytes[i] >= 32 && bytes[i] < 127 ? static_cast<char>(bytes[i]) : '.';
      } else {
        // As wide as a blank and two hex digits, the text one byte would have taken.
        hex += "   ";
      }
    }
    out += std::string(offset) + hex + "  |" + text + "|\n";
  }
  return out;
}

std::string twoDigits(int value) {
  // Holds two digits and the NUL, enough for the row numbers passed in; snprintf would cut a
  // longer number instead of writing past the end.
  char text[3];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// A row of characters between bars, so that trailing blanks show.
std::string characterRow(int row) {
  // The letter c marks a row of characters as a marks one of attributes. With the row number it
  // forms the name that firstDifference cuts off the front of the line, such as "c07".
  std::string line = "c" + twoDigits(row) + "|";
  // Reads the screen memory of the simulated machine directly, so the record holds whatever the
  // editor has drawn, also outside its boxes.
  for (const platform::Cell& cell : platform::machine.video.cells[row]) {
    if (cell.ch == 0)
      line += "\u2400";
    else
      platform::appendGlyphUtf8(line, cell.ch);
  }
  return line + "|";
}

// A row of attributes as runs: "0B" for one cell, "0Bx12" for twelve.
std::string attributeRow(int row) {
  // No bar follows the number here, so firstDifference ends this line's name at the blank before
  // the first run.
  std::string line = "a" + twoDigits(row);
  const auto& cells = platform::machine.video.cells[row];
  // The loop has no step of its own: the body sets the column to the end of the run it has just
  // written.
  for (int column = 0; column < platform::kColumns;) {
    // The scan starts on the run's own first cell, which equals itself, so the end moves on by at
    // least one and the outer loop cannot stall. The column limit is tested before the cell is
    // read. Seventy cells of 07 followed by ten of 0B come out as "07x70 0Bx10".
    int end = column;
    while (end < platform::kColumns && cells[end].attr == cells[column].attr) ++end;
    line += " " + hex2(cells[column].attr);
    // A run of one cell goes without a count.
    if (end - column > 1) line += "x" + std::to_string(end - column);
    column = end;
  }
  return line;
}

// Gathers the whole record of one session in a single stream. It keeps references to the scenario
// and the session, so both have to outlive it, and it remembers how many alerts and how much
// output it has already written, so that a record shows just what its own step added. Records must
// be made in the order of the steps, with finish called once after the last.
class Recorder {
 public:
  Recorder(Scenario& ed, const Session& session) : ed_(ed), session_(session) {}

  // Called after the step's acts have been performed; it looks at the result and sends nothing to
  // the editor itself.
  void record(int number, const Step& step) {
    // The "== " at the start of the line is what firstDifference looks for when it names the step,
    // so the two must be changed together.
    out_ << "== " << number << " " << step.label;
    // A run of the same action reads as one, with its count.
    for (std::size_t i = 0, run = 0; i < step.acts.size(); i += run) {
      // Runs are found by comparing descriptions. The fifteen Backspaces of typeFileName thus
      // become "key Backspace x15" instead of fifteen entries.
      std::string action = describe(step.acts[i]);
      // The count starts at 1 for the action itself, so the outer loop always advances past at
      // least one act.
      for (run = 1; i + run < step.acts.size() && describe(step.acts[i + run]) == action;) ++run;
      // The colon follows the label, the semicolons separate the actions. A step without acts,
      // such as "start", ends after its label.
      out_ << (i == 0 ? ": " : "; ") << action;
      if (run > 1) out_ << " x" << run;
    }
    out_ << "\n";
    // The pointer's place counts even while it is hidden: the next click lands
    // there.  A hidden text cursor is nowhere.
    out_ << "pointer " << (ed_.pointerShown() ? "shown " : "hidden ") << ed_.pointerColumn() << ","
         << ed_.pointerRow() << " | cursor ";
    if (ed_.cursorShown())
      out_ << "shown " << ed_.cursorColumn() << "," << ed_.cursorRow();
    else
      out_ << "hidden";
    // The bell count is a running total, unlike the alerts and the output: a step that rings shows
    // as a higher number than in the record before.
    out_ << " | bells " << ed_.bells() << (ed_.ended() ? " | ended" : "") << "\n";
    // Continues where the record before stopped. One line for each alert, quoted, so that an alert
    // containing a line break still stays on one line.
    for (std::size_t i = alertsSeen_; i < ed_.alerts().size(); ++i)
      out_ << "alert " << quoted(ed_.alerts()[i]) << "\n";
    alertsSeen_ = ed_.alerts().size();
    // Output is one growing string, so only the tail beyond the length already seen is new. A step
    // that printed nothing gets no output line at all.
    if (ed_.output().size() > outputSeen_)
      out_ << "output " << quoted(ed_.output().substr(outputSeen_)) << "\n";
    outputSeen_ = ed_.output().size();
    out_ << fileSummary(filesOnDrives(ed_, session_.options)) << "\n";
    // All character rows come first and the attributes afterwards, so that the characters stand
    // together as a picture of the screen.
    for (int row = 0; row < platform::kRows; ++row) out_ << characterRow(row) << "\n";
    for (int row = 0; row < platform::kRows; ++row) out_ << attributeRow(row) << "\n";
  }

  // Appends the closing section to the same stream and returns everything written so far; a second
  // call would add the section again. The drives are read anew, so the dump matches what the last
  // step left.
  std::string finish() {
    out_ << "== files at the end\n";
    for (const DriveFile& file : filesOnDrives(ed_, session_.options)) {
      if (file.directory) {
        out_ << "directory " << file.name << "\n";
      } else {
        // The dump ends its own lines, so no line break is added here, and a file of 0 bytes is
        // followed directly by the next entry.
        out_ << "file " << file.name << " " << file.bytes.size() << " bytes\n"
             << hexDump(file.bytes);
      }
    }
    return out_.str();
  }

 private:
  Scenario& ed_;
  const Session& session_;
  std::ostringstream out_;
  // Both start at 0, so whatever the start-up itself showed or printed is written in the record
  // numbered 0.
  std::size_t alertsSeen_ = 0, outputSeen_ = 0;
};

// Plays one session from start to end and returns its full record as text; comparing and storing
// are left to the test. It makes a new Scenario each time, so each session begins from its own
// options.
std::string run(const Session& session) {
  // Declared before the recorder, which refers to it, and so destroyed after it.
  Scenario ed(session.options);
  Recorder recorder(ed, session);
  std::string options = session.options.monochrome ? "monochrome" : "colour";
  if (!session.options.mouseInstalled) options += ", no mouse driver";
  // The drives come last on the options line. With "DE" as extra drives the line reads "# colour,
  // drives C: D: E:".
  options += ", drives";
  for (char letter : driveLetters(session.options)) options += std::string(" ") + letter + ":";
  std::string header = "# " + session.name + ": " + session.covers + "\n# " + options + "\n";
  // The screen before the user has done anything. The editor has already started, so this record
  // also covers a start-up that ends at once, as without a mouse driver.
  recorder.record(0, Step{"start", {}});
  int number = 0;
  for (const Step& step : session.steps) {
    for (const Act& act : step.acts) ed.perform(act);
    // Counted up before use: the first step is number 1, as 0 belongs to the start screen.
    recorder.record(++number, step);
  }
  return header + recorder.finish();
}

// ---------------------------------------------------------------- the sessions

using keys::Backspace;
using keys::Enter;

// A cell off every panel and pop-up, where the main loop highlights nothing.
constexpr int kRestColumn = 47, kRestRow = 23;

// Joins two lists of acts. The left one is taken by value and extended, so neither operand of the
// caller changes. A bare brace list cannot stand beside an operator, which is why the callers
// spell out std::vector<Act>.
std::vector<Act> operator+(std::vector<Act> a, const std::vector<Act>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Steps that set a scene, each as one record.
Step addMenu(const std::string& title) {
  // The first click, on the panel's title, opens the add form; the second has no place of its own
  // and falls where the pointer then is, which opens the title field. Enter commits and closes the
  // form, so several of these can follow each other. The step has to start on the main screen with
  // no box open.
  return {"add the menu " + quoted(title), {clickAt(20, 4), click(), type(title), key(Enter)}};
}

Step addMacro(const std::string& title) {
  // The same four acts as for a menu, ten rows further down on the title of the macro panel.
  return {"add the macro " + quoted(title), {clickAt(20, 14), click(), type(title), key(Enter)}};
}

// One step of all the steps `add` makes for the titles prefix<first> to prefix<last>.
Step addEach(const std::string& label, Step (*add)(const std::string&), const std::string& prefix,
             int first, int last) {
  Step step{label, {}};
  // Only the acts are taken over; the labels that add gives are dropped, because the whole batch
  // is one record. Menu1 to Menu12 make 48 acts and a single picture of the screen afterwards.
  for (int i = first; i <= last; ++i) step.acts = step.acts + add(prefix + std::to_string(i)).acts;
  return step;
}

// Wipes what the name field offers, types the name and ends with Enter.
std::vector<Act> typeFileName(const std::string& name) {
  // Fifteen is more than a name of eight letters, dot, extension, drive and colon can have (8 + 1
  // + 3 + 2 = 14), so the field ends up empty whatever it offered. The surplus Backspaces fall on
  // an empty field, which the session entry_fields records for itself.
  std::vector<Act> acts(15, key(Backspace));
  acts.push_back(type(name));
  acts.push_back(key(Enter));
  return acts;
}

// File, Save: whatever the field offers is wiped, the name typed and the
// question answered yes; the box is closed again.
Step saveAs(const std::string& name) {
  // Starts from the main screen: column 57 of row 1 is the word File, row 4 of the box is Save.
  // The name must be one the editor accepts, since the click after it is meant for the question.
  // Most sessions end with this step, so that the edited document lands on the drive and its bytes
  // appear in the record.
  return {"save as " + quoted(name), std::vector<Act>{clickAt(57, 1), clickAt(61, 4)} +
                                         typeFileName(name) +
                                         std::vector<Act>{click(), rightClick()}};
}

// Copies the bytes one for one, zero bytes included, so that a dump can be given to put.
std::string text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Like the other functions of this kind, appends its sessions to the list. All places are column
// and row of the text screen, counted from 0. The steps of a session build on each other: a bare
// click lands where the step before left the pointer, so inserting or moving a step can change the
// meaning of the later ones.
void addMainScreenSessions(std::vector<Session>& sessions) {
  // Mostly pointer moves, so the records show the highlight of one region after another. The keys
  // near the end are typed with no field open; the step after them opens one, and its record shows
  // whether "abc" came through.
  sessions.push_back({"main_screen_colour",
                      "the colour main screen and what each region of the main loop does on hover",
                      {},
                      {
                          {"hover the word File", {moveTo(58, 1)}},
                          {"the File box's left side line", {moveTo(55, 0)}},
                          {"its right side line", {moveTo(62, 2)}},
                          {"just left of the File box", {moveTo(54, 1)}},
                          {"the menu list title", {moveTo(20, 4)}},
                          {"row 3 above the menu list", {moveTo(20, 3)}},
                          {"a click on row 3 finds nothing", {click()}},
                          {"the gap between list panels and action panel", {moveTo(47, 8)}},
                          {"the left edge", {moveTo(0, 8)}},
                          {"the right edge", {moveTo(79, 8)}},
                          {"a macro slot", {moveTo(3, 16)}},
                          {"the status line", {moveTo(20, 24)}},
                          {"an action slot", {moveTo(67, 6)}},
                          {"the blank row 23", {moveTo(20, 23)}},
                          {"keys on the main screen do nothing", {type("abc"), key(keys::F1)}},
                          {"a text field empties the type-ahead", {clickAt(20, 4), click()}},
                          {"close the field and the pop-up", {rightClick(), rightClick()}},
                      }});

  // Passes through the boxes one step at a time, so each gets its own attribute rows. The same
  // places serve in the colour sessions, as the layout does not depend on the palette.
  sessions.push_back({"main_screen_monochrome",
                      "the monochrome palette on the main screen and in each kind of box",
                      {.monochrome = true},
                      {
                          {"hover the word File", {moveTo(58, 1)}},
                          {"open the file menu", {click()}},
                          {"hover Save", {moveTo(63, 4)}},
                          {"close the file menu", {rightClick()}},
                          addMenu("Edit"),
                          {"hover the menu's slot", {moveTo(3, 6)}},
                          {"open its option list editor", {click()}},
                          {"open the menu pop-up from the title line", {clickAt(9, 8)}},
                          {"open the attribute dialog", {clickAt(15, 12)}},
                          {"open the X_LOC field", {click()}},
                          {"type a digit", {type("4")}},
                          {"cancel the field", {rightClick()}},
                          {"close the dialog and the editor", {rightClick(), rightClick()}},
                          {"open the Up macro's pop-up", {clickAt(3, 16)}},
                          {"open Define Macro", {clickAt(10, 18)}},
                          {"type a character and a named key", {type("a"), key(keys::F1)}},
                          {"close the window with both buttons", {bothButtons()}},
                          {"close the pop-up", {rightClick()}},
                          {"hover Pre-Defined Action", {moveTo(60, 4)}},
                          {"open the reset dialog", {click()}},
                          {"decline", {rightClick()}},
                      }});

  // No steps, since the editor has ended by the first record and could not take any acts.
  sessions.push_back({"no_mouse_driver",
                      "start-up without a mouse driver prints the message and ends",
                      {.mouseInstalled = false},
                      {}});
}

// The panel fills column by column: three entries at rows 6, 8 and 10, then on to the next slot
// column, at columns 3, 14, 25 and 36. That makes twelve slots, and the places clicked in these
// sessions follow from it.
void addMenuListSessions(std::vector<Session>& sessions) {
  // Takes the title length to its limit from both sides: 25 characters are typed in one record and
  // the 26th gets a record of its own. The titles "Edit" and "edit" check how letter case counts
  // among duplicates.
  sessions.push_back(
      {"menu_list_add",
       "the menu list panel's add form: adding, duplicates, empty and cancelled input, "
       "long titles",
       {},
       {
           {"hover the panel title", {moveTo(20, 4)}},
           {"open the add form", {click()}},
           {"hover Add New Menu", {moveTo(25, 6)}},
           {"open the title field", {click()}},
           {"type a title", {type("Edit")}},
           {"commit it", {key(Enter)}},
           {"hover the new entry", {moveTo(5, 6)}},
           {"add form, the same title again", {clickAt(20, 4), click(), type("Edit"), key(Enter)}},
           {"the same title in other letter case", {click(), type("edit"), key(Enter)}},
           {"add form, Enter on an empty field", {clickAt(20, 4), click(), key(Enter)}},
           {"type and cancel with a right click", {click(), type("abc"), rightClick()}},
           {"close the add form", {rightClick()}},
           {"a title of 25 characters",
            {clickAt(20, 4), click(), type("ABCDEFGHIJKLMNOPQRSTUVWXY")}},
           {"a 26th character", {type("Z")}},
           {"commit the 25", {key(Enter)}},
           {"hover the long title's slot", {moveTo(5, 10)}},
           {"the gap before the slot column", {moveTo(12, 6)}},
           {"an empty slot", {moveTo(25, 8)}},
           {"between entry rows", {moveTo(5, 7)}},
           {"a click on an empty slot", {clickAt(25, 8)}},
       }});

  // Twelve menus fill the four slot columns of three, so Menu13 is the first entry of a fifth
  // column. From the start it takes four scrolls to the left, one and two and one, until that
  // column stands first and Menu13 is alone on the panel. The clicks at either end record what
  // happens when there is nothing further to show.
  sessions.push_back({"menu_list_scroll",
                      "the menu list panel scrolling by slot columns, and its boundaries",
                      {},
                      {
                          {"hover the left scroll zone", {moveTo(3, 4)}},
                          {"scroll left with no menus", {click()}},
                          {"scroll right with no menus", {clickAt(43, 4)}},
                          addEach("add the menus Menu1 to Menu12", addMenu, "Menu", 1, 12),
                          {"hover the right scroll zone", {moveTo(43, 4)}},
                          addMenu("Menu13"),
                          {"scroll right", {clickAt(43, 4)}},
                          {"scroll right at the start", {click()}},
                          {"scroll left", {clickAt(3, 4)}},
                          {"scroll left twice more", {click(), click()}},
                          {"scroll left: Menu13 alone in the first slot column", {click()}},
                          {"scroll left at the end", {click()}},
                          {"hover Menu13", {moveTo(3, 6)}},
                          {"the scroll zone keeps the highlight", {moveTo(3, 4)}},
                          {"scroll back right", {clickAt(43, 4)}},
                      }});
}

// Binds an action slot of the Pre-Defined Action panel (value at column 67 of
// `row`) to the entry of a list panel, through the action selector's choice
// on `choiceRow`.
Step bind(const std::string& label, int row, int choiceRow, int pickColumn, int pickRow) {
  // The row of the choice depends on what the selector offers. Its first choice stands two rows
  // below the slot: for Lt_Btn on row 6 MENU is on row 8. MACRO follows it on the next row, so
  // Rt_Btn on row 8 has MACRO on row 11; with no menus defined MENU is missing and MACRO moves up
  // to its place.
  return {label, {clickAt(67, row), clickAt(69, choiceRow), clickAt(pickColumn, pickRow)}};
}

// The option list editor of the menu in slot 0 stands at column 7, its box
// top at row 7 until it holds more options than fit below: then at 20 - n.
int editorTop(int options) {
  // Up to 13 options the sum is at most 24 and the top stays at 7. With 14 it is 25, so the top
  // goes to 20 - 14 = 6, and with 20 options it reaches row 0. addOptionAfterLast depends on this
  // matching the editor, or its clicks miss the last option.
  return 7 + options + 4 > 24 ? 20 - options : 7;
}

std::string optionTitle(int n) {
  // Three letters, two digits and the NUL take six places. The remainder keeps the number to two
  // digits, as the fixed title length is what addOptionAfterLast computes its column from.
  char title[8];
  std::snprintf(title, sizeof title, "Opt%02d", n % 100);
  return title;
}

// Adds the option "OptNN" after the last of the NN - 1 options of the menu
// "Menu" in the open editor of slot 0; every title is 5 long.
Step addOptionAfterLast(int n) {
  // Meant for the second option onwards: with no options yet the editor shows another form, which
  // the session option_limit handles in a step of its own.
  int options = n - 1;
  // The first option stands three rows below the top of the box, after the title line and the
  // separator. With one option that is 7 + 2 + 1 = 10, the row the other sessions click.
  int lastRow = editorTop(options) + 2 + options;
  // The command box opens on the row under the option and needs seven more rows down to row 23.
  // For a last option on row 10 it starts at 11; from row 16 on it no longer fits and is held at
  // row 16.
  int boxTop = lastRow + 1 + 7 > 23 ? 16 : lastRow + 1;
  // Opens the command box on the last option and then clicks its second command, Add after, two
  // rows below the top of the box. The column is the editor's 7, plus 5 for the title's length,
  // plus 5 to land inside the box beside it: 17.
  return {"add the option " + quoted(optionTitle(n)) + " after the last",
          {clickAt(9, lastRow), clickAt(7 + 5 + 5, boxTop + 2), type(optionTitle(n)), key(Enter)}};
}

Step addOptionsAfterLast(int first, int last) {
  Step step{
      "add the options " + optionTitle(first) + " to " + optionTitle(last) + " after the last", {}};
  // Each round works out its rows from its own number, because the editor box grows and finally
  // moves with each option added. The result is one step, so the screens in between go unrecorded.
  for (int n = first; n <= last; ++n) step.acts = step.acts + addOptionAfterLast(n).acts;
  return step;
}

// These sessions edit the menu in the first slot, whose editor box opens at column 7 and row 7:
// title line on row 8, separator on 9, options from row 10.
void addMenuEditorSessions(std::vector<Session>& sessions) {
  // Lt_Btn is bound to Edit before anything else, so the action panel in later records shows what
  // Rename and Erase do to a slot that refers to the menu. The second menu, File, supplies the
  // taken title, and moves into the first slot once the other is erased. After the rename to the
  // longer "Editing" the pop-up stands further right, hence column 18 instead of 15.
  sessions.push_back(
      {"menu_popup_commands",
       "the option list editor's title line and the menu pop-up: Rename and Erase, and the "
       "global slot that follows them",
       {},
       {
           addMenu("Edit"),
           addMenu("File"),
           bind("bind Lt_Btn to the menu Edit", 6, 8, 3, 6),
           {"hover the Edit slot", {moveTo(3, 6)}},
           {"open its option list editor", {click()}},
           {"hover the title line", {moveTo(9, 8)}},
           {"the separator counts as the title line", {moveTo(12, 9)}},
           {"the blank option line", {moveTo(9, 10)}},
           {"open the menu pop-up", {clickAt(9, 8)}},
           {"hover Erase", {moveTo(15, 11)}},
           {"hover Attr.", {moveTo(15, 12)}},
           {"open Rename", {clickAt(15, 10)}},
           {"another menu's title", {type("File"), key(Enter)}},
           {"Rename: its own title", {clickAt(15, 10), type("Edit"), key(Enter)}},
           {"Rename: cancelled with a right click", {clickAt(15, 10), type("X"), rightClick()}},
           {"Rename: a new title", {clickAt(15, 10), type("Editing"), key(Enter)}},
           {"open the pop-up of the wider box", {clickAt(9, 8)}},
           {"Erase asks with the bell", {clickAt(18, 11)}},
           {"decline", {rightClick()}},
           {"Erase again", {clickAt(18, 11)}},
           {"confirm", {click()}},
           {"File's editor and pop-up", {clickAt(3, 6), clickAt(9, 8)}},
           {"close the pop-up", {rightClick()}},
           {"close the editor", {rightClick()}},
           saveAs("popup"),
       }});

  // Each field is tried on both sides of its limit: 80 against 79, 25 against 24, 256 against 255.
  // The entry 000001 has a small value but six digits, so it separates the check on length from
  // the check on value.
  sessions.push_back(
      {"menu_attributes",
       "the attribute dialog: its three number fields, their refusals and the rules that "
       "keep a menu's box on the screen",
       {},
       {
           addMenu("Edit"),
           {"open the editor and the menu pop-up", {clickAt(3, 6), clickAt(9, 8)}},
           {"open the attribute dialog", {clickAt(15, 12)}},
           {"hover Y_Loc", {moveTo(21, 15)}},
           {"hover Video", {moveTo(21, 16)}},
           {"open the X_LOC field", {clickAt(21, 14)}},
           {"8 then 0 is too large", {type("80")}},
           {"a letter is refused", {type("a")}},
           {"type, rub out, type again", {type("7"), key(Backspace), type("79")}},
           {"79 is pulled back to keep the box on the screen", {key(Enter)}},
           {"six digits are too large", {clickAt(21, 14), type("000001")}},
           {"a right click on the emptied field", {rightClick()}},
           {"a right click after a digit", {clickAt(21, 14), type("5"), rightClick()}},
           {"Enter on an empty field", {clickAt(21, 14), key(Enter)}},
           {"Y_LOC 25 is too large", {clickAt(21, 15), type("25")}},
           {"Y_LOC 24 is pulled up", {type("24"), key(Enter)}},
           {"Video 0: black on black", {clickAt(21, 16), type("0"), key(Enter)}},
           {"Video 256 is too large", {clickAt(21, 16), type("256")}},
           {"Video 255", {type("255"), key(Enter)}},
           {"close the dialog: the box in its new colour", {rightClick()}},
           {"close the editor", {rightClick()}},
           saveAs("attr"),
       }});

  // The places follow the list as it grows. After Cut, Copy and Paste stand on rows 10 to 12, the
  // command box of Paste starts at row 13 and its Rename is on row 17; for the option on row 10
  // Rename is on row 15. At the end three options are left, and Y_LOC 20 fits while 21 does not.
  sessions.push_back(
      {"option_commands",
       "the option command box: the first-option form, add above and after, rename with "
       "the duplicate question, erase",
       {},
       {
           addMenu("Edit"),
           {"open the editor", {clickAt(3, 6)}},
           {"hover the blank option line", {moveTo(9, 10)}},
           {"open the first-option form", {click()}},
           {"open the OPTION field", {clickAt(18, 12)}},
           {"the first option", {type("Copy"), key(Enter)}},
           {"open the full form on Copy", {clickAt(9, 10)}},
           {"hover Add after", {moveTo(18, 13)}},
           {"hover Modify", {moveTo(18, 14)}},
           {"hover Rename", {moveTo(18, 15)}},
           {"hover Erase", {moveTo(18, 16)}},
           {"add after Copy", {clickAt(18, 13), type("Paste"), key(Enter)}},
           {"add above Copy", {clickAt(9, 10), clickAt(19, 12), type("Cut"), key(Enter)}},
           {"open the full form on Paste", {clickAt(9, 12)}},
           {"Rename Paste to Copy asks", {clickAt(19, 17), type("Copy"), key(Enter)}},
           {"refuse the duplicate", {rightClick()}},
           {"Rename to Copy again, and accept",
            {clickAt(19, 17), type("Copy"), key(Enter), click()}},
           {"an option named as its menu",
            {clickAt(9, 10), clickAt(19, 13), type("Edit"), key(Enter)}},
           {"Erase the second Copy asks with the bell", {clickAt(9, 13), clickAt(19, 19)}},
           {"decline", {rightClick()}},
           {"Erase again and confirm", {clickAt(19, 19), click()}},
           {"Rename with an empty field", {clickAt(9, 10), clickAt(19, 15), key(Enter)}},
           {"close the command box", {rightClick()}},
           {"the attribute dialog of the menu", {clickAt(9, 8), clickAt(16, 12)}},
           {"Y_LOC 20 fits with three options", {clickAt(23, 15), type("20"), key(Enter)}},
           {"Y_LOC 21 does not", {clickAt(23, 15), type("21"), key(Enter)}},
           {"close the dialog", {rightClick()}},
           {"close the editor", {rightClick()}},
           saveAs("options"),
       }});

  // The batches are cut where something changes: the box still has its top at row 7 with 13
  // options and moves up with the 14th, and the 20th is the last allowed. Full, the box has its
  // title line on row 1 and its last option on row 22. Y_LOC 3 fits and 4 does not; together with
  // the option count that is 23 and 24, the same limit as with three options in option_commands.
  sessions.push_back(
      {"option_limit",
       "twenty options: the box moving up, the command box from row 16, the refusal of a 21st "
       "option",
       {},
       {
           addMenu("Menu"),
           {"open the editor", {clickAt(3, 6)}},
           {"the first option", {clickAt(9, 10), clickAt(18, 12), type("Opt01"), key(Enter)}},
           addOptionsAfterLast(2, 13),
           addOptionAfterLast(14),
           addOptionsAfterLast(15, 19),
           addOptionAfterLast(20),
           {"open the command box of the last option", {clickAt(9, 22)}},
           {"a 21st option is refused", {clickAt(17, 18)}},
           {"above is refused too", {clickAt(17, 17)}},
           {"open the option data box from the low box", {clickAt(17, 19)}},
           {"the follow action's choices from row 19", {clickAt(21, 21)}},
           {"cancel the choice", {rightClick()}},
           {"close the data box", {rightClick()}},
           {"the attribute dialog of the menu", {clickAt(9, 1), clickAt(16, 5)}},
           {"Y_LOC 3 fits with twenty options", {clickAt(23, 8), type("3"), key(Enter)}},
           {"Y_LOC 4 does not", {clickAt(23, 8), type("4"), key(Enter)}},
           {"close the dialog", {rightClick()}},
           {"close the editor", {rightClick()}},
           saveAs("limit"),
       }});

  // Nine menus fill three slot columns of three, so the tenth, with the long title, opens the last
  // column at column 36 of row 6. Its boxes would run past the right edge from there, and the
  // columns clicked afterwards are where they stand once kept on the screen.
  sessions.push_back(
      {"menu_far_right",
       "a wide menu in the last slot column: the boxes and fields that are kept on the screen",
       {},
       {
           addEach("add the menus M1 to M9", addMenu, "M", 1, 9),
           addMenu("A_Very_Long_Menu_Title"),
           {"open its editor", {clickAt(36, 6)}},
           {"open the menu pop-up", {clickAt(42, 8)}},
           {"open Rename", {clickAt(65, 10)}},
           {"cancel the field", {rightClick()}},
           {"open the attribute dialog", {clickAt(65, 12)}},
           {"open the X_LOC field", {clickAt(66, 14)}},
           {"X_LOC 79 is pulled back", {type("79"), key(Enter)}},
           {"close the dialog", {rightClick()}},
           {"open the first-option form", {clickAt(42, 10)}},
           {"open the OPTION field", {clickAt(66, 12)}},
           {"the first option", {type("Copy"), key(Enter)}},
           {"open the full form on Copy", {clickAt(42, 10)}},
           {"open the option data box", {clickAt(66, 14)}},
           {"open the follow action's choices", {clickAt(52, 16)}},
           {"MACRO: the macro list over the editors", {clickAt(68, 18)}},
           {"pick Up", {clickAt(3, 16)}},
           {"close the data box", {rightClick()}},
           {"close the editor", {rightClick()}},
           saveAs("far"),
       }});
}

// The option list editor of Edit (slot 0) with its one option Copy, and the
// option data box opened on Copy: rows 15 to 17 from column 20.
Step openCopysDataBox() {
  // Expects the menu without options. The click on the blank line at row 10 opens the first-option
  // form; after Copy is entered, the same row opens the full command box, whose top is row 11 and
  // whose Modify is on row 14.
  return {"open the option data box of Copy",
          {clickAt(3, 6), clickAt(9, 10), clickAt(18, 12), type("Copy"), key(Enter), clickAt(9, 10),
           clickAt(15, 14)}};
}

void addOptionDataSessions(std::vector<Session>& sessions) {
  // The follow action is set to View, then to EMPTY, and only then come the two cancelled choices,
  // so a cancel that changed something would show against EMPTY. The clicks on the title, on a gap
  // and on an empty slot stay inside the same pick, which goes on until an entry is chosen.
  sessions.push_back(
      {"option_data_box",
       "the option data box: the option's keys in Define Macro, and its follow action picked "
       "as a menu, a macro or EMPTY",
       {},
       {
           addMenu("Edit"),
           addMenu("View"),
           openCopysDataBox(),
           {"hover Follow Action", {moveTo(20, 16)}},
           {"hover Modify Mouse State", {moveTo(20, 17)}},
           {"open Define Macro on the option's keys", {clickAt(20, 15)}},
           {"type a letter and Ctrl+C", {type("c"), key(keys::ctrl('C'))}},
           {"close it with both buttons: the key count", {bothButtons()}},
           {"open the follow action's choices", {clickAt(20, 16)}},
           {"hover MACRO", {moveTo(43, 18)}},
           {"hover EMPTY", {moveTo(43, 19)}},
           {"MENU: the menu list over the editors", {clickAt(43, 17)}},
           {"the Add zone is inert in a pick", {moveTo(20, 4)}},
           {"a click there picks nothing", {click()}},
           {"a click on a gap column picks nothing", {clickAt(12, 6)}},
           {"a click on an empty slot picks nothing", {clickAt(25, 8)}},
           {"hover View", {moveTo(3, 8)}},
           {"pick it", {click()}},
           {"EMPTY", {clickAt(20, 16), clickAt(43, 19)}},
           {"a right click in the choice box", {clickAt(20, 16), rightClick()}},
           {"a right click during a menu pick", {clickAt(20, 16), clickAt(43, 17), rightClick()}},
           {"MACRO: the macro list over the editors", {clickAt(20, 16), clickAt(43, 18)}},
           {"pick Down", {clickAt(3, 18)}},
           {"close the data box", {rightClick()}},
           {"close the editor", {rightClick()}},
           saveAs("data"),
       }});

  // A button slot offers four choices from two rows below it: for Lt_Btn on row 6 these are MENU
  // on 8, MACRO on 9, EMPTY on 10 and NO CHANGE on 11. A move slot has no MENU, so for Dn_Active
  // on row 14 MACRO is on 16 and EMPTY on 17. Right is the fourth macro and stands in the second
  // slot column; after one scroll it is at column 3.
  sessions.push_back(
      {"option_mouse_state",
       "an option's own mouse state in the action panel's option form: NO CHANGE, picks, "
       "sensitivities with 0 allowed",
       {},
       {
           addMenu("Edit"),
           openCopysDataBox(),
           {"open Modify Mouse State", {clickAt(20, 17)}},
           {"row 4 cannot be reached", {moveTo(60, 3)}},
           {"hover Lt_Btn", {moveTo(67, 6)}},
           {"open its choices: all four", {click()}},
           {"hover NO CHANGE", {moveTo(69, 11)}},
           {"MENU: the menu list over the editors", {clickAt(69, 8)}},
           {"pick Edit", {clickAt(3, 6)}},
           {"Rt_Btn: pick the macro Left", {clickAt(67, 8), clickAt(69, 11), clickAt(3, 20)}},
           {"Mid_Btn: EMPTY", {clickAt(67, 10), clickAt(69, 14)}},
           {"Up_Active: a move slot offers no MENU", {clickAt(67, 12)}},
           {"MACRO, and scroll the macro list", {clickAt(69, 14), clickAt(3, 14)}},
           {"scroll left at the end", {click()}},
           {"pick Right", {clickAt(3, 16)}},
           {"Dn_Active: EMPTY", {clickAt(67, 14), clickAt(69, 17)}},
           {"Rt_Active: a right click cancels", {clickAt(67, 18), rightClick()}},
           {"Lt_Btn back to NO CHANGE", {clickAt(67, 6), clickAt(69, 11)}},
           {"hover the X sensitivity", {moveTo(61, 20)}},
           {"X 0 is accepted here", {click(), type("0"), key(Enter)}},
           {"Y 40000 is too large", {clickAt(71, 20), type("40000")}},
           {"Y 12", {type("12"), key(Enter)}},
           {"a right click ends the mouse state", {rightClick()}},
           {"open it again", {clickAt(20, 17)}},
           {"close it, the data box and the editor", {rightClick(), rightClick(), rightClick()}},
           saveAs("state"),
       }});
}

void addActionPanelSessions(std::vector<Session>& sessions) {
  // Lt_Btn is opened before any menu exists, which puts MACRO on row 8; once M1 to M4 are there,
  // Rt_Btn shows MENU in first place. M4 is in the second slot column, so one scroll brings it to
  // column 3 of row 6. The sensitivity 0 is refused here, while the option's own mouse state
  // accepts it. The last steps rename and erase macros that slots refer to.
  sessions.push_back(
      {"action_panel_global",
       "the Pre-Defined Action panel: every row, the action selector in the global form, the "
       "sensitivities, Reset as Initial Action",
       {},
       {
           {"hover Pre-Defined Action", {moveTo(60, 4)}},
           {"row 4 left of the reset zone", {moveTo(52, 4)}},
           {"hover Rt_Btn", {moveTo(67, 8)}},
           {"hover Mid_Btn", {moveTo(67, 10)}},
           {"hover Rt_Active", {moveTo(67, 18)}},
           {"a row between the slots", {moveTo(67, 9)}},
           {"hover the X sensitivity", {moveTo(61, 20)}},
           {"hover the Y sensitivity", {moveTo(71, 20)}},
           {"between the two", {moveTo(69, 20)}},
           {"Lt_Btn without menus: MACRO and EMPTY", {clickAt(67, 6)}},
           {"hover EMPTY", {moveTo(69, 9)}},
           {"MACRO: the pointer goes to the macro list", {clickAt(69, 8)}},
           {"a gap column picks nothing", {clickAt(12, 16)}},
           {"pick Down", {clickAt(3, 18)}},
           {"Lt_Btn: EMPTY", {clickAt(67, 6), clickAt(69, 9)}},
           addEach("add the menus M1 to M4", addMenu, "M", 1, 4),
           {"Rt_Btn now offers MENU", {clickAt(67, 8)}},
           {"MENU: the pointer goes to the menu list", {clickAt(69, 10)}},
           {"scroll the menu list in the pick", {clickAt(3, 4)}},
           {"scroll left at the end", {click()}},
           {"pick M4", {clickAt(3, 6)}},
           {"Mid_Btn: a right click during a menu pick",
            {clickAt(67, 10), clickAt(69, 12), rightClick()}},
           {"Up_Active offers no MENU", {clickAt(67, 12)}},
           {"MACRO, scroll, then a right click", {clickAt(69, 14), clickAt(3, 14), rightClick()}},
           {"a right click on a slot does nothing", {rightClickAt(67, 14)}},
           {"X 0 is too small here", {clickAt(61, 20), type("0"), key(Enter)}},
           {"six digits are too large", {type("123456")}},
           {"X 8", {type("8"), key(Enter)}},
           {"Y: a right click after a digit", {clickAt(71, 20), type("5"), rightClick()}},
           {"open the reset dialog", {clickAt(60, 4)}},
           {"decline", {rightClick()}},
           {"reset and confirm", {clickAt(60, 4), click()}},
           {"the macro list stays scrolled: scroll it back", {clickAt(43, 14)}},
           {"Rename Down to South: Dn_Active follows",
            {clickAt(3, 18), clickAt(9, 19), type("South"), key(Enter)}},
           addMacro("Extra"),
           bind("bind Rt_Btn to Extra", 8, 11, 14, 18),
           {"erase Extra: Rt_Btn is released", {clickAt(14, 18), clickAt(20, 20), click()}},
           saveAs("global"),
       }});
}

void addMacroListSessions(std::vector<Session>& sessions) {
  // The four reserved macros come first, so an added one is the fifth and lands at column 14 of
  // row 18. The long title takes that place after Store is erased; K6 to K12 are then entries six
  // to twelve, filling the panel, and K13 needs a fifth slot column. As with the menus, four
  // scrolls leave it alone in the first.
  sessions.push_back(
      {"macro_list",
       "the macro list panel and its pop-ups: add, duplicates, rename, the reserved macros, "
       "erase, scrolling",
       {},
       {
           {"hover the panel title", {moveTo(20, 14)}},
           {"the gap column", {moveTo(12, 16)}},
           {"an empty slot", {moveTo(14, 18)}},
           {"between entry rows", {moveTo(5, 15)}},
           {"open the add form", {clickAt(20, 14)}},
           {"open the title field", {click()}},
           {"type and commit a title", {type("Save"), key(Enter)}},
           {"the same title again", {clickAt(20, 14), click(), type("Save"), key(Enter)}},
           {"Enter on an empty field", {click(), key(Enter)}},
           {"close the add form", {rightClick()}},
           {"open the pop-up of Up", {clickAt(3, 16)}},
           {"hover Rename", {moveTo(9, 19)}},
           {"hover Erase", {moveTo(9, 20)}},
           {"Erase a reserved macro", {click()}},
           {"back on Rename", {moveTo(9, 19)}},
           {"Rename to its own title", {click(), type("Up"), key(Enter)}},
           {"Rename in other letter case", {click(), type("up"), key(Enter)}},
           {"open the pop-up of Save", {clickAt(14, 18)}},
           {"Erase asks with the bell", {clickAt(20, 20)}},
           {"decline", {rightClick()}},
           {"Rename still works", {clickAt(20, 19), type("Store"), key(Enter)}},
           {"Erase Store and confirm", {clickAt(14, 18), clickAt(20, 20), click()}},
           {"Modify on Down", {clickAt(3, 18), clickAt(9, 18)}},
           {"close Define Macro; the pop-up stays", {bothButtons()}},
           {"close the pop-up", {rightClick()}},
           addMacro("ABCDEFGHIJKLMNOPQRSTUVWXY"),
           {"hover the long title", {moveTo(14, 18)}},
           addEach("add the macros K6 to K12", addMacro, "K", 6, 12),
           addMacro("K13"),
           {"scroll right", {clickAt(43, 14)}},
           {"scroll right at the start", {click()}},
           {"scroll left three times", {clickAt(3, 14), click(), click()}},
           {"scroll left: K13 alone in the first slot column", {click()}},
           {"scroll left at the end", {click()}},
           {"hover K13", {moveTo(3, 16)}},
           {"the scroll zone keeps the highlight", {moveTo(3, 14)}},
           saveAs("macros"),
       }});
}

// The default document's text file with one more macro "Keys", whose keys are
// a, a code without a key image (0) and b.
std::string keysFile() {
  std::string file = kDefaultText;
  // Raises the number of macros from 4 to 5 in the first line, to agree with the record appended
  // below. Both texts are five characters long, so nothing after them shifts. The text must occur
  // in the default document; otherwise find gives npos and replace throws.
  file.replace(file.find(" 0 4 "), 5, " 0 5 ");
  // The count 3 covers the bytes between the two S marks: a, the zero byte and b. The zero is
  // added as a string of length one, because a literal would end at it and lose the rest.
  return file + "\n\r T :Keys\t 3 \n\r Sa" + std::string(1, '\0') + "bS";
}

void addKeySequenceSessions(std::vector<Session>& sessions) {
  // In this window the text cursor follows how far the mouse moves, not where it points: from
  // column 20 to column 10 is ten cells to the left. The places given to moveTo therefore depend
  // on the one before, and a step inserted between them that moves the pointer would shift the
  // later ones. The refused keys come early, before the edits whose positions are counted in
  // cells.
  sessions.push_back(
      {"key_sequence_editor",
       "Define Macro: typing characters and named keys, refused keys, the mouse moving the "
       "text cursor, insert and replace, delete, closing",
       {},
       {
           {"load KEYS.KMT",
            {put("KEYS.KMT", keysFile()), clickAt(57, 1), clickAt(61, 3), clickAt(66, 5), click()}},
           {"open Define Macro on Keys: the code without an image goes, with the bell",
            {clickAt(14, 18), clickAt(20, 18)}},
           {"append a letter", {type("c")}},
           {"Ctrl+A, F1, Enter", {key(keys::ctrl('A')), key(keys::F1), key(Enter)}},
           {"Home, PgUp, Ins, Del, Tab, Esc, Ctrl+Backspace, space",
            {key(keys::Home), key(keys::PgUp), key(keys::Ins), key(keys::Del), key(keys::Tab),
             key(keys::Escape), key(127), type(" ")}},
           {"Shift+Tab, Shift+F10, Ctrl+PgUp, Alt+X, Alt+1",
            {key(-15), key(-93), key(keys::CtrlPgUp), key(-45), key(-120)}},
           {"Alt+[ has no image", {key(-26)}},
           {"nor a character from the keypad, nor -14 or -133", {key(200), key(-14), key(-133)}},
           {"the mouse moves the text cursor ten cells left", {moveTo(10, 18)}},
           {"a left click: insert", {click()}},
           {"insert a letter", {type("I")}},
           {"a left click: replace", {click()}},
           {"replace a key", {type("R")}},
           {"a right click deletes the key under the cursor", {rightClick()}},
           {"far right: the end position", {moveTo(79, 18)}},
           {"a right click there deletes nothing", {rightClick()}},
           {"onto the third cell of [HOME]", {moveTo(32, 18)}},
           {"a right click deletes the whole key", {rightClick()}},
           {"a key typed while the left button is held is dropped",
            {press(Button::Left), type("q")}},
           {"the release is a click", {release(Button::Left)}},
           {"both buttons close the window", {bothButtons()}},
           {"open it again: replace, the cursor at the end", {clickAt(20, 18)}},
           {"letters up to column 71", {type(std::string(13, 'w'))}},
           {"PgUp does not fit and starts the next row", {key(keys::PgUp)}},
           {"two more letters", {type("zz")}},
           {"up a row", {moveTo(0, 17)}},
           {"far right: the blank tail of the row cannot be entered", {moveTo(79, 17)}},
           {"replace the last letter of the row", {type("Y")}},
           {"close the window and the pop-up", {bothButtons(), rightClick()}},
           saveAs("keys"),
       }});

  // A row holds 74 cells from column 3, so 69 letters end at column 72 and leave five cells: [END]
  // fits exactly, the longer name of PgUp does not. In Long, F1 takes four cells and the letters
  // 1174, together 1178 = 15 x 74 + 68, which puts the end at column 71 of the sixteenth row, row
  // 20. Changing either number moves the test off the length limit.
  sessions.push_back(
      {"key_sequence_layout",
       "Define Macro at the row ends and at the end of the window: wrapping, the end "
       "position at column 77, the length rule",
       {},
       {
           addMacro("Row"),
           {"open Define Macro on Row", {clickAt(14, 18), clickAt(20, 18)}},
           {"69 letters: the end at column 72", {type(std::string(69, 'x'))}},
           {"PgUp does not fit: row 6", {key(keys::PgUp)}},
           {"onto it", {moveTo(14, 18)}},
           {"delete it", {rightClick()}},
           {"End fits exactly: the cursor at the next row's start", {key(keys::End)}},
           {"a letter there", {type("y")}},
           {"close the window and the pop-up", {bothButtons(), rightClick()}},
           addMacro("Long"),
           {"open Define Macro on Long", {clickAt(14, 20), clickAt(20, 18)}},
           {"F1 and 1174 letters: the end at column 71 of row 20",
            {key(keys::F1), type(std::string(1174, 'x'))}},
           {"one more is too long", {type("x")}},
           {"insert mode", {click()}},
           {"onto the last letter", {moveTo(19, 18)}},
           {"inserting is too long", {type("y")}},
           {"replace mode", {click()}},
           {"a letter replaces a letter", {type("y")}},
           {"back onto it", {moveTo(18, 18)}},
           {"a name cannot replace a letter", {key(keys::F1)}},
           {"to the end", {moveTo(79, 18)}},
           {"up to F1", {moveTo(11, 3)}},
           {"a name replaces a name", {key(-60)}},
           {"back onto it", {moveTo(10, 3)}},
           {"a letter replaces the name: the end moves back", {type("x")}},
           {"close the window and the pop-up", {bothButtons(), rightClick()}},
           saveAs("layout"),
       }});
}

void addEntryFieldSessions(std::vector<Session>& sessions) {
  // The long title is exactly 25 characters, so the next one meets the limit; one is then rubbed
  // out and a left click, not Enter, ends the entry. The saved name is needed by the steps after
  // it, in which the name field starts with text instead of empty.
  sessions.push_back(
      {"entry_fields",
       "the text and number entry fields: refused keys, rubbing out, too long, a left click "
       "to end, a right click to cancel, a field that starts with its text",
       {},
       {
           {"open the Add New Menu field", {clickAt(20, 4), click()}},
           {"Backspace on an empty field", {key(Backspace)}},
           {"braces, bar and tilde are refused", {type("{|}~")}},
           {"Tab, Esc and F1 are refused", {key(keys::Tab), key(keys::Escape), key(keys::F1)}},
           {"a few letters", {type("Abc")}},
           {"Del rubs out like Backspace", {key(keys::Del)}},
           {"rub out more than there is", {key(Backspace), key(Backspace), key(Backspace)}},
           {"25 characters: the last 10 show", {type("Menu Title Long Enough XY")}},
           {"a 26th is too long", {type("Z")}},
           {"rub one out", {key(Backspace)}},
           {"a left click ends the entry", {click()}},
           {"the macro field cancelled after typing",
            {clickAt(20, 14), click(), type("Gone"), rightClick()}},
           {"close the add form", {rightClick()}},
           {"the X sensitivity field", {clickAt(61, 20)}},
           {"a letter is refused", {type("x")}},
           {"two digits, one rubbed out", {type("12"), key(Backspace)}},
           {"Del", {key(keys::Del)}},
           {"Enter on the empty field changes nothing", {key(Enter)}},
           {"0 and a right click: too small first", {clickAt(61, 20), type("0"), rightClick()}},
           {"a second right click", {rightClick()}},
           saveAs("keep"),
           {"Save again: the field starts with the shown name", {clickAt(57, 1), clickAt(61, 4)}},
           {"edit the name",
            {key(Backspace), key(Backspace), key(Backspace), key(Backspace), type("2")}},
           {"save under it: the shown name stays", {key(Enter), click()}},
           {"close the file menu", {rightClick()}},
       }});
}

// File, Load, then a left click on the file row `row` and the confirming one.
Step load(const std::string& label, int row) {
  // Row 3 of the File box is Load, and the files are listed from row 5 in order of their names. A
  // file added to or removed from the session shifts the rows of those that sort after it.
  return {label, {clickAt(57, 1), clickAt(61, 3), clickAt(66, row), click()}};
}

// File, Save with a typed name, up to the question or the refusal.
Step saveTyping(const std::string& label, const std::string& name) {
  // Expects the File box to be open already, unlike saveAs, and leaves the question or the refusal
  // on the screen. The step after it has to answer the question, or may go straight to the next
  // name after a refusal.
  return {label, std::vector<Act>{clickAt(61, 4)} + typeFileName(name)};
}

// A text file with `menus` menus of 20 options, each option `keys` times F1.
std::string bigFile(int menus, int keys) {
  // Writes a first line of its own, with the wanted number of menus and the default document's
  // four macros.
  std::string file = " 5 10  " + std::to_string(menus) + " 4  X00  X00  X00  X21  X22  X23  X24 ";
  // Drops the default document's first line and keeps the rest from its first line break on, so
  // the four macros announced above do follow.
  file += kDefaultText.substr(kDefaultText.find("\n\r"));
  for (int m = 1; m <= menus; ++m) {
    // The titles are numbered, so that no two menus of the file, and no two options of a menu,
    // share one.
    file += "\n\r T :Big" + std::to_string(m) + "\t 7 20 30 1 ";
    for (int o = 1; o <= 20; ++o) {
      // The number written before the key string must equal its length, so both come from the same
      // argument.
      file += "\n\r T :Option" + std::to_string(o) + "\t " + std::to_string(keys) + " \n\r S" +
              std::string(static_cast<std::size_t>(keys), '\xC5') + "S\n\r U\n\r U";
    }
  }
  return file;
}

void addFileSessions(std::vector<Session>& sessions) {
  // Converted once and used by several sessions below as a document that has menus, where the
  // default text has none.
  const std::string worked = text(fromDump(kWorkedExampleText));

  // With "B" as the extra drive, B: and C: have directories and D: has not, which is what the
  // refusal of "d:name" needs. The File box stays open through the refused names, so each
  // saveTyping starts again from the Save row. The old MENUS file is put there in lower case, and
  // the files line then tells under which name the new one is kept.
  sessions.push_back(
      {"file_menu_save",
       "the file menu and the save flow: the name field, the question, refused names, drives, "
       "saving over a file",
       {.extraDrives = "B"},
       {
           {"hover the word File", {moveTo(58, 1)}},
           {"open the file menu", {click()}},
           {"hover Save", {moveTo(63, 4)}},
           {"hover Abort", {moveTo(63, 5)}},
           {"hover Quit", {moveTo(63, 6)}},
           {"the pointer stays in the box", {moveTo(64, 12)}},
           {"a right click closes it", {rightClick()}},
           {"Load on a drive without menu files", {clickAt(57, 1), clickAt(61, 3)}},
           {"the pointer stays on the top row", {moveTo(66, 10)}},
           {"a right click leaves the selector", {rightClick()}},
           {"open the name field", {clickAt(61, 4)}},
           {"Enter on the empty name", {key(Enter)}},
           {"a name with an extension asks", {clickAt(61, 4), type("test.xyz"), key(Enter)}},
           {"yes: both files are written", {click()}},
           {"Save again: the field offers the shown name", {clickAt(61, 4)}},
           {"Enter asks again", {key(Enter)}},
           {"no", {rightClick()}},
           saveTyping("a base name of nine letters", "abcdefghi"),
           saveTyping("two dots", "a.b.c"),
           saveTyping("a path separator", "dir/name"),
           saveTyping("a drive beyond F:", "g:name"),
           saveTyping("a drive without a directory", "d:name"),
           {"a file of that name in lower case",
            std::vector<Act>{put("menus.kmt", "old"), clickAt(61, 4)} + typeFileName("menus")},
           {"yes: it is written over", {click()}},
           saveTyping("drive B:", "b:abcdefgh"),
           {"yes: written on B:, the shown name stays", {click()}},
           {"a directory where the compiled file goes",
            std::vector<Act>{makeDir("BLOCK.KMU", 'B'), clickAt(61, 4)} + typeFileName("block") +
                std::vector<Act>{click()}},
           {"close the file menu", {rightClick()}},
       }});

  // One file more than the selector's ten rows, 5 to 14. MENUS.KMT is put first but sorts behind
  // F01 to F10, so it is reached only after scrolling by one, on row 14. The zero in F01 to F09
  // makes the order by name agree with the order by number.
  std::vector<Act> elevenFiles = {put("MENUS.KMT", worked)};
  for (int i = 1; i <= 10; ++i)
    elevenFiles.push_back(
        put(std::string("F") + (i < 10 ? "0" : "") + std::to_string(i) + ".KMT", kDefaultText));
  // The loaded document is looked at panel by panel without a change and then saved under the name
  // it came with. Equal size and hash for MENUS.KMT in the records before and after show that
  // loading and saving kept it the same.
  sessions.push_back(
      {"file_load_selector",
       "the file selector: eleven files scrolled, the question before loading, the loaded "
       "document on every panel, saved back unchanged",
       {},
       {
           {"eleven menu files on C:", elevenFiles},
           {"Load", {clickAt(57, 1), clickAt(61, 3)}},
           {"hover a file", {moveTo(66, 6)}},
           {"hover the up arrow", {moveTo(64, 4)}},
           {"show one file further down", {click()}},
           {"no more", {click()}},
           {"the down arrow", {clickAt(75, 4)}},
           {"no more", {click()}},
           {"the top row between the zones", {moveTo(66, 4)}},
           {"the pointer stays on the list", {moveTo(66, 20)}},
           {"a click on a file asks", {clickAt(66, 7)}},
           {"a right click goes back to the list", {rightClick()}},
           {"scroll and hover MENUS.KMT", {clickAt(64, 4), moveTo(66, 14)}},
           {"ask", {click()}},
           {"load it", {click()}},
           {"hover the menu", {moveTo(3, 6)}},
           {"its option list editor", {click()}},
           {"the option data box of Quit", {clickAt(9, 11), clickAt(15, 15)}},
           {"its mouse state", {clickAt(20, 18)}},
           {"its follow action's choices", {rightClick(), clickAt(20, 17)}},
           {"back to the main screen", {rightClick(), rightClick(), rightClick()}},
           {"hover the Lt_Btn slot", {moveTo(67, 6)}},
           {"save under the shown name", {clickAt(57, 1), clickAt(61, 4), key(Enter), click()}},
           {"Load, and leave the selector", {clickAt(61, 3), rightClick()}},
           {"close the file menu", {rightClick()}},
       }});

  // C:, D: and E: have directories here, A: and F: have none, and E: stays empty, so each kind of
  // drive gets its turn. In the drive box the letters stand one to a row from A: on row 5, which
  // puts D: on 8 and F: on 10. Pointing and clicking are separate acts, and a drive that cannot be
  // used means opening Load again.
  sessions.push_back(
      {"file_drives",
       "the drive box of the file selector: pointing, keeping, changing drives, drives "
       "without files or without a directory",
       {.extraDrives = "DE"},
       {
           {"a menu file on C: and one on D:",
            {put("ONC.KMT", kDefaultText), put("OND.KMT", worked, 'D')}},
           {"Load", {clickAt(57, 1), clickAt(61, 3)}},
           {"hover the drive", {moveTo(69, 4)}},
           {"open the drive box", {click()}},
           {"point at D:", {moveTo(73, 8)}},
           {"point at F:", {moveTo(73, 10)}},
           {"a right click keeps the drive", {rightClick()}},
           {"the current drive again: no rescan", {clickAt(69, 4), moveTo(73, 7), click()}},
           {"drive D:", {clickAt(69, 4), moveTo(73, 8), click()}},
           {"drive E: has no menu files", {clickAt(69, 4), moveTo(73, 9), click()}},
           {"drive F: has no directory", {clickAt(61, 3), clickAt(69, 4), moveTo(73, 10), click()}},
           {"drive A: neither", {clickAt(61, 3), clickAt(69, 4), moveTo(73, 5), click()}},
           {"Load from D:", {clickAt(61, 3), clickAt(66, 5), click()}},
           saveAs("here"),
       }});

  // By name the files stand as BAD, GONE, GOOD, ODD and ZERO on rows 5 to 9. ODD.KMT replaces the
  // first 16 characters of the default text by another 16, so the rest of its first line stays in
  // place. GONE.KMT is removed after the list is shown but before it is clicked, so the selector
  // still offers it.
  sessions.push_back(
      {"file_load_errors",
       "loads that fail: a broken file, a file of no records, a file gone before it is read; "
       "values the editor cannot enter",
       {},
       {
           {"five menu files",
            {put("BAD.KMT", " 5 10  1 4  X00 "), put("GONE.KMT", kDefaultText),
             put("GOOD.KMT", worked), put("ODD.KMT", " 0 10  0 4  X01 " + kDefaultText.substr(16)),
             put("ZERO.KMT", " 5 10  0 0 ")}},
           load("load GOOD.KMT", 7),
           load("load BAD.KMT", 5),
           {"the message stays while the pointer is in the File box", {moveTo(58, 1)}},
           {"away and back", {moveTo(kRestColumn, kRestRow), moveTo(58, 1)}},
           {"Save offers an empty name", {clickAt(57, 1), clickAt(61, 4), key(Enter)}},
           {"close the file menu", {rightClick()}},
           load("load ZERO.KMT", 9),
           load("load ODD.KMT", 8),
           {"GONE.KMT goes before it is read",
            {clickAt(57, 1), clickAt(61, 3), removeFile("GONE.KMT"), clickAt(66, 6), click()}},
       }});

  // The first document has 20 x 110 = 2200 keys in a single menu, the second 20 x 80 = 1600 in
  // each of 25 menus, 40000 in all, so they meet different limits. The old BIG.KMU lets the files
  // line show whether a save touched it. BIG.KMT has to go before the second load, since it would
  // take row 5 from HUGE.KMT; HUGE.KMT goes later and so stays out of the closing dump.
  sessions.push_back(
      {"file_save_too_large",
       "documents too large for the compiled file: one menu over 4K, all of them over 64K",
       {},
       {
           {"a menu over 4K", {put("BIG.KMT", bigFile(1, 110)), put("BIG.KMU", "old")}},
           load("load it", 5),
           {"save it", {clickAt(57, 1), clickAt(61, 4), key(Enter)}},
           {"the question", {click()}},
           {"close the file menu", {rightClick()}},
           {"25 such menus of 80 keys each",
            {removeFile("BIG.KMT"), put("HUGE.KMT", bigFile(25, 80))}},
           load("load them", 5),
           {"save them: refused before the name",
            {removeFile("HUGE.KMT"), clickAt(57, 1), clickAt(61, 4)}},
           {"close the file menu", {rightClick()}},
       }});

  // The binding and the saved file give Abort something to discard, so the default document is
  // visibly different afterwards. Quit has to come last: once it is confirmed the editor has ended
  // and can take no more steps.
  sessions.push_back({"file_abort_quit",
                      "Abort with its question and the bell, then Quit with its own question",
                      {},
                      {
                          addMenu("Edit"),
                          bind("bind Lt_Btn to the menu Edit", 6, 8, 3, 6),
                          saveAs("abort"),
                          {"Abort asks with the bell", {clickAt(57, 1), clickAt(61, 5)}},
                          {"no: back in the box", {rightClick()}},
                          {"Abort again", {clickAt(61, 5)}},
                          {"yes: the default document", {click()}},
                          {"Save offers an empty name", {clickAt(57, 1), clickAt(61, 4)}},
                          {"a new name is shown", {type("after"), key(Enter), click()}},
                          {"Quit asks without the bell", {clickAt(61, 6)}},
                          {"no", {rightClick()}},
                          {"Quit again", {clickAt(61, 6)}},
                          {"yes: the editor ends", {click()}},
                      }});
}

// Builds the list anew on each call: once for the test parameters, before any test runs, and again
// to check the golden files. Making a session must therefore not need a running editor. A new
// group of sessions has to be added here to take part.
std::vector<Session> allSessions() {
  std::vector<Session> sessions;
  addMainScreenSessions(sessions);
  addMenuListSessions(sessions);
  addMenuEditorSessions(sessions);
  addOptionDataSessions(sessions);
  addActionPanelSessions(sessions);
  addMacroListSessions(sessions);
  addKeySequenceSessions(sessions);
  addEntryFieldSessions(sessions);
  addFileSessions(sessions);
  return sessions;
}

// ---------------------------------------------------------------- the test

fs::path sourceDir() {
  const char* dir = std::getenv("MME_SOURCE_DIR");
  // Without the variable the current directory is used, so the tests can be started by hand from
  // the top of the source tree.
  return dir ? fs::path(dir) : fs::current_path();
}

fs::path goldenDir() {
  return sourceDir() / "tests" / "golden" / "sessions";
}

bool recording() {
  const char* value = std::getenv("MME_RECORD_GOLDENS");
  // Unset, empty and "0" all mean no. Any other value turns recording on, the word "no" included.
  return value && *value && std::string(value) != "0";
}

std::string readFile(const fs::path& path) {
  // Binary, so that line ends arrive unchanged and the comparison is byte for byte. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) {
  // Creates the missing directories of the path and does nothing when they are there, so the first
  // recording needs no preparation.
  fs::create_directories(path.parent_path());
  // The stream is a temporary: it replaces the old contents and is closed at the end of the
  // statement, so the file is complete when the function returns.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  // A line break at the very end of the text does not produce an empty last line.
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Where two records part: the step and the line, with both versions.
std::string firstDifference(const std::string& golden, const std::string& now) {
  std::vector<std::string> a = lines(golden), b = lines(now);
  // Ends up as the index of the first line that differs, or as the length of the shorter text when
  // one is merely the beginning of the other.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Stays when no step heading comes before the difference, which is the case for the two lines
  // with the session's name and options.
  std::string step = "the header";
  // Goes through the lines before the difference and keeps the last heading found. The two texts
  // agree up to there, so it does not matter which one is searched. Without its "== " a heading
  // reads like "6 commit it: key Enter".
  for (std::size_t j = 0; j < i && j < b.size(); ++j)
    if (b[j].rfind("== ", 0) == 0) step = b[j].substr(3);
  // The start of the line up to the first bar or blank serves as its name: "c07" for a row of
  // characters, "files" for the drives. If the line has neither, the whole of it is taken.
  std::string where = i < b.size() ? b[i].substr(0, b[i].find_first_of("| ")) : "the end";
  // Line numbers are counted from 1 here, as an editor shows them. Where one text has run out, the
  // note in brackets stands in for its line.
  return "first difference in step \"" + step + "\", line " + std::to_string(i + 1) + " (" + where +
         "):\n  golden: " + (i < a.size() ? a[i] : "(ends here)") +
         "\n  now:    " + (i < b.size() ? b[i] : "(ends here)");
}

// Carries nothing but the session; all state of a run lives inside run and is gone when it
// returns.
class GoldenSession : public testing::TestWithParam<Session> {};

TEST_P(GoldenSession, RecordMatches) {
  const Session& session = GetParam();
  // The session is played before the mode is looked at, so recording and checking use the same
  // text.
  std::string now = run(session);
  fs::path golden = goldenDir() / (session.name + ".txt");
  if (recording()) {
    writeFile(golden, now);
    // A recording run ends here and compares nothing: it passes whatever the editor did, and the
    // check is the reading of the diff.
    return;
  }
  // A missing golden stops the test. It is not created silently, since a session would then pass
  // against its own first result.
  ASSERT_TRUE(fs::exists(golden)) << golden << " is missing; record it with MME_RECORD_GOLDENS=1";
  std::string expected = readFile(golden);
  // The whole texts are compared first; splitting them into lines to find the place is needed only
  // when they differ.
  if (expected == now) return;
  const char* binaryDir = std::getenv("MME_BINARY_DIR");
  fs::path fresh =
      fs::path(binaryDir ? binaryDir : ".") / "golden_sessions" / (session.name + ".txt");
  // The golden itself is left alone. The new record goes to the build directory under the same
  // name, or below the current directory when MME_BINARY_DIR is not set.
  writeFile(fresh, now);
  ADD_FAILURE()
      << "session " << session.name << " no longer matches " << golden << "\n"
      << firstDifference(expected, now) << "\nthe whole record of this run: " << fresh
      << "\nif the change is intended, record afresh: make goldens (MME_RECORD_GOLDENS=1)";
}

// Makes one test of each session, so a difference in one does not keep the others from running,
// and a single one can be chosen with a filter.
INSTANTIATE_TEST_SUITE_P(Sessions, GoldenSession, testing::ValuesIn(allSessions()),
                         [](const testing::TestParamInfo<Session>& info) {
                           // Names the test after its session instead of its index; adding a
                           // session in the middle then does not rename those behind it.
                           return info.param.name;
                         });

// A golden file without its session would go stale unnoticed.
TEST(GoldenSessions, EveryGoldenFileHasItsSession) {
  std::set<std::string> names;
  for (const Session& session : allSessions()) {
    // A second session of the same name would share the first one's golden file, and each
    // recording would overwrite the other. insert reports false when the name is already in the
    // set.
    EXPECT_TRUE(names.insert(session.name).second) << "two sessions named " << session.name;
  }
  // Before the first recording there is no directory, and iterating over it would throw.
  if (!fs::exists(goldenDir())) return;
  for (const auto& entry : fs::directory_iterator(goldenDir())) {
    // The file name without its extension, which is the session's name, since the test writes it
    // as name plus ".txt".
    std::string name = entry.path().stem().string();
    if (names.count(name)) continue;
    // While recording, a leftover file is deleted, so a renamed or removed session is cleaned up
    // by the same run that writes the new goldens. In a normal run it is reported as a failure and
    // stays.
    if (recording())
      fs::remove(entry.path());
    else
      ADD_FAILURE() << entry.path() << " belongs to no session";
  }
}

}  // namespace

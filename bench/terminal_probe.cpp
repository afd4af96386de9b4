#include "terminal_probe.h"

#include <dirent.h>
#include <malloc.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench_table.h"
#include "curses_frame.h"
#include "curses_peer.h"
#include "document/text_file.h"
#include "generated_document.h"
#include "vt_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kSection[] = "editor in a pseudo-terminal (80 x 25, xterm-256color)";
constexpr char kPeerSection[] = "output bytes against plain ncurses drawing the same screens";
constexpr char kBenchTerminal[] = "xterm-256color";
constexpr int kStartRuns = 11;
constexpr int kMotionReports = 10000;
constexpr int kMotionBatch = 100;
constexpr auto kSettleQuiet = std::chrono::milliseconds(250);
constexpr int kPacedReports = 1000;

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Editor {
  pid_t pid = -1;
  int fd = -1;
  Clock::time_point started;
  vt::Screen screen;
  long bytes = 0;
  std::string recent;  // the output of the current step, for tracing
  Clock::time_point lastOutput;
  Clock::time_point firstFrameShown{};
  rusage usage{};
  bool exited = false;
  std::vector<peer::Frame>* frames = nullptr;  // where each step's screen is kept, if anywhere
};

bool firstFrameComplete(const vt::Screen& screen) {
  return vt::rowText(screen, 1).find("Mouse  Menu  Editor") != std::string::npos &&
         vt::rowText(screen, 24).find("Status :") != std::string::npos;
}

// Starts `program` (the editor when null) in a pseudo-terminal of 80 x 25
// that says it is a `term`.
bool start(Editor& editor, const std::string& directory, const char* term = kBenchTerminal,
           const char* program = nullptr, const char* argument = nullptr) {
  winsize size{};
  size.ws_row = vt::kRows;
  size.ws_col = vt::kColumns;
  editor.started = Clock::now();
  editor.pid = forkpty(&editor.fd, nullptr, nullptr, &size);
  if (editor.pid < 0) return false;
  if (editor.pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("NO_COLOR");
    const char* name = program ? program : "mme";
    if (!program) {
      const char* other = std::getenv("MME_BENCH_EDITOR");  // to compare another build
      program = other ? other : MME_EXECUTABLE;
    }
    execl(program, name, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  editor.lastOutput = editor.started;
  return true;
}

// Reads whatever arrives within `wait`; false at the end of the output.
bool readOutput(Editor& editor, std::chrono::milliseconds wait) {
  pollfd in{editor.fd, POLLIN, 0};
  if (poll(&in, 1, static_cast<int>(wait.count())) <= 0) return true;
  char buffer[65536];
  ssize_t count = read(editor.fd, buffer, sizeof buffer);
  if (count <= 0) return false;
  editor.bytes += count;
  if (std::getenv("MME_BENCH_TRACE")) editor.recent.append(buffer, static_cast<std::size_t>(count));
  editor.lastOutput = Clock::now();
  vt::feed(editor.screen, std::string_view(buffer, static_cast<std::size_t>(count)));
  if (editor.firstFrameShown == Clock::time_point{} && firstFrameComplete(editor.screen))
    editor.firstFrameShown = editor.lastOutput;
  return true;
}

// Reads until the editor has written nothing for `quiet` (or `limit` passed).
void settle(Editor& editor, std::chrono::milliseconds quiet,
            std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  Clock::time_point begin = Clock::now();
  Clock::time_point since = begin;
  long before = editor.bytes;
  while (Clock::now() - begin < limit) {
    long seen = editor.bytes;
    if (!readOutput(editor, std::chrono::milliseconds(5))) return;
    if (editor.bytes != seen || editor.bytes != before) {
      since = Clock::now();
      before = editor.bytes;
    }
    if (Clock::now() - since >= quiet) return;
  }
}

// Returns when the last byte was written.
Clock::time_point send(Editor& editor, const std::string& input) {
  Clock::time_point lastWrite = Clock::now();
  std::size_t done = 0;
  while (done < input.size()) {
    ssize_t count = write(editor.fd, input.data() + done, input.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
      lastWrite = Clock::now();
    } else {
      readOutput(editor, std::chrono::milliseconds(1));  // let the editor drain its side
    }
    readOutput(editor, std::chrono::milliseconds(0));
  }
  return lastWrite;
}

// SGR mouse reports, 1-based cells.
std::string report(int button, int column, int row, bool press) {
  return "\x1B[<" + std::to_string(button) + ";" + std::to_string(column + 1) + ";" +
         std::to_string(row + 1) + (press ? "M" : "m");
}
std::string motion(int column, int row) {
  return report(35, column, row, true);
}
std::string click(int column, int row, int button = 0) {
  return motion(column, row) + report(button, column, row, true) +
         report(button, column, row, false);
}
std::string bothButtons(int column, int row) {
  return report(0, column, row, true) + report(2, column, row, true) +
         report(0, column, row, false) + report(2, column, row, false);
}

// With MME_BENCH_TRACE set, every step's screen goes to standard error.
void trace(Editor& editor, const std::string& input) {
  if (!std::getenv("MME_BENCH_TRACE")) return;
  std::string shown;
  for (char c : editor.recent) shown += c == '\x1B' ? std::string("\\e") : std::string(1, c);
  editor.recent.clear();
  std::fprintf(stderr, "---- output: %s\n", shown.c_str());
  std::fprintf(stderr, "---- after %zu input bytes, %ld output bytes so far\n", input.size(),
               editor.bytes);
  for (int row = 0; row < vt::kRows; ++row) {
    std::string pens;
    for (const vt::Cell& cell : editor.screen.cells[row]) {
      const vt::Pen& p = cell.pen;
      char code[16];
      std::snprintf(code, sizeof code, "%x.%x.%d%d%d ", p.foreground & 0xFF, p.background & 0xFF,
                    p.bold, p.reverse, p.underline);
      pens += code;
    }
    std::fprintf(stderr, "%2d|%s|\n   %s\n", row, vt::rowText(editor.screen, row).c_str(),
                 pens.c_str());
  }
}

// Keeps the screen a step has left, where the session's frames are kept.
void record(Editor& editor, const char* action, const vt::Screen& before, long bytes) {
  if (!editor.frames) return;
  editor.frames->push_back(
      {action ? action : "", editor.screen, bytes, vt::cellByCellBytes(before, editor.screen)});
}

// Feeds one step and settles; returns the bytes it wrote.  `action` names the
// step among the session's frames.
long act(Editor& editor, const std::string& input, const char* action = nullptr) {
  long before = editor.bytes;
  vt::Screen shown = editor.screen;
  send(editor, input);
  settle(editor, kSettleQuiet);
  trace(editor, input);
  record(editor, action, shown, editor.bytes - before);
  return editor.bytes - before;
}

// CPU time the editor has used, from the scheduler's nanosecond counters.
double cpuMicroseconds(pid_t pid) {
  double total = 0;
  std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  if (DIR* dir = opendir(tasks.c_str())) {
    while (dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
      double ns = 0;
      if (stat >> ns) total += ns / 1000;
    }
    closedir(dir);
  }
  return total;
}

char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t end = text.rfind(')');
  return end != std::string::npos && end + 2 < text.size() ? text[end + 2] : '?';
}

// An alert's pause sleeps as well, with input still to take.
bool inPause(pid_t pid) {
  std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
  std::string where;
  wchan >> where;
  return where.find("nanosleep") != std::string::npos;
}

// Reads output until the editor sleeps with its CPU time standing still: it
// has taken all its input and shown the result.
void waitIdle(Editor& editor) {
  double lastCpu = -1;
  long lastBytes = -1;
  for (int still = 0; still < 3;) {
    readOutput(editor, std::chrono::milliseconds(1));
    double cpu = cpuMicroseconds(editor.pid);
    bool sleeping = processState(editor.pid) == 'S' && !inPause(editor.pid);
    still = sleeping && cpu == lastCpu && editor.bytes == lastBytes ? still + 1 : 0;
    lastCpu = cpu;
    lastBytes = editor.bytes;
  }
}

void finish(Editor& editor) {
  if (editor.pid <= 0) return;
  int status = 0;
  for (int i = 0; i < 300 && !editor.exited; ++i) {
    readOutput(editor, std::chrono::milliseconds(10));
    editor.exited = wait4(editor.pid, &status, WNOHANG, &editor.usage) == editor.pid;
  }
  if (!editor.exited) {
    kill(editor.pid, SIGKILL);
    wait4(editor.pid, &status, 0, &editor.usage);
  }
  close(editor.fd);
  editor.pid = -1;
}

// A full repaint, as after a resize, must show what the updates before it
// built: counts the cells that look different after it, the cell under a
// shown cursor exactly, and the cursor itself.
long differencesFromRepaint(Editor& editor) {
  vt::Screen built = editor.screen;
  kill(editor.pid, SIGWINCH);
  settle(editor, kSettleQuiet);
  const vt::Screen& repainted = editor.screen;
  long differences = 0;
  for (int row = 0; row < vt::kRows; ++row)
    for (int column = 0; column < vt::kColumns; ++column)
      if (!vt::sameLook(built.cells[row][column], repainted.cells[row][column])) ++differences;
  if (built.cursorVisible != repainted.cursorVisible) ++differences;
  if (built.cursorVisible && repainted.cursorVisible &&
      (built.row != repainted.row || built.column != repainted.column ||
       !(built.cells[built.row][built.column] == repainted.cells[built.row][built.column])))
    ++differences;
  return differences;
}

// Milliseconds from the start of `program` (the editor when null) until its
// first frame is complete, and until its first byte; false when it did not
// show the frame within five seconds.
bool timeStartUp(const std::string& directory, const char* program, const char* argument,
                 double& firstFrame, double& firstByte) {
  Editor editor;
  if (!start(editor, directory, kBenchTerminal, program, argument)) return false;
  Clock::time_point byte{};
  while (editor.firstFrameShown == Clock::time_point{} &&
         Clock::now() - editor.started < std::chrono::seconds(5)) {
    long seen = editor.bytes;
    if (!readOutput(editor, std::chrono::milliseconds(50))) break;
    if (seen == 0 && editor.bytes > 0) byte = editor.lastOutput;
  }
  bool shown = editor.firstFrameShown != Clock::time_point{};
  if (shown) {
    firstFrame = millisecondsBetween(editor.started, editor.firstFrameShown);
    firstByte = millisecondsBetween(editor.started, byte);
  }
  kill(editor.pid, SIGTERM);
  finish(editor);
  return shown;
}

// The editor's start-up and, in turns with it, that of a minimal curses
// program that draws the editor's first frame, so that the machine's load
// weighs on both alike.
void measureStartUp(const std::string& directory, const vt::Screen& firstFrame) {
  std::string cells = directory + "/.first-frame";  // no DOS name: the editor does not list it
  bool peered = peer::writeFrameCells(cells, peer::cellsOf(firstFrame));
  std::vector<double> frames, firstBytes, peerFrames;
  for (int run = 0; run < kStartRuns; ++run) {
    double frame = 0, byte = 0;
    if (timeStartUp(directory, nullptr, nullptr, frame, byte)) {
      frames.push_back(frame);
      firstBytes.push_back(byte);
    }
    if (peered && timeStartUp(directory, MME_FIRST_FRAME_PROGRAM, cells.c_str(), frame, byte))
      peerFrames.push_back(frame);
  }
  addBenchRow(
      {kSection, "start-up to first byte (median of 11)", median(firstBytes), "ms", 0, "", ""});
  addBenchRow({kSection, "start-up to first frame (median of 11)", median(frames), "ms",
               median(peerFrames), "floor",
               peerFrames.empty() ? "the curses program did not draw the frame"
                                  : "a minimal curses program drawing the same frame, in turns"});
}

// Ten thousand motion reports over the panels, in batches written at once;
// returns the median CPU per report.
double measureMotion(Editor& editor) {
  std::vector<double> perReport;
  long bytesBefore = editor.bytes;
  int sent = 0;
  while (sent < kMotionReports) {
    std::string input;
    for (int i = 0; i < kMotionBatch; ++i, ++sent) {
      int step = sent % (17 * 78);
      int row = 5 + step / 78;
      int column = 1 + (row % 2 ? 77 - step % 78 : step % 78);  // a zigzag over rows 5 to 21
      input += motion(column, row);
    }
    double cpuBefore = cpuMicroseconds(editor.pid);
    send(editor, input);
    waitIdle(editor);
    perReport.push_back((cpuMicroseconds(editor.pid) - cpuBefore) / kMotionBatch);
  }
  std::size_t tenth = perReport.size() / 10;
  double first = median({perReport.begin(), perReport.begin() + tenth});
  double last = median({perReport.end() - tenth, perReport.end()});
  char note[64];
  std::snprintf(note, sizeof note, "first tenth %.1f us, last tenth %.1f us", first, last);
  addBenchRow(
      {kSection, "CPU per report, last tenth / first tenth", last / first, "x", 0, "", note});
  addBenchRow({kSection, "output per motion report",
               static_cast<double>(editor.bytes - bytesBefore) / kMotionReports, "B", 0, "",
               "pointer and highlight moves"});
  return median(perReport);
}

// The cell the pointer is moved to by the `index`th report sent one at a time.
void pacedCell(int index, int& column, int& row) {
  column = 1 + index % 45;
  row = 5 + (index / 45) % 7;
}

// Sends one motion report, waits until it is shown and returns the CPU it
// cost; `action` names the frame it makes, and `cellByCell` adds up the
// cell-by-cell reference of its output.
double pacedReport(Editor& editor, int index, const char* action = nullptr,
                   long* cellByCell = nullptr) {
  int column = 0, row = 0;
  pacedCell(index, column, row);
  vt::Screen before = editor.screen;
  long bytesBefore = editor.bytes;
  double cpuBefore = cpuMicroseconds(editor.pid);
  send(editor, motion(column, row));
  waitIdle(editor);
  double cpu = cpuMicroseconds(editor.pid) - cpuBefore;
  record(editor, action, before, editor.bytes - bytesBefore);
  if (cellByCell) *cellByCell += vt::cellByCellBytes(before, editor.screen);
  return cpu;
}

// A program that only waits, reads a report and writes 19 bytes, the size of
// a pointer move: what one report costs on this machine before the editor
// does anything.
[[noreturn]] void echoLoop() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  constexpr char kReply[] = "\b\x1B[92;40m \x1B[35;47m ";
  char buffer[4096];
  for (;;) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, -1);
    if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0) _exit(0);
    if (write(STDOUT_FILENO, kReply, sizeof kReply - 1) < 0) _exit(0);
  }
}

bool startEchoLoop(Editor& echo) {
  winsize size{};
  size.ws_row = vt::kRows;
  size.ws_col = vt::kColumns;
  echo.pid = forkpty(&echo.fd, nullptr, nullptr, &size);
  if (echo.pid < 0) return false;
  if (echo.pid == 0) echoLoop();
  waitIdle(echo);
  return true;
}

// Motion reports one at a time, each read and shown before the next comes,
// as a mouse moved by hand sends them, in turns with the same reports to the
// bare loop; returns the loop's median CPU per report, the floor.
double measurePacedMotion(Editor& editor) {
  Editor echo;
  bool floored = startEchoLoop(echo);
  long bytesBefore = editor.bytes;
  long cellByCell = 0;
  std::vector<double> perReport, floorPerReport;
  for (int i = 0; i < kPacedReports; ++i) {
    perReport.push_back(pacedReport(editor, i, nullptr, &cellByCell));
    if (floored) floorPerReport.push_back(pacedReport(echo, i));
  }
  if (floored) {
    kill(echo.pid, SIGKILL);
    finish(echo);
  }
  double floor = median(floorPerReport);
  addBenchRow({kSection, "CPU per motion report, one at a time (median)", median(perReport), "us",
               floor, "floor", "a bare poll/read/write loop, in turns", 1.5});
  char note[64];
  std::snprintf(note, sizeof note, "cell by cell %.1f B",
                static_cast<double>(cellByCell) / kPacedReports);
  addBenchRow({kSection, "output: motion report, one at a time (mean)",
               static_cast<double>(editor.bytes - bytesBefore) / kPacedReports, "B", 0, "", note});
  return floor;
}

// 5000 characters in one bracketed paste, every other one refused wherever
// it goes: letters in turn, and e acute or the euro sign.
std::string halfRefusedPaste() {
  std::string text = "\x1B[200~";
  for (int i = 0; i < 2500; ++i)
    text += static_cast<char>('a' + i % 26) + std::string(i % 2 ? "\xC3\xA9" : "\xE2\x82\xAC");
  return text + "\x1B[201~";
}

// From the last byte of `input` until the editor has taken all of it and
// shown the result: its last output before it sleeps again.
double millisecondsToFinish(Editor& editor, const std::string& input) {
  Clock::time_point lastByte = send(editor, input);
  waitIdle(editor);
  return std::max(0.0, millisecondsBetween(lastByte, editor.lastOutput));
}

// From the last byte of `input` until `row` no longer shows `text`.
double millisecondsUntilGone(Editor& editor, const std::string& input, int row,
                             const std::string& text) {
  Clock::time_point lastByte = send(editor, input);
  while (vt::rowText(editor.screen, row).find(text) != std::string::npos &&
         Clock::now() - lastByte < std::chrono::seconds(30)) {
    if (!readOutput(editor, std::chrono::milliseconds(1))) break;
  }
  return millisecondsBetween(lastByte, Clock::now());
}

void addPasteRow(const char* name, double milliseconds, bool finished) {
  addBenchRow({kSection, name, milliseconds, "ms", 1000, "target",
               finished ? "last byte to finish" : "the result is not on the screen"});
}

// Pastes into a menu's title field and into Define Macro of the macro Up.
void measurePastes(const std::string& directory) {
  Editor editor;
  if (!start(editor, directory)) return;
  settle(editor, kSettleQuiet);
  act(editor, click(20, 4));  // Add New Menu
  act(editor, click(22, 6));  // its title field
  double field = millisecondsToFinish(editor, halfRefusedPaste());
  addPasteRow(
      "paste 5000 chars, half refused: title field", field,
      vt::rowText(editor.screen, 24).find("abcdefghijklmnopqrstuvwxy") != std::string::npos);
  act(editor, "\r");
  act(editor, click(3, 16));   // the macro Up
  act(editor, click(11, 16));  // Modify
  double macro = millisecondsToFinish(editor, halfRefusedPaste());
  // After "[UP]" and 70 letters on the first row and 74 on each of the next
  // 14, the length rule stops the letters at column 71 of the last row.
  std::string lastRow;
  for (int i = 70 + 14 * 74; lastRow.size() < 68; ++i) lastRow += static_cast<char>('a' + i % 26);
  addPasteRow("  same into Define Macro", macro,
              vt::rowText(editor.screen, 20).find(lastRow + "      ") != std::string::npos);
  double close = millisecondsUntilGone(editor, bothButtons(40, 10), 4, "Define Macro");
  bool closed = vt::rowText(editor.screen, 4).find("Define Macro") == std::string::npos;
  addBenchRow({kSection, "  then both buttons until the window is shut", close, "ms", 100, "target",
               closed ? "" : "the window stayed open"});
  kill(editor.pid, SIGTERM);
  finish(editor);
}

// The editor's resident memory now, from the kernel's account of it.
double residentMegabytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// Ten megabytes of keys pasted at the main screen, where nothing reads them:
// the type-ahead keeps what it has room for, so memory stays near where it was.
void measureMainScreenPaste(const std::string& directory) {
  constexpr std::size_t kPasteBytes = 10 * 1024 * 1024;
  Editor editor;
  if (!start(editor, directory)) return;
  settle(editor, kSettleQuiet);
  waitIdle(editor);
  double before = residentMegabytes(editor.pid);
  send(editor, "\x1B[200~" + std::string(kPasteBytes, 'x') + "\x1B[201~");
  waitIdle(editor);
  double after = residentMegabytes(editor.pid);
  char note[64];
  std::snprintf(note, sizeof note, "%.1f MB before, %.1f MB after", before, after);
  addBenchRow({kSection, "memory grown by 10 MB pasted at the main screen", after - before, "MB", 1,
               "target", note});
  kill(editor.pid, SIGTERM);
  finish(editor);
}

void writeDocument(const std::string& directory) {
  std::string text = formatTextFile(generatedDocument(4, false));
  std::ofstream(directory + "/BENCH.KMT", std::ios::binary) << text;
}

double idleSeconds() {
  const char* value = std::getenv("MME_BENCH_IDLE_SECONDS");
  double seconds = value ? std::atof(value) : 10;
  return seconds > 0 ? seconds : 10;
}

// File, Load of the bench's document, the actions on a menu, and Define Macro
// of the macro Up with a keystroke typed: the session up to the window where
// the screen is checked against a repaint.
void walkToDefineMacro(Editor& editor) {
  act(editor, click(57, 1));
  act(editor, click(61, 3));
  act(editor, motion(66, 5));
  act(editor, click(66, 5));
  act(editor, click(66, 5));
  act(editor, motion(3, 6));
  act(editor, motion(3, 8), "pointer to the next menu slot");
  act(editor, click(3, 6), "open a 20-option menu's editor");
  act(editor, click(8, 8, 2), "close it (right click)");
  act(editor, click(3, 16));
  act(editor, click(11, 18));
  act(editor, "x", "keystroke in Define Macro");
}

// Out of Define Macro and its command pop-up, the pointer to the status line.
void leaveDefineMacro(Editor& editor) {
  act(editor, bothButtons(40, 10));
  act(editor, click(11, 18, 2));
  act(editor, motion(47, 23));
}

bool startToMainScreen(Editor& editor, const std::string& directory, const char* term) {
  if (!start(editor, directory, term)) return false;
  settle(editor, kSettleQuiet);
  if (firstFrameComplete(editor.screen)) return true;
  addBenchRow({kSection, std::string("the editor did not draw its main screen on ") + term, 0, "",
               0, "", ""});
  kill(editor.pid, SIGKILL);
  finish(editor);
  return false;
}

constexpr char kFirstFrame[] = "start-up, first frame";
constexpr char kPeerMotions[] = "300 motion reports, one at a time";
constexpr int kPeerMotionCount = 300;

// The screens of the session on a terminal of type `term`, one frame for each
// step, then 300 motion reports one at a time.
std::vector<peer::Frame> recordSession(const std::string& directory, const char* term) {
  std::vector<peer::Frame> frames;
  Editor editor;
  if (!startToMainScreen(editor, directory, term)) return frames;
  editor.frames = &frames;
  frames.push_back(
      {kFirstFrame, editor.screen, editor.bytes, vt::cellByCellBytes(vt::Screen{}, editor.screen)});
  walkToDefineMacro(editor);
  leaveDefineMacro(editor);
  for (int i = 0; i < kPeerMotionCount; ++i) pacedReport(editor, i, kPeerMotions);
  editor.frames = nullptr;
  kill(editor.pid, SIGTERM);
  finish(editor);
  return frames;
}

struct PeerSum {
  std::string action;
  long editor = 0, curses = 0, cellByCell = 0;
};

// Editor and ncurses bytes of each reported action and of all frames; with
// `targeted`, the ratios the writer must stay within.
void addPeerRows(const char* term, const std::vector<peer::Frame>& frames, bool targeted) {
  std::string prefix = std::string(term) + ": ";
  peer::Replay replay = peer::replayThroughCurses(term, frames);
  if (replay.bytes.size() != frames.size()) {
    addBenchRow({kPeerSection, prefix + "not replayed", 0, "", 0, "", replay.failure});
    return;
  }
  std::vector<PeerSum> sums;
  PeerSum all{"all " + std::to_string(frames.size()) + " frames"};
  std::map<long, int> motionSizes;
  std::map<long, std::vector<double>> cursesBySize;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const peer::Frame& frame = frames[i];
    all.editor += frame.editorBytes;
    all.curses += replay.bytes[i];
    all.cellByCell += frame.cellByCellBytes;
    if (frame.action == kPeerMotions) {
      ++motionSizes[frame.editorBytes];
      cursesBySize[frame.editorBytes].push_back(static_cast<double>(replay.bytes[i]));
    }
    if (frame.action.empty()) continue;
    auto found = std::find_if(sums.begin(), sums.end(),
                              [&](const PeerSum& sum) { return sum.action == frame.action; });
    if (found == sums.end()) found = sums.insert(sums.end(), PeerSum{frame.action});
    found->editor += frame.editorBytes;
    found->curses += replay.bytes[i];
    found->cellByCell += frame.cellByCellBytes;
  }
  sums.push_back(all);
  for (const PeerSum& sum : sums) {
    bool total = &sum == &sums.back();
    addBenchRow({kPeerSection, prefix + sum.action, static_cast<double>(sum.editor), "B",
                 static_cast<double>(sum.curses), "ncurses",
                 "cell by cell " + std::to_string(sum.cellByCell) + " B",
                 targeted ? (total ? 0.55 : 0.85) : 0});
  }
  auto commonest =
      std::max_element(motionSizes.begin(), motionSizes.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  if (commonest != motionSizes.end()) {
    addBenchRow({kPeerSection, prefix + "commonest motion frame",
                 static_cast<double>(commonest->first), "B", median(cursesBySize[commonest->first]),
                 "ncurses",
                 std::to_string(commonest->second) + " of " + std::to_string(kPeerMotionCount) +
                     " motion frames" + (term == kBenchTerminal ? "; target 13 B" : "")});
  }
  addBenchRow({kPeerSection, prefix + "screen erases in the first frame",
               static_cast<double>(frames.front().screen.screenErases), "", 0, "", "target 1"});
  std::string unlike = "target 0";
  if (replay.framesUnlike > 0)
    unlike += "; the first is frame " + std::to_string(replay.firstUnlike);
  if (replay.unknownSequences > 0)
    unlike += "; " + std::to_string(replay.unknownSequences) + " ncurses sequences not modelled";
  addBenchRow({kPeerSection, prefix + "frames ncurses did not show alike",
               static_cast<double>(replay.framesUnlike), "", 0, "", unlike});
}

// Records the session on each terminal type and replays it through ncurses;
// returns the first frame on the bench's own terminal type.
vt::Screen measureAgainstCurses(const std::string& directory) {
  constexpr const char* kTerminals[] = {kBenchTerminal, "linux", "tmux-256color"};
  vt::Screen firstFrame;
  for (const char* term : kTerminals) {
    std::vector<peer::Frame> frames = recordSession(directory, term);
    if (frames.empty()) continue;
    if (term == kBenchTerminal) firstFrame = frames.front().screen;
    addPeerRows(term, frames, std::string(term) != "tmux-256color");
  }
  // The frames' memory goes back to the system: every program started from
  // here on is a fork of the bench first, and the peak resident memory of the
  // editor's run counts what the fork held.
  malloc_trim(0);
  return firstFrame;
}

void measureSession(const std::string& directory) {
  Editor editor;
  if (!startToMainScreen(editor, directory, kBenchTerminal)) return;

  double idle = idleSeconds();
  double cpuBefore = cpuMicroseconds(editor.pid);
  long bytesBefore = editor.bytes;
  settle(editor, std::chrono::milliseconds(static_cast<long>(idle * 1000)),
         std::chrono::milliseconds(static_cast<long>(idle * 1000) + 1000));
  char idleName[64];
  std::snprintf(idleName, sizeof idleName, "CPU while idle for %.0f s", idle);
  addBenchRow({kSection, idleName, (cpuMicroseconds(editor.pid) - cpuBefore) / 1000, "ms", 10,
               "target", ""});
  addBenchRow({kSection, "output while idle", static_cast<double>(editor.bytes - bytesBefore), "B",
               0, "", "target 0"});

  walkToDefineMacro(editor);
  long unlikeRepaint = differencesFromRepaint(editor);
  leaveDefineMacro(editor);

  double batch = measureMotion(editor);
  double floor = measurePacedMotion(editor);
  addBenchRow({kSection, "CPU per motion report (median of 100 batches)", batch, "us", floor,
               "floor", "a batch's report costs less than a report's round trip", 1});
  act(editor, motion(47, 23));
  unlikeRepaint += differencesFromRepaint(editor);
  addBenchRow({kSection, "screen unlike a full repaint (in Define Macro, at the end)",
               static_cast<double>(unlikeRepaint), "cells", 0, "", "target 0"});

  act(editor, click(57, 1));
  act(editor, click(61, 6));
  for (int i = 0; i < 3 && !editor.exited; ++i) {
    send(editor, click(61, 6));  // yes to "Are You Sure ?"
    settle(editor, kSettleQuiet);
    int status = 0;
    editor.exited = wait4(editor.pid, &status, WNOHANG, &editor.usage) == editor.pid;
  }
  finish(editor);
  if (editor.screen.unknownSequences > 0) {
    addBenchRow({kSection, "output sequences the emulator did not model",
                 static_cast<double>(editor.screen.unknownSequences), "", 0, "",
                 "first: ESC" + editor.screen.firstUnknown.substr(1)});
  }
  addBenchRow({kSection, "peak resident memory of the whole run", editor.usage.ru_maxrss / 1024.0,
               "MB", 8, "target", editor.exited ? "" : "did not quit; killed"});
}

}  // namespace

void measureTerminal() {
#ifdef MME_EXECUTABLE
  std::string directory = prepareBenchMachine();
  writeDocument(directory);
  vt::Screen firstFrame = measureAgainstCurses(directory);
  measureStartUp(directory, firstFrame);
  measureSession(directory);
  measurePastes(directory);
  measureMainScreenPaste(directory);
  removeBenchMachine(directory);
#else
  addBenchRow(
      {kSection, "not measured: build/mme is not built (no terminal backend)", 0, "", 0, "", ""});
#endif
}

/*
 * Simulates a PC's text screen, mouse driver, console and drives on top of one global `machine`,
 * which most functions here read or change. Input comes in through the feed functions: mouse
 * events wait in a queue until int33 function 3 applies them, and keys wait as bytes until
 * dosDirectInput takes them. Function 3 also pumps the backend, so a caller that reads keys
 * without polling the mouse gets no fresh input. File access runs from a DOS name through hostPath
 * to a host file, which is opened only when it is a regular one. Nothing here locks, so all calls
 * belong on one thread.
 */
#include "platform/platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

MachineState machine;

namespace {

Backend* currentBackend = nullptr;

int clampInt(int value, int low, int high) {
  return std::max(low, std::min(value, high));
}

// The limits are inclusive: with the default 0 to 639, an x of 700 becomes 639.
void clampPointer() {
  MouseDriverState& m = machine.mouse;
  m.x = clampInt(m.x, m.minX, m.maxX);
  m.y = clampInt(m.y, m.minY, m.maxY);
}

void clearScreen() {
  for (auto& row : machine.video.cells)
    for (auto& cell : row) cell = Cell{' ', 0x07};
}

// Hands queued mouse input to the driver: every move up to and including the
// first button change.  Returns whether anything was applied.
bool applyQueuedMouseInput() {
  bool applied = false;
  auto& queue = machine.console.mouseQueue;
  MouseDriverState& m = machine.mouse;
  while (!queue.empty()) {
    MouseEvent event = queue.front();
    queue.pop_front();
    applied = true;
    if (event.kind == MouseEvent::Move) {
      // The raw cell is -1 until the first reported move, which therefore only sets a base. A
      // later move from column 10 to 12 adds 16 to the counter. Motion is taken from the raw
      // cells, before clamping, so it still counts while the pointer is held at a limit.
      if (m.rawColumn >= 0) {
        m.mickeysX += (event.column - m.rawColumn) * kPixelsPerCell;
        m.mickeysY += (event.row - m.rawRow) * kPixelsPerCell;
      }
      m.rawColumn = event.column;
      m.rawRow = event.row;
      m.x = event.column * kPixelsPerCell;
      m.y = event.row * kPixelsPerCell;
      clampPointer();
      continue;
    }
    bool down = event.kind == MouseEvent::Press;
    (event.button == Button::Left ? m.left : m.right) = down;
    // Stopping at a button change gives it a poll of its own. If a press and its release were
    // applied together, the caller would see the button up both times and miss the click.
    break;
  }
  return applied;
}

bool screenChangedSinceLastPoll() {
  // Cell is two single bytes without padding, so comparing raw memory compares exactly the
  // characters and attributes.
  return std::memcmp(machine.lastPolled, machine.video.cells, sizeof machine.lastPolled) != 0;
}

bool wildcardMatch(const char* pattern, const char* name) {
  for (; *pattern; ++pattern) {
    if (*pattern == '*') {
      // Tries the rest of the pattern at each remaining position, including the end of the name,
      // so '*' can stand for nothing and can also span a dot. For "*.KMT" and "A.KMT" the match
      // succeeds after skipping one character.
      for (const char* rest = name;; ++rest) {
        if (wildcardMatch(pattern + 1, rest)) return true;
        if (!*rest) return false;
      }
    }
    if (!*name) return false;
    if (*pattern != '?' && std::toupper(static_cast<unsigned char>(*pattern)) !=
                               std::toupper(static_cast<unsigned char>(*name)))
      return false;
    ++name;
  }
  return *name == '\0';
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A regular file of a drive's folder and the DOS name it stands for.
struct DosFile {
  std::string dosName;  // in capitals
  std::string hostName;
};

// A regular file, or a link to one.  The entry's type spares a stat for all
// but links and file systems that leave the type unknown.
bool isRegularFile(DIR* dir, const dirent* entry) {
  if (entry->d_type == DT_REG) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat info {};
  // Without a no-follow flag this examines the target of a link, so a link to a folder or to
  // nothing is refused.
  return fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
}

// The host name `hostName` spells the DOS name `dosName` (in capitals).
bool spells(std::string_view hostName, const std::string& dosName) {
  if (hostName.size() != dosName.size()) return false;
  for (std::size_t i = 0; i < hostName.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(hostName[i])) !=
        static_cast<unsigned char>(dosName[i]))
      return false;
  }
  return isValidDosName(hostName);
}

// The regular files of a directory with valid DOS names, one per DOS name,
// sorted by it.  Where a case-sensitive file system holds several spellings
// of one name, the first in byte order stands for it: the one in capitals
// when there is one, since capitals sort before small letters.
std::vector<DosFile> dosFilesIn(const std::string& directory) {
  std::vector<DosFile> files;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return files;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (isValidDosName(name) && isRegularFile(dir, entry)) files.push_back({upperCase(name), name});
  }
  closedir(dir);
  std::sort(files.begin(), files.end(), [](const DosFile& a, const DosFile& b) {
    return a.dosName != b.dosName ? a.dosName < b.dosName : a.hostName < b.hostName;
  });
  auto sameDosName = [](const DosFile& a, const DosFile& b) { return a.dosName == b.dosName; };
  // unique keeps the first entry of each run of equals, so it depends on the sort above, including
  // its second key, the host name.
  files.erase(std::unique(files.begin(), files.end(), sameDosName), files.end());
  return files;
}

// The host name that stands for `dosName` (in capitals) in a directory, by
// the listing's rule; "" when no regular file spells it.  The spelling in
// capitals sorts before every other, so one stat settles the usual case;
// only without it is the folder read, once, keeping the least spelling.
std::string hostSpellingIn(const std::string& directory, const std::string& dosName) {
  struct stat info {};
  // Comparing the name with itself tests that it is valid and already in capitals before it is
  // joined to a path.
  if (spells(dosName, dosName) && stat((directory + "/" + dosName).c_str(), &info) == 0 &&
      S_ISREG(info.st_mode))
    return dosName;
  std::string first;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return first;
  while (dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    // The test that may cost a stat comes last and runs only for a spelling that would replace the
    // one held. The view points into the directory entry, so the name is copied before the next
    // readdir.
    if ((first.empty() || name < first) && spells(name, dosName) && isRegularFile(dir, entry))
      first = name;
  }
  closedir(dir);
  return first;
}

}  // namespace

// Only the pointer is kept: the backend must outlive its use here. Null is accepted, and the calls
// in this code test for it.
void setBackend(Backend* backend) {
  currentBackend = backend;
}
Backend* backend() {
  return currentBackend;
}

// Whether a mouse exists and which adapter is fitted are carried over. Queued input and the drive
// directories are lost, so configureDrivesFromEnvironment has to run after a reset, not before it.
void resetMachine() {
  bool installed = machine.mouse.installed;
  bool mono = machine.video.monochromeAdapter;
  machine = MachineState{};
  machine.mouse.installed = installed;
  machine.video.monochromeAdapter = mono;
  machine.video.mode = mono ? 7 : 3;
}

void feedMouseMove(int column, int row) {
  machine.console.mouseQueue.push_back({MouseEvent::Move, column, row, Button::Left});
}

// A button event carries no position of its own. It takes effect wherever the pointer is by then,
// so the move to that cell must be fed first.
void feedButton(Button button, bool down) {
  machine.console.mouseQueue.push_back(
      {down ? MouseEvent::Press : MouseEvent::Release, 0, 0, button});
}

void feedKey(int code, KeyArrival arrival) {
  ConsoleState& console = machine.console;
  // The very first key opens burst 1 even when it claims a previous one, which leaves 0 free to
  // mean no burst. The number advances before the code is checked, so a refused key can still use
  // one up.
  if (arrival == KeyArrival::Alone || console.lastBurst == 0) ++console.lastBurst;
  std::uint32_t burst = console.lastBurst;
  bool character = code > 0 && code < 256, extended = code < 0 && code > -256;
  if (!character && !extended) return;
  // An extended key goes in whole or not at all, so its leading 0 is not left without a scan code.
  // With 65,535 bytes waiting, a character still fits but an extended key is dropped.
  if (console.typeAhead.size() + (extended ? 2 : 1) > kTypeAheadBytes) {
    console.droppedBurst = burst;
    return;
  }
  if (character) {
    console.typeAhead.push_back({static_cast<std::uint8_t>(code), burst});
  } else {
    console.typeAhead.push_back({0, burst});
    console.typeAhead.push_back({static_cast<std::uint8_t>(-code), burst});
  }
}

std::uint32_t takeDroppedBurst() {
  ConsoleState& console = machine.console;
  // Only the latest burst number is stored, so if two bursts lose keys between calls, the later
  // one alone is reported.
  if (console.droppedBurst == console.droppedTold) return 0;
  console.droppedTold = console.droppedBurst;
  return console.droppedTold;
}

bool pointerVisible() {
  // After a driver reset hideCount is 1 and softwarePointer is false, so both function 10 with bx
  // 0 and function 1 are needed before the pointer shows.
  return machine.mouse.installed && machine.mouse.hideCount == 0 && machine.mouse.softwarePointer;
}

bool cursorVisible() {
  return (machine.video.cursorShape & 0x2000) == 0;
}

namespace {

// The software pointer drawn over a cell: the driver's screen and pointer masks.
Cell underPointer(Cell cell) {
  const MouseDriverState& m = machine.mouse;
  std::uint16_t word = static_cast<std::uint16_t>(cell.attr << 8 | cell.ch);
  // The attribute is the high byte and the character the low one. For 'A' in attribute 0x07 the
  // word is 0x0741; a screen mask of 0x77FF and a pointer mask of 0x7700 give 0x7041, the same
  // letter with its colours swapped.
  word = static_cast<std::uint16_t>((word & m.screenMask) ^ m.pointerMask);
  return Cell{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

bool pointerOn(int column, int row) {
  const MouseDriverState& m = machine.mouse;
  return pointerVisible() && m.x / kPixelsPerCell == column && m.y / kPixelsPerCell == row;
}

}  // namespace

Cell displayedCell(int column, int row) {
  // The indexes are not checked: column must be 0 to 79 and row 0 to 24.
  Cell cell = machine.video.cells[row][column];
  return pointerOn(column, row) ? underPointer(cell) : cell;
}

void displayedRow(int row, Cell (&cells)[kColumns]) {
  std::memcpy(cells, machine.video.cells[row], sizeof cells);
  int column = machine.mouse.x / kPixelsPerCell;
  // The pointer covers at most one cell, so one test serves the whole row. The range check
  // protects the index, since functions 7 and 8 accept limits beyond the screen.
  if (column >= 0 && column < kColumns && pointerOn(column, row))
    cells[column] = underPointer(cells[column]);
}

// ---------------------------------------------------------------- video

void biosSetMode(int mode) {
  machine.video.mode = machine.video.monochromeAdapter ? 7 : mode;
  clearScreen();
  // The cursor comes back visible at the top left, so a caller that had hidden it must do so again
  // after a mode change.
  machine.video.cursorColumn = machine.video.cursorRow = 0;
  machine.video.cursorShape = 0x0607;
}

int biosGetMode() {
  return machine.video.mode;
}
void biosSetCursorShape(std::uint16_t cx) {
  machine.video.cursorShape = cx;
}

void biosSetCursorPosition(int column, int row) {
  machine.video.cursorColumn = column;
  machine.video.cursorRow = row;
}

// The same buffer is returned for every mode. Writes through the pointer need no further call: the
// next function 3 poll notices them by comparison.
Cell* videoMemory(int) {
  return &machine.video.cells[0][0];
}

// ---------------------------------------------------------------- mouse

void int33(Registers& regs) {
  MouseDriverState& m = machine.mouse;
  // Registers are unsigned, but coordinates are signed: 0xFFFF is read as -1, not 65535.
  auto sx = [](std::uint16_t v) { return static_cast<int>(static_cast<std::int16_t>(v)); };
  switch (regs.ax) {
    case 0: {
      if (!m.installed) {
        regs.ax = 0;
        return;
      }
      bool installed = m.installed;
      // The raw cell tells where the physical mouse last was, which a driver reset does not
      // change. Losing it would make the next move count no motion.
      int rawColumn = m.rawColumn, rawRow = m.rawRow;
      m = MouseDriverState{};
      m.installed = installed;
      m.rawColumn = rawColumn;
      m.rawRow = rawRow;
      // The pointer starts at the middle cell, x 320 and y 96. Limits, masks and the hide count
      // are back at their defaults and must be set again.
      m.x = (kColumns / 2) * kPixelsPerCell;
      m.y = (kRows / 2) * kPixelsPerCell;
      regs.ax = 0xFFFF;
      regs.bx = 2;
      return;
    }
    case 1:
      // The count stops at 0, so surplus show calls are not saved up against a later hide. Two
      // hides do need two shows.
      if (m.hideCount > 0) --m.hideCount;
      return;
    case 2:
      ++m.hideCount;
      return;
    case 3: {
      machine.console.readBurst = 0;  // the editor has moved on from its last key
      // Input already queued is applied first, and then the backend is not pumped, so a backlog is
      // worked off without waiting.
      bool applied = applyQueuedMouseInput();
      bool changed = screenChangedSinceLastPoll();
      if (applied || changed) {
        machine.quietPolls = 0;
      } else {
        ++machine.quietPolls;
      }
      // The copy must follow the comparison above, since it makes the two screens equal.
      std::memcpy(machine.lastPolled, machine.video.cells, sizeof machine.lastPolled);
      if (!applied && currentBackend) {
        // The first quiet poll pumps with Poll and the second with Idle, which may wait. A screen
        // change, mouse input or a key read starts the count again.
        currentBackend->pump(machine.quietPolls >= 2 ? PumpMode::Idle : PumpMode::Poll);
        if (applyQueuedMouseInput()) machine.quietPolls = 0;
      }
      // Bit 0 is the left button and bit 1 the right, so both together give 3.
      regs.bx = static_cast<std::uint16_t>((m.left ? 1 : 0) | (m.right ? 2 : 0));
      regs.cx = static_cast<std::uint16_t>(m.x);
      regs.dx = static_cast<std::uint16_t>(m.y);
      return;
    }
    case 4:
      // The raw cell and motion counters are left alone, so the next reported move puts the
      // pointer back under the physical mouse.
      m.x = sx(regs.cx);
      m.y = sx(regs.dx);
      clampPointer();
      return;
    case 7:
      // The limits may come in either order: 639 and 0 still give 0 to 639. Clamping at once pulls
      // in a pointer that is now outside.
      m.minX = std::min(sx(regs.cx), sx(regs.dx));
      m.maxX = std::max(sx(regs.cx), sx(regs.dx));
      clampPointer();
      return;
    case 8:
      m.minY = std::min(sx(regs.cx), sx(regs.dx));
      m.maxY = std::max(sx(regs.cx), sx(regs.dx));
      clampPointer();
      return;
    case 10:
      m.softwarePointer = regs.bx == 0;
      m.screenMask = regs.cx;
      m.pointerMask = regs.dx;
      return;
    case 11:
      // Negative motion is passed in two's complement, -16 as 0xFFF0. Clearing the counters
      // afterwards makes each stretch of motion count once.
      regs.cx = static_cast<std::uint16_t>(m.mickeysX);
      regs.dx = static_cast<std::uint16_t>(m.mickeysY);
      m.mickeysX = m.mickeysY = 0;
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------- console

void keyboardBios() {}

int dosDirectInput() {
  auto& typeAhead = machine.console.typeAhead;
  // -1 means nothing waits, while 0 is a real byte that announces an extended key; the caller must
  // read again for its scan code. Both bytes carry the same burst.
  if (typeAhead.empty()) return -1;
  TypedByte typed = typeAhead.front();
  typeAhead.pop_front();
  machine.console.readBurst = typed.burst;
  machine.quietPolls = 0;
  return typed.byte;
}

void dosDirectOutput(std::uint8_t ch) {
  if (ch == 7 && currentBackend) currentBackend->bell();
}

// Draining first brings keys the terminal still holds into the buffer, so that they are discarded
// too. The dropped burst is marked as told only after that, to cover losses during the drain
// itself. Queued mouse events stay.
void dosFlushTypeahead() {
  if (currentBackend) currentBackend->pump(PumpMode::Drain);
  machine.console.typeAhead.clear();
  machine.console.droppedTold = machine.console.droppedBurst;
}

std::uint32_t keyBurst() {
  return machine.console.readBurst;
}

// ---------------------------------------------------------------- drives

std::string driveDirectory(int drive) {
  // A number outside 0 to 5 looks like a drive without a directory, so callers need to test only
  // for the empty string.
  if (drive < 0 || drive >= 6) return "";
  return machine.drives.directory[drive];
}

void keepFreedMemory() {
#ifdef __GLIBC__
  // Blocks of up to a few megabytes come from the heap, and the heap gives
  // nothing back until many megabytes at its end are free.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  // This is 64 MiB of free space at the end of the heap. Setting these values also stops glibc
  // from adjusting its thresholds by itself.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void configureDrivesFromEnvironment() {
  for (int drive = 0; drive < 6; ++drive) {
    std::string variable = std::string("MME_DRIVE_") + static_cast<char>('A' + drive);
    const char* value = std::getenv(variable.c_str());
    machine.drives.directory[drive] = value ? value : "";
  }
  // An unset and an empty variable count alike. If getcwd fails as well, C: has no directory yet
  // still becomes current, and hostPath then returns "".
  if (machine.drives.directory[2].empty()) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) machine.drives.directory[2] = cwd;
  }
  machine.drives.current = 2;
}

int dosGetDrive() {
  return machine.drives.current;
}

int dosSelectDrive(int drive) {
  if (!isDirectory(driveDirectory(drive))) return -1;
  machine.drives.current = drive;
  return 0;
}

bool isDosNameCharacter(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  // The unsigned copy makes bytes from 128 up fail the range test instead of turning negative. The
  // test also has to precede strchr, which would find a NUL at the end of its string.
  return u > ' ' && u < 127 && !std::strchr("\"*+,./:;<=>?[\\]|", c);
}

bool isValidDosName(std::string_view name) {
  if (name.empty() || name.size() > 12) return false;
  // The split is at the first dot, so a second one lands in the extension and is refused there:
  // "A.B.C" has the extension "B.C". An empty base rules out "." and "..".
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (std::string_view part : {base, ext}) {
    for (char c : part) {
      if (!isDosNameCharacter(c)) return false;
    }
  }
  return true;
}

std::string hostPath(std::string_view name) {
  std::string directory = driveDirectory(machine.drives.current);
  if (directory.empty() || !isValidDosName(name)) return "";
  std::string hostName = hostSpellingIn(directory, upperCase(std::string(name)));
  // A result does not prove that the file exists; a new file gets the spelling the caller gave.
  return directory + "/" + (hostName.empty() ? std::string(name) : hostName);
}

namespace {

// The open flags of an fopen mode: "r", "w" or "a", with "+" and "b" after.
int openFlags(const char* mode) {
  bool update = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'w':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return update ? O_RDWR : O_RDONLY;
  }
}

}  // namespace

std::FILE* openRegularFile(const std::string& path, const char* mode, OpenRefusal& refusal) {
  // Set in advance, so that each failure below reports a system error unless it finds the wrong
  // kind of file.
  refusal = OpenRefusal::SystemError;
  int descriptor = open(path.c_str(), openFlags(mode) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  struct stat info {};
  std::FILE* file = nullptr;
  // The check is made on the open descriptor, not the path, so the file examined is the very one
  // that will be used.
  if (fstat(descriptor, &info) == 0) {
    int flags = fcntl(descriptor, F_GETFL);
    if (!S_ISREG(info.st_mode)) {
      refusal = OpenRefusal::NotRegularFile;
    } else if (flags != -1 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0) {
      // On success the stream owns the descriptor, and the caller's fclose closes both.
      file = fdopen(descriptor, mode);
    }
  }
  if (file) {
    refusal = OpenRefusal::None;
    return file;
  }
  // close may overwrite errno, which the caller needs to learn why the open failed.
  int saved = errno;
  close(descriptor);
  errno = saved;
  return nullptr;
}

std::FILE* dosOpen(const char* name, const char* mode) {
  std::string path = hostPath(name);
  if (path.empty()) {
    // An invalid name or a drive without a directory looks to the caller like a missing file.
    errno = ENOENT;
    return nullptr;
  }
  OpenRefusal refusal;
  return openRegularFile(path, mode, refusal);
}

int dosFindFirst(const char* pattern, FindData& dta) {
  // Clearing the record drops the results of an earlier search. The matches are a snapshot in name
  // order, so files created or deleted later do not change what dosFindNext returns.
  dta = FindData{};
  for (DosFile& file : dosFilesIn(driveDirectory(machine.drives.current))) {
    if (wildcardMatch(pattern, file.dosName.c_str()))
      dta.matches.push_back(std::move(file.dosName));
  }
  return dosFindNext(dta);
}

int dosFindNext(FindData& dta) {
  if (dta.next >= dta.matches.size()) return -1;
  // A valid name has at most 12 characters, which with the NUL fills the 13 bytes exactly. When no
  // match is left, the previous name stays in place.
  std::snprintf(dta.name, sizeof dta.name, "%s", dta.matches[dta.next++].c_str());
  return 0;
}

}  // namespace platform

// The PC the editor was written for: text video memory and the BIOS video
// services, the INT 33h mouse driver, the DOS console with its type-ahead
// buffer, drives A: to F: with find-first/find-next, and opening files by a
// name on the current drive.  The editor calls these exactly where the DOS
// program called the machine; a backend (terminal or scripted) feeds input in
// and shows the state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kColumns = 80;
constexpr int kRows = 25;
// The mouse driver's virtual coordinates, and its motion counters, count
// this many to a text cell.
constexpr int kPixelsPerCell = 8;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// ---------------------------------------------------------------- state

struct VideoState {
  Cell cells[kRows][kColumns];
  int mode = 3;                        // 3 colour text, 7 monochrome text
  bool monochromeAdapter = false;      // a monochrome adapter stays in mode 7
  std::uint16_t cursorShape = 0x0607;  // CX of the cursor-shape call; bit 13 hides it
  int cursorColumn = 0;
  int cursorRow = 0;
};

struct MouseDriverState {
  bool installed = false;  // set by the backend: can the terminal report the mouse?
  int x = 0, y = 0;        // virtual coordinates, kPixelsPerCell per cell
  int minX = 0, maxX = kColumns * kPixelsPerCell - 1;
  int minY = 0, maxY = kRows * kPixelsPerCell - 1;
  int hideCount = 1;  // the pointer shows when this is 0; hidden after reset
  bool softwarePointer = false;
  std::uint16_t screenMask = 0xFFFF;
  std::uint16_t pointerMask = 0x0000;
  bool left = false, right = false;  // button bits as function 3 reports them
  int mickeysX = 0, mickeysY = 0;    // motion since the last function 11
  int rawColumn = -1, rawRow = -1;   // last cell the physical mouse reported
};

enum class Button { Left, Right };

// One input that changes the driver's state, in arrival order.
struct MouseEvent {
  enum Kind { Move, Press, Release } kind;
  int column = 0, row = 0;  // Move
  Button button = Button::Left;
};

// Keys that arrive together (in one read of the terminal, in one paste) form
// a burst; a key on its own is a burst of one.  Bursts are numbered from 1.
struct TypedByte {
  std::uint8_t byte;
  std::uint32_t burst;
};

// The most bytes the type-ahead buffer holds; keys that arrive while it is
// full are dropped.  It is room for the longest key sequence a macro can hold
// (32,758 keys), were every key an extended one of two bytes: no field or
// window takes more keys than that, so no paste the editor could take whole
// is cut, while keys that nothing reads (at the main screen) cannot take
// memory without end.
constexpr std::size_t kTypeAheadBytes = 65536;

struct ConsoleState {
  std::deque<TypedByte> typeAhead;    // an extended key is 0 then its scan code
  std::deque<MouseEvent> mouseQueue;  // not yet handed to the driver
  std::uint32_t lastBurst = 0;        // the burst of the key fed last
  std::uint32_t readBurst = 0;        // the burst of the byte read last; 0 after a mouse poll
  std::uint32_t droppedBurst = 0;     // the last burst that lost keys to a full type-ahead
  std::uint32_t droppedTold = 0;      // the last such burst `takeDroppedBurst` told of
};

struct DriveState {
  std::string directory[6];  // A: to F:; empty means the drive has no directory
  int current = 2;           // 0 = A:
};

struct MachineState {
  VideoState video;
  MouseDriverState mouse;
  ConsoleState console;
  DriveState drives;
  int quietPolls = 0;                // consecutive function-3 polls with nothing new
  Cell lastPolled[kRows][kColumns];  // screen at the previous poll, to see change
};

// The whole machine; reset by `resetMachine`.
extern MachineState machine;

// ---------------------------------------------------------------- backend

enum class PumpMode {
  Poll,   // the editor polls: take what has arrived (scripted: at most one step)
  Idle,   // nothing new for two polls and the screen is unchanged: present, then
          // wait for input (scripted: end the run when the script is spent)
  Drain,  // the type-ahead is about to be flushed: read what the terminal holds
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void pump(PumpMode mode) = 0;
  virtual void present() = 0;  // show the cells, pointer and cursor
  virtual void bell() = 0;
  virtual void pause() = 0;  // the busy pause after an error message
  virtual void writeStandardOutput(std::string_view text) = 0;
};

void setBackend(Backend* backend);
Backend* backend();

// Clears every part of the machine; drives keep nothing, C: is current.
void resetMachine();

// Backend input.  Moves and button changes are queued and handed to the
// driver by function 3, at most one button change per call.
void feedMouseMove(int column, int row);
void feedButton(Button button, bool down);
// A character that code page 437 lacks (the euro sign, an emoji) is still a
// key the user pressed: it arrives as an extended key whose scan code no PC
// key sends, which the editor refuses as it refuses any key it has no use for.
constexpr int kKeyOutsideCp437 = -0xFF;

enum class KeyArrival { Alone, WithPrevious };
// code: 1..255 a character byte, negative an extended key (-scan).  A key that
// arrives with the previous one joins its burst.  A key the type-ahead has no
// room for is dropped.
void feedKey(int code, KeyArrival arrival = KeyArrival::Alone);
// The burst that has lost keys to a full type-ahead since the last call, or
// 0: each such burst once, so that the user hears of it once.  Keys that a
// flush of the type-ahead would have thrown away anyway are not told of.
std::uint32_t takeDroppedBurst();

// The cell as the display shows it: software pointer applied.
Cell displayedCell(int column, int row);
// A whole row of cells so.
void displayedRow(int row, Cell (&cells)[kColumns]);
bool pointerVisible();
bool cursorVisible();

// ---------------------------------------------------------------- BIOS video

void biosSetMode(int mode);  // clears the screen; a monochrome adapter stays in 7
int biosGetMode();
void biosSetCursorShape(std::uint16_t cx);
void biosSetCursorPosition(int column, int row);
Cell* videoMemory(int mode);  // 80 x 25 cells, row by row

// ---------------------------------------------------------------- mouse

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
void int33(Registers& regs);

// ---------------------------------------------------------------- keyboard, DOS

void keyboardBios();                    // INT 16h AH=FFh: nothing answers it here
int dosDirectInput();                   // function 06h DL=FFh: a byte, or -1 when none waits
void dosDirectOutput(std::uint8_t ch);  // function 06h DL=ch (the bell)
void dosFlushTypeahead();               // function 0Ch: empties the type-ahead buffer
// The burst of the key the editor is handling: that of the byte it read
// last, or 0 when it has polled the mouse since.
std::uint32_t keyBurst();

// C: is the working directory; MME_DRIVE_A ... MME_DRIVE_F give a drive a directory.
void configureDrivesFromEnvironment();

// The process's memory policy, set once at start: freed memory is kept for
// the next use instead of being handed back to the system.  The editor's
// memory is small, and each save makes the same large buffers again, which
// would otherwise be taken from the system page by page every time.
void keepFreedMemory();

int dosGetDrive();                      // function 19h: 0 = A:
int dosSelectDrive(int drive);          // function 0Eh; 0 when selected, -1 when the drive
                                        // has no directory or it is missing (stays as it was)
std::string driveDirectory(int drive);  // "" for none

// Directory search on the current drive: regular files with valid DOS names
// (8.3) matching the pattern (e.g. "*.KMT") without regard to case, each DOS
// name once.  Find-first reads the folder; find-next hands out what it found.
struct FindData {
  char name[13] = {};                // the match, in capitals
  std::vector<std::string> matches;  // what find-first found
  std::size_t next = 0;
};
int dosFindFirst(const char* pattern, FindData& dta);  // 0 found, -1 none
int dosFindNext(FindData& dta);                        // 0 found, -1 none

// A character DOS takes in the base name or the extension of a file name: no
// blank, control character, path separator, wildcard or dot.
bool isDosNameCharacter(char c);

// A name is a valid DOS file name: 1-8 characters, optionally '.' and 1-3 more,
// each of them a DOS name character.
bool isValidDosName(std::string_view name);

// The host path of `name` on the current drive, or "" when the name is not a
// valid DOS name or the drive has no directory.  An existing file is found
// without regard to case (of several spellings, the one in capitals, else the
// first in byte order: the one the directory search lists); otherwise the
// name is used as given.  When the spelling in capitals is a file, that is
// one stat; any other name reads the folder once.
std::string hostPath(std::string_view name);

// Why openRegularFile opened nothing.
enum class OpenRefusal {
  None,
  SystemError,     // errno says why
  NotRegularFile,  // a folder, a FIFO, a device or a socket, also through links
};

// fopen of a host path that opens only a regular file, following links, and
// never waits: a FIFO without a writer would hold the open for ever, so the
// file is opened without blocking and then given back its blocking mode.
std::FILE* openRegularFile(const std::string& path, const char* mode, OpenRefusal& refusal);

// openRegularFile on the current drive; nullptr for an invalid name, and for
// anything but a regular file.
std::FILE* dosOpen(const char* name, const char* mode);

}  // namespace platform

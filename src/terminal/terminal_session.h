// The terminal as the editor holds it: raw input, the alternate screen, mouse
// reporting, and the signal handlers that give it back on every way out.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

namespace terminal {

struct SessionState {
  bool active = false;         // the terminal is in the editor's modes
  bool stopped = false;        // given back for a job-control stop
  termios original{};          // as the shell had it
  termios program{};           // as the editor runs it
  std::string editorModes;     // mouse reporting, bracketed paste, keypad transmit, Alt as Esc
  std::string shellModes;      // those given back as the terminal had them
  std::string enterModes;      // alternate screen, the editor's modes (sent again after a stop)
  std::string leaveModes;      // the shell's modes, attributes off, cursor on, alternate screen
                               // off: all that any way out sends to give the terminal back
  int wakePipe[2] = {-1, -1};  // SIGWINCH and SIGCONT write a byte here to end a wait
  std::string terminalType;    // the terminfo entry in use

  // The screen sets the cursor's style where the terminal has styles; the
  // terminal's own (Se) is put back on the way out when it did.
  std::string cursorStyleBack;
  volatile sig_atomic_t cursorStyled = 0;
  std::string unusable;  // why the terminal cannot run the editor, and the remedy
};

extern SessionState session;
extern volatile sig_atomic_t resizePending;  // set by SIGWINCH and after a stop

// Whether the terminal on stdin/stdout can run the editor: both are terminals
// with cursor addressing and mouse reporting.  Leaves the terminal untouched;
// picks `terminalType` for openSession, or says in `unusable` why not.
bool terminalUsable();

// Takes the terminal over (curses screen, raw input, mouse on).  False when it
// could not; nothing is changed then.
bool openSession();

// Gives the terminal back as it was.  Safe to call more than once.
void closeSession();

// A string capability of the terminfo entry in use; "" when it has none.
std::string terminfoString(const char* name);

// Whether the entry can set the cursor's style (Ss) and set it back to the
// terminal's own (Se).
bool hasCursorStyles();

// Terminal end of file or hang-up: give the terminal back and end as SIGHUP would.
[[noreturn]] void endOnHangUp();

}  // namespace terminal

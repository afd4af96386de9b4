// The terminal as the editor holds it: raw input, the alternate screen, mouse
// reporting, and the signal handlers that give it back on every way out.
// The state those handlers reach lives in terminal_session.cpp alone; the
// rest of the backend's state is in the backend object.
#pragma once

#include <string>

#include "terminal/mouse_source.h"

namespace terminal {

// The terminal on stdin/stdout as the editor would run it.
struct TerminalChoice {
  std::string unusable;  // why the terminal cannot run the editor, and the remedy; "" if it can
};

// Whether stdin and stdout are both terminals.  Leaves the terminal untouched.
TerminalChoice chooseTerminal();

// Takes the terminal over (curses screen, raw input, the mouse's reporting
// on) with its terminfo entry, read once: TERM's own, or xterm's where this
// system lacks it.  Returns "" when it did; else why not and the remedy -- an
// entry without cursor addressing, or without mouse reporting for a `mouse`
// that comes in the terminal's reports (not gpm's), is one -- and nothing is
// sent to the terminal or changed then.
std::string openSession(const MouseSource& mouse);

// Gives the terminal back as it was.  Safe to call more than once.
void closeSession();

// The terminal is in the editor's modes (not given back, for a stop or for good).
bool sessionActive();

// The read end of the pipe that SIGWINCH and SIGCONT write a byte to, so that
// a wait for input ends; and the emptying of it once the wait has ended.
int wakeFd();
void drainWake();

// Whether a resize (or a continue after a stop, after which the shell may have
// drawn over the screen) asked for a repaint since the last call; the wake
// pipe is emptied then.  The pipe is only read when a signal asked for it, so
// that a present costs no system call of its own.
bool takeRepaintRequest();

// The screen has set the cursor's style: from now on a way out puts the
// terminal's own style back.
void noteCursorStyled();

// A string capability of the terminfo entry in use; null, and "" as a string,
// when it has none.
const char* terminfoCapability(const char* name);
std::string terminfoString(const char* name);

// Whether the entry can set the cursor's style (Ss) and set it back to the
// terminal's own (Se).
bool hasCursorStyles();

// Terminal end of file or hang-up: give the terminal back and end as SIGHUP would.
[[noreturn]] void endOnHangUp();

}  // namespace terminal

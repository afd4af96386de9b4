#include "terminal/terminal_session.h"

#include <curses.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>

namespace terminal {
namespace {

// What the signal handlers reach, and so at file level: a handler is given no
// object to find it through.  A stop, a continue, a resize, a crash or any
// other way out may come at any moment the session is open, and each gives
// the terminal back or takes it again from this alone.
struct SessionState {
  bool active = false;         // the terminal is in the editor's modes
  bool stopped = false;        // given back for a job-control stop
  termios original{};          // as the shell had it
  termios program{};           // as the editor runs it
  std::string enterModes;      // alternate screen, the editor's modes (sent again after a stop)
  std::string leaveModes;      // the shell's modes, attributes off, cursor on, alternate screen
                               // off: all that any way out sends to give the terminal back
  int wakePipe[2] = {-1, -1};  // SIGWINCH and SIGCONT write a byte here to end a wait
  // The screen sets the cursor's style where the terminal has styles; the
  // terminal's own (Se) is put back on the way out when it did.
  std::string cursorStyleBack;
  volatile sig_atomic_t cursorStyled = 0;
};

SessionState session;
volatile sig_atomic_t resizePending = 0;  // set by SIGWINCH and after a stop

// Bracketed paste (2004) marks a paste, so that it is taken as one burst of
// keys; it goes on after the mouse's reporting, and off before it.
constexpr const char* kPasteOn = "\x1B[?2004h";
constexpr const char* kPasteOff = "\x1B[?2004l";

// Terminals of xterm's family send Alt with a key as an 8-bit character
// unless metaSendsEscape (1036) is on; then as Esc and the key, which a PC's
// Alt combinations are read from.  The terminal's own setting is saved first
// and put back (XTSAVE, XTRESTORE), so that it stays as the user had it
// without a question to the terminal and an answer to wait for.
constexpr const char* kAltAsEscapeOn = "\x1B[?1036s\x1B[?1036h";
constexpr const char* kAltAsEscapeOff = "\x1B[?1036r";
// Their terminfo entries name xterm's 8-bit input mode as the meta mode
// (smm); terminals that send Alt as Esc anyway (rxvt, st, tmux, the Linux
// console) have no such entry, and are not sent a mode they lack.
constexpr const char* kXtermMetaMode = "\x1B[?1034h";

// Signals whose default action ends the program.  The faults among them
// (and the kernel's own traps) are crashes: they go on to the handler that
// was there before; the rest end the program by the signal once the
// terminal is given back, and so do the real-time signals (SIGRTMIN to
// SIGRTMAX, numbers the C library fixes only at run time).  SIGXFSZ is not
// here: the editor ignores it, so that a write past the file-size limit
// fails as a full disk does.
constexpr int kTerminationSignals[] = {
    SIGTERM,   SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGPIPE, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Let go by closeSession, which the exit handler runs too.
SCREEN* cursesScreen = nullptr;
// Curses writes through a descriptor of its own onto standard output, so that
// a terminal found unusable once its entry is read can be let go with nothing
// of what curses has ready to send reaching it.
std::FILE* cursesOutput = nullptr;

void writeAll(const char* data, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, data, length);
    if (written <= 0) return;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

void writeAll(const std::string& text) {
  writeAll(text.data(), text.size());
}

// Async-signal-safe.
void giveCursorStyleBack() {
  if (!session.cursorStyled) return;
  session.cursorStyled = 0;
  writeAll(session.cursorStyleBack);
}

void wake() {
  if (session.wakePipe[1] >= 0) {
    [[maybe_unused]] ssize_t ignored = write(session.wakePipe[1], "!", 1);
  }
}

// Gives the terminal back as the shell had it.  Every way out comes here (a
// quit, a signal, a stop, a hang-up), so that whatever the session turns on
// is turned off in this one place: the bytes of `leaveModes`, then the line
// modes.  Async-signal-safe: only write(2) and tcsetattr(3).
void restoreTerminal() {
  if (!session.active) return;
  session.active = false;
  giveCursorStyleBack();
  writeAll(session.leaveModes);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &session.original);
}

// Takes the terminal again after it was given back for a stop.  The shell
// may have changed the modes and drawn over the screen meanwhile, so the
// modes are set afresh and the screen is painted anew.
void retakeTerminal() {
  session.stopped = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &session.program);
  writeAll(session.enterModes);
  session.active = true;
  resizePending = 1;
  wake();
}

void onResize(int) {
  int savedErrno = errno;
  resizePending = 1;
  wake();
  errno = savedErrno;
}

// The actions in place before the session's own: put back when it closes, and
// the ones a crash is handed on to (a sanitizer's, which prints the report).
struct sigaction previousAction[NSIG];

// Handlers installed with SA_RESETHAND: raising the signal again after the
// terminal is given back ends the program as the signal would have.
void onFatalSignal(int signal) {
  int savedErrno = errno;
  restoreTerminal();
  errno = savedErrno;
  raise(signal);
}

// Gives the terminal back, then runs the handler that was there before as the
// kernel would have run it: with the fault's own information and context
// (where a report finds the faulting address and stack), its mask and flags.
void onCrashSignal(int signal, siginfo_t* info, void* context) {
  int savedErrno = errno;
  restoreTerminal();
  struct sigaction before = previousAction[signal];
  sigaction(signal, &before, nullptr);
  errno = savedErrno;
  if (before.sa_handler == SIG_IGN) return;
  if (before.sa_handler == SIG_DFL) {
    raise(signal);
    return;
  }
  if (before.sa_flags & SA_RESETHAND) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
  }
  sigset_t mask = before.sa_mask;
  if (!(before.sa_flags & SA_NODEFER)) sigaddset(&mask, signal);
  pthread_sigmask(SIG_BLOCK, &mask, nullptr);
  if (before.sa_flags & SA_SIGINFO) {
    before.sa_sigaction(signal, info, context);
  } else {
    before.sa_handler(signal);
  }
}

// After a stop (ours or SIGSTOP from outside) the terminal is taken again.
void onContinue(int) {
  if (!session.stopped && !session.active) return;
  int savedErrno = errno;
  retakeTerminal();
  errno = savedErrno;
}

// A stop from outside (the keys send none): the terminal is given back, then
// the program stops as SIGTSTP stops it.  In an orphaned process group (the
// editor as the only program of its terminal, as `tmux new 'mme'` starts it)
// the kernel discards that stop, since no shell could continue it: the raise
// returns without a continue, and the editor takes the terminal back at once.
void onStop(int) {
  int savedErrno = errno;
  if (session.active) {
    restoreTerminal();
    session.stopped = true;
  }
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  // Here after the continue (whose handler has taken the terminal), or at
  // once when the stop was discarded.
  if (session.stopped) retakeTerminal();
  struct sigaction action {};
  action.sa_handler = onStop;
  action.sa_flags = SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
  errno = savedErrno;
}

void install(int signal, struct sigaction& action) {
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, &previousAction[signal]);
}

void install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  install(signal, action);
}

// A signal ignored when the session opens (SIGINT and SIGQUIT for a command
// that a shell runs in the background, SIGHUP under nohup) stays ignored: it
// cannot end the program, so the terminal needs nothing from it.
void installUnlessIgnored(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
    previousAction[signal] = current;
    return;
  }
  install(signal, onFatalSignal, SA_RESETHAND | SA_NODEFER);
}

constexpr int kSessionSignals[] = {SIGWINCH, SIGCONT, SIGTSTP};

// Installed before curses starts, so that curses keeps its hands off them.
void installHandlers() {
  install(SIGWINCH, onResize, SA_RESTART);
  install(SIGCONT, onContinue, SA_RESTART);
  install(SIGTSTP, onStop, SA_NODEFER);
  for (int signal : kTerminationSignals) installUnlessIgnored(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) installUnlessIgnored(signal);
  // On the alternate stack where one is set up, so that a stack overflow is
  // still reported.
  for (int signal : kCrashSignals) {
    struct sigaction action {};
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
    install(signal, action);
  }
}

void removeHandlers() {
  for (const auto& signals :
       {std::span<const int>(kSessionSignals), std::span<const int>(kTerminationSignals),
        std::span<const int>(kCrashSignals)})
    for (int signal : signals) sigaction(signal, &previousAction[signal], nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
    sigaction(signal, &previousAction[signal], nullptr);
}

bool openWakePipe() {
  if (pipe(session.wakePipe) != 0) return false;
  for (int fd : session.wakePipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void closeWakePipe() {
  for (int& fd : session.wakePipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

// Raw bytes in: no translation of CR, no flow control, no signals from keys
// (Ctrl+C, Ctrl+Z and Ctrl+\ are keys of the editor), all eight bits.
void setProgramModes() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | BRKINT);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  session.program = modes;
  def_prog_mode();
}

// The modes the editor runs the terminal in (mouse reporting, bracketed
// paste, keypad transmit, Alt as Esc), and those given back as the terminal
// had them.  Keypad transmit (smkx) makes the terminal send the key strings
// its terminfo entry names; without it some (st) send others for Delete,
// Insert and Ctrl+End.
struct EditorModes {
  std::string editor, shell;
};

EditorModes chooseEditorModes(const MouseSource& mouse) {
  std::string keypadOn = terminfoString("smkx"), keypadOff = terminfoString("rmkx");
  if (keypadOn.empty() || keypadOff.empty()) keypadOn = keypadOff = "";
  bool altAsEscape = terminfoString("smm") == kXtermMetaMode;
  return {mouse.reportingOn() + kPasteOn + keypadOn + (altAsEscape ? kAltAsEscapeOn : ""),
          (altAsEscape ? kAltAsEscapeOff : "") + keypadOff + kPasteOff + mouse.reportingOff()};
}

// The cursor to the start of the terminal's last row, as curses leaves it,
// so that on a terminal without an alternate screen the shell's prompt comes
// below the editor's screen.  Moving down further than any terminal has rows
// stops at the last one, whatever size the terminal has by then.
std::string toTheLastRow() {
  constexpr int kMoreRowsThanAnyTerminal = 1000;
  const char* down = terminfoCapability("cud");
  const char* moves = down ? tiparm(down, kMoreRowsThanAnyTerminal) : nullptr;
  return (moves ? std::string(moves) : std::string()) + "\r";
}

void atExit() {
  closeSession();
}

// Reads the terminfo entry to run with, once, into a curses screen: TERM's
// own, or, when this system lacks it (a newer terminal's entry not
// installed), xterm's, which every terminal that reports the mouse
// understands.  Curses has sent nothing yet; null when no entry loads.
SCREEN* loadTerminal() {
  const char* term = std::getenv("TERM");
  if (!term || !*term || std::strcmp(term, "dumb") == 0) return nullptr;
  int descriptor = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  cursesOutput = descriptor >= 0 ? fdopen(descriptor, "w") : nullptr;
  if (!cursesOutput) {
    if (descriptor >= 0) close(descriptor);
    return nullptr;
  }
  for (const char* type : {term, "xterm-256color", "xterm"})
    if (SCREEN* screen = newterm(type, cursesOutput, stdin)) return screen;
  std::fclose(cursesOutput);
  cursesOutput = nullptr;
  return nullptr;
}

// Lets curses go, with what it still has to send sent (`silently`: sent
// nowhere, for a terminal that was never taken).
void releaseCurses(bool silently) {
  if (silently && cursesOutput) {
    int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
      dup2(nowhere, fileno(cursesOutput));
      close(nowhere);
    }
  }
  if (cursesScreen) delscreen(cursesScreen);
  cursesScreen = nullptr;
  if (cursesOutput) std::fclose(cursesOutput);
  cursesOutput = nullptr;
}

// The usual cause: a TERM of a terminal without mouse reporting (vt100, ansi,
// dumb), or none, where the terminal itself is a modern one.
std::string noMouseReporting() {
  const char* term = std::getenv("TERM");
  std::string reason = term && *term ? "TERM=" + std::string(term) + " has no mouse reporting"
                                     : std::string("TERM is not set");
  return reason + ": run with TERM=xterm-256color, or in tmux";
}

}  // namespace

TerminalChoice chooseTerminal() {
  TerminalChoice choice;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    choice.unusable = "standard input or output is not a terminal: start mme in a terminal window";
  return choice;
}

std::string openSession(const MouseSource& mouse) {
  if (session.active) return "";
  const std::string failed =
      "the terminal could not be set up: run with TERM=xterm-256color, or in tmux";
  if (tcgetattr(STDIN_FILENO, &session.original) != 0 || !openWakePipe()) return failed;
  // Before curses starts, so that curses keeps its hands off the signals.
  installHandlers();
  cursesScreen = loadTerminal();
  // The entry's mouse reporting matters only to a mouse that comes in the
  // terminal's reports: gpm's, on the Linux console, does not.
  bool reportsNeeded = !mouse.reportingOn().empty();
  bool usable = cursesScreen && !terminfoString("cup").empty() &&
                (!reportsNeeded || !terminfoString("kmous").empty());
  if (!usable) {
    releaseCurses(true);
    // Curses takes the line modes as it starts (no echo, no new-line
    // translation): they go back as they were.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &session.original);
    removeHandlers();
    closeWakePipe();
    return noMouseReporting();
  }
  EditorModes modes = chooseEditorModes(mouse);
  session.cursorStyleBack = hasCursorStyles() ? terminfoString("Se") : "";
  session.cursorStyled = 0;
  session.enterModes = terminfoString("smcup") + modes.editor;
  session.leaveModes = modes.shell + terminfoString("sgr0") + terminfoString("cnorm") +
                       toTheLastRow() + terminfoString("rmcup");
  // From the first change of a mode on, a signal gives the terminal back.
  session.program = session.original;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  session.active = true;
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Input is read by the backend; curses polling it in the middle of an update
  // would only cost system calls and split the output into small writes.
  typeahead(-1);
  keypad(stdscr, FALSE);
  setProgramModes();
  // Enters the alternate screen, without clearing it: the first present
  // clears it once, in the look most of the editor's blanks have.
  clearok(curscr, FALSE);
  clearok(newscr, FALSE);
  clearok(stdscr, FALSE);
  refresh();
  writeAll(modes.editor);
  static bool registered = false;
  if (!registered) registered = std::atexit(atExit) == 0;
  return "";
}

void closeSession() {
  if (!session.active && !session.stopped) return;
  restoreTerminal();
  session.stopped = false;
  // The terminal is given back already: curses is let go without the bytes
  // that endwin would send once more.
  releaseCurses(false);
  removeHandlers();
  closeWakePipe();
}

bool sessionActive() {
  return session.active;
}

int wakeFd() {
  return session.wakePipe[0];
}

void drainWake() {
  char buffer[64];
  while (read(session.wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

bool takeRepaintRequest() {
  if (!resizePending) return false;
  // The request is taken before its wake bytes: a resize that comes between
  // the two leaves its request for the next poll rather than losing it.
  resizePending = 0;
  drainWake();
  return true;
}

void noteCursorStyled() {
  session.cursorStyled = 1;
}

const char* terminfoCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  return value && value != reinterpret_cast<const char*>(-1) ? value : nullptr;
}

std::string terminfoString(const char* name) {
  const char* value = terminfoCapability(name);
  return value ? value : "";
}

bool hasCursorStyles() {
  return !terminfoString("Ss").empty() && !terminfoString("Se").empty();
}

void endOnHangUp() {
  closeSession();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  std::_Exit(128 + SIGHUP);
}

}  // namespace terminal

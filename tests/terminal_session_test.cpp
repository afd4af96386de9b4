// The terminal session in a pseudo-terminal: the modes it puts the terminal
// in and gives back on every way out, for the terminfo entries of the
// terminals users run, read back through the bench's terminal emulator; and
// its signal handling: a program that faults while it holds the terminal
// gives the terminal back and then still reaches the handler that was there
// before (a sanitizer's prints its report), and any other signal that ends a
// program gives it back before the program ends.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "terminal/terminal_backend.h"
#include "vt_screen.h"

namespace {

// What the terminal is sent when the editor takes it (the last of its modes)
// and when it gives it back.
constexpr const char* kPasteMarksOn = "\x1B[?2004h";
constexpr const char* kMouseOff = "\x1B[?1000l";
constexpr const char* kMainScreen = "\x1B[?1049l";
// The address the crashing child writes to: far below any mapping.
constexpr std::uintptr_t kFaultAddress = 0x10;

void writeText(const char* text) {
  std::size_t length = 0;
  while (text[length]) ++length;
  [[maybe_unused]] ssize_t ignored = write(STDOUT_FILENO, text, length);
}

void writeNumber(std::uintptr_t value) {
  char digits[24];
  int at = sizeof digits - 1;
  digits[at] = '\0';
  do {
    digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  writeText(digits + at);
}

// Says what the terminal's line modes are when the handler runs: the session
// must have given them back by then.
void writeLineModes() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  writeText((modes.c_lflag & ICANON) && (modes.c_lflag & ECHO) ? " modes given back"
                                                               : " raw modes");
}

// Stand-ins for a sanitizer's handlers, installed before the session opens.
void recordWithInfo(int signal, siginfo_t* info, void* context) {
  writeText("\nprevious handler: signal ");
  writeNumber(static_cast<std::uintptr_t>(signal));
  writeText(" address ");
  writeNumber(reinterpret_cast<std::uintptr_t>(info->si_addr));
  writeText(context ? " with context" : " without context");
  writeLineModes();
  writeText("\n");
  _exit(42);
}

void recordPlain(int signal) {
  writeText("\nprevious handler: signal ");
  writeNumber(static_cast<std::uintptr_t>(signal));
  writeLineModes();
  writeText("\n");
  _exit(42);
}

enum class Previous { WithInfo, Plain, Default, Inherited };

void installPrevious(Previous previous, int signal) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  switch (previous) {
    case Previous::WithInfo:
      action.sa_sigaction = recordWithInfo;
      action.sa_flags = SA_SIGINFO;
      break;
    case Previous::Plain:
      action.sa_handler = recordPlain;
      break;
    case Previous::Default:
      action.sa_handler = SIG_DFL;
      break;
    case Previous::Inherited:
      return;  // whatever the runtime installed (a sanitizer's, in a sanitizer build)
  }
  sigaction(signal, &action, nullptr);
}

void writeToBadAddress() {
  // Through a volatile pointer, so that the optimiser neither drops the write
  // nor reasons about the constant address.
  int* volatile target = reinterpret_cast<int*>(kFaultAddress);
  *target = 1;
}

void callAbort() {
  std::abort();
}

// Without pseudo-terminals (no /dev/pts) there is nothing to crash in.
constexpr const char* kNoPseudoTerminal =
    "no pseudo-terminal can be opened here (is /dev/pts mounted?)";

struct Crash {
  bool ran = false;    // a pseudo-terminal was opened and the child started
  int status = 0;      // from waitpid
  std::string output;  // everything the child wrote to the terminal
};

// Forks a child in an 80 x 25 pseudo-terminal whose TERM is `type`, with
// its other end in `master`: forkpty's result (the child sees 0, -1 when no
// pseudo-terminal opens).
pid_t forkInTerminal(const char* type, int& master) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", type, 1);
    setenv("LANG", "C.UTF-8", 1);
  }
  return pid;
}

// Everything the child writes to its terminal until it closes its side (or
// stays silent for 10 s).
std::string readUntilClosed(int master) {
  std::string output;
  char buffer[4096];
  for (;;) {
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, 10000) <= 0) break;
    ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;  // EIO: the child has closed its side
    output.append(buffer, static_cast<std::size_t>(count));
  }
  return output;
}

// Runs a child in a pseudo-terminal that opens the terminal session and then
// crashes with `fault`, which raises `signal`.
Crash crashInSession(Previous previous, int signal, void (*fault)()) {
  Crash crash;
  int master = -1;
  pid_t pid = forkInTerminal("xterm-256color", master);
  if (pid < 0) return crash;
  crash.ran = true;
  if (pid == 0) {
    installPrevious(previous, signal);
    auto backend = makeTerminalBackend();
    if (!platform::machine.mouse.installed) _exit(3);  // the session did not open
    fault();
    _exit(4);
  }
  crash.output = readUntilClosed(master);
  waitpid(pid, &crash.status, 0);
  close(master);
  return crash;
}

// The terminal is given back before the previous handler writes anything.
void expectGivenBackBefore(const Crash& crash, const std::string& report) {
  std::size_t at = crash.output.find(report);
  ASSERT_NE(at, std::string::npos) << "no \"" << report << "\" in:\n" << crash.output;
  EXPECT_LT(crash.output.rfind(kMouseOff, at), at) << crash.output;
  EXPECT_LT(crash.output.rfind(kMainScreen, at), at) << crash.output;
}

TEST(TerminalSession, CrashHandsTheSignalOnToThePreviousHandler) {
  struct Case {
    const char* what;
    Previous previous;
    int signal;
    void (*fault)();
    std::string report;
  };
  const Case cases[] = {
      {"a fault, to a handler that takes the signal's information", Previous::WithInfo, SIGSEGV,
       writeToBadAddress,
       "previous handler: signal 11 address " + std::to_string(kFaultAddress) +
           " with context modes given back"},
      {"abort, to a plain handler", Previous::Plain, SIGABRT, callAbort,
       "previous handler: signal 6 modes given back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Crash crash = crashInSession(c.previous, c.signal, c.fault);
    if (!crash.ran) GTEST_SKIP() << kNoPseudoTerminal;
    expectGivenBackBefore(crash, c.report);
    EXPECT_TRUE(WIFEXITED(crash.status) && WEXITSTATUS(crash.status) == 42) << crash.status;
  }
}

TEST(TerminalSession, CrashWithTheDefaultActionEndsByTheSignal) {
  for (int signal : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(signal);
    Crash crash = crashInSession(Previous::Default, signal,
                                 signal == SIGSEGV ? writeToBadAddress : callAbort);
    if (!crash.ran) GTEST_SKIP() << kNoPseudoTerminal;
    EXPECT_TRUE(WIFSIGNALED(crash.status) && WTERMSIG(crash.status) == signal) << crash.status;
    EXPECT_NE(crash.output.find(kMainScreen), std::string::npos) << crash.output;
  }
}

struct SignalledRun {
  bool ran = false;    // a pseudo-terminal opened
  int status = 0;      // from waitpid
  std::string output;  // everything the child wrote to the terminal
  termios modes{};     // the terminal's line modes after the child ended
};

// Runs a child in a pseudo-terminal that opens the terminal session and
// waits; once the session is open, the child is sent each of `signals` in
// turn.  `disposition` is each signal's action when the session opens.
SignalledRun signalSession(const std::vector<int>& signals, void (*disposition)(int)) {
  SignalledRun ending;
  int master = -1;
  pid_t pid = forkInTerminal("xterm-256color", master);
  if (pid < 0) return ending;
  ending.ran = true;
  if (pid == 0) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_UNBLOCK, &all, nullptr);
    for (int signal : signals) std::signal(signal, disposition);
    std::signal(SIGTERM, SIG_DFL);
    auto backend = makeTerminalBackend();
    if (!platform::machine.mouse.installed) _exit(3);  // the session did not open
    for (;;) pause();
  }
  char buffer[4096];
  bool sent = false;
  for (;;) {
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, 10000) <= 0) break;
    ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;  // EIO: the child has closed its side
    ending.output.append(buffer, static_cast<std::size_t>(count));
    if (!sent && ending.output.find(kPasteMarksOn) != std::string::npos) {
      for (int signal : signals) kill(pid, signal);
      sent = true;
    }
  }
  tcgetattr(master, &ending.modes);  // the modes of the terminal's own side
  if (!sent) kill(pid, SIGKILL);
  waitpid(pid, &ending.status, 0);
  close(master);
  return ending;
}

// Every signal whose default action ends a program, sent from outside: the
// terminal gets its modes back (mouse reporting off, the main screen, line
// editing and echo on), then the program ends by that signal.
TEST(TerminalSession, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  std::vector<int> signals = {SIGTERM, SIGHUP,    SIGINT,    SIGQUIT, SIGUSR1,  SIGUSR2, SIGALRM,
                              SIGPIPE, SIGXCPU,   SIGVTALRM, SIGPROF, SIGSYS,   SIGTRAP, SIGPWR,
                              SIGIO,   SIGSTKFLT, SIGABRT,   SIGSEGV, SIGRTMIN, SIGRTMAX};
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    SignalledRun ending = signalSession({signal}, SIG_DFL);
    if (!ending.ran) GTEST_SKIP() << kNoPseudoTerminal;
    std::size_t opened = ending.output.find(kPasteMarksOn);
    ASSERT_NE(opened, std::string::npos) << ending.output;
    EXPECT_NE(ending.output.find(kMouseOff, opened), std::string::npos) << ending.output;
    EXPECT_NE(ending.output.find(kMainScreen, opened), std::string::npos) << ending.output;
    EXPECT_TRUE((ending.modes.c_lflag & ICANON) && (ending.modes.c_lflag & ECHO));
    EXPECT_TRUE(WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == signal) << ending.status;
  }
}

// A signal that was ignored when the editor started (SIGINT and SIGQUIT for
// a command a shell runs in the background) does not end it later.
TEST(TerminalSession, ASignalIgnoredAtTheStartStaysIgnored) {
  for (int signal : {SIGINT, SIGUSR1, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    SignalledRun ending = signalSession({signal, SIGTERM}, SIG_IGN);
    if (!ending.ran) GTEST_SKIP() << kNoPseudoTerminal;
    EXPECT_TRUE(WIFSIGNALED(ending.status) && WTERMSIG(ending.status) == SIGTERM) << ending.status;
    EXPECT_TRUE((ending.modes.c_lflag & ICANON) && (ending.modes.c_lflag & ECHO));
  }
}

// g++ says that AddressSanitizer is on with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define MME_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MME_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(MME_ADDRESS_SANITIZER)
TEST(TerminalSession, CrashStillShowsTheSanitizerReport) {
  Crash crash = crashInSession(Previous::Inherited, SIGSEGV, writeToBadAddress);
  if (!crash.ran) GTEST_SKIP() << kNoPseudoTerminal;
  expectGivenBackBefore(crash, "AddressSanitizer: SEGV on unknown address 0x000000000010");
  // clang's runtime names no function without llvm-symbolizer (Debian's llvm package).
  if (crash.output.find("Failed to use and restart external symbolizer") != std::string::npos)
    GTEST_SKIP() << "the report's stack has no function names: llvm-symbolizer is not installed";
  // The report's stack starts where the fault was, not in the terminal's handler.
  EXPECT_NE(crash.output.find("writeToBadAddress"), std::string::npos) << crash.output;
}
#endif

// ---------------------------------------------------------------- modes

// What the job and its shell write between the editor's output, to tell its
// parts apart.
constexpr const char* kStopping = "@@stopping@@";
constexpr const char* kStopped = "@@stopped@@";
constexpr const char* kEnding = "@@ending@@";
constexpr const char* kNoSession = "@@no session@@";

enum class Ending { Normal, Sigterm };

// The terminal session with the text cursor shown, as in Define Macro: it
// takes the terminal, presents, stops itself (Ctrl+Z), presents again once
// continued and ends as `ending` says.
[[noreturn]] void runSessionJob(Ending ending) {
  auto backend = makeTerminalBackend();
  if (!platform::machine.mouse.installed) {
    writeText(kNoSession);
    _exit(3);
  }
  platform::biosSetCursorShape(0x0607);
  platform::biosSetCursorPosition(3, 5);
  backend->present();
  writeText(kStopping);
  raise(SIGTSTP);
  backend->present();
  writeText(kEnding);
  if (ending == Ending::Sigterm) raise(SIGTERM);
  backend.reset();
  _exit(0);
}

// Everything the terminal was sent: taken, given back for the stop, taken
// again after the continue, given back at the end.
struct SessionOutput {
  bool ran = false;  // a pseudo-terminal opened
  std::string start, stop, resume, end;
  std::string all;
};

std::string between(const std::string& text, const std::string& from, const std::string& to) {
  std::size_t begin = from.empty() ? 0 : text.find(from);
  if (begin == std::string::npos) return "";
  begin += from.size();
  std::size_t end = to.empty() ? text.size() : text.find(to, begin);
  return end == std::string::npos ? "" : text.substr(begin, end - begin);
}

// Runs the job in a pseudo-terminal of type `type` as a shell runs one: in a
// process group of its own in the foreground (a stop then really stops it),
// continuing it when it has stopped.
SessionOutput runSession(const char* type, Ending ending) {
  SessionOutput output;
  int master = -1;
  pid_t shell = forkInTerminal(type, master);
  if (shell < 0) return output;
  output.ran = true;
  if (shell == 0) {
    int go[2];
    if (pipe(go) != 0) _exit(5);
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      char byte;
      if (read(go[0], &byte, 1) != 1) _exit(6);  // in the foreground from now on
      runSessionJob(ending);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    [[maybe_unused]] ssize_t ignored = write(go[1], "!", 1);
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
      writeText(kStopped);
      kill(job, SIGCONT);
      waitpid(job, &status, 0);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status));
  }
  output.all = readUntilClosed(master);
  int status = 0;
  waitpid(shell, &status, 0);
  close(master);
  output.start = between(output.all, "", kStopping);
  output.stop = between(output.all, kStopping, kStopped);
  output.resume = between(output.all, kStopped, kEnding);
  output.end = between(output.all, kEnding, "");
  return output;
}

// The sequences as text a reader can check against infocmp.
std::string shown(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      text += "\\E";
    } else if (c < 0x20) {
      text += "^" + std::string(1, static_cast<char>(c + '@'));
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// How a terminal of one terminfo entry is to be run.
struct EntryModes {
  const char* type;
  bool keypadTransmit;  // smkx: the keypad's application mode ...
  bool cursorKeys;      // ... and DECCKM with it
  bool altAsEscape;     // xterm's family: metaSendsEscape (1036) while the editor runs
  int underline;        // the cursor style Ss gives the PC's cursor; 0 without Ss and Se
  int styleBack;        // the style Se gives back
  bool alternateScreen;
};

// Between them: xterm's family (8-bit Alt, cursor styles or not), terminals
// that send Alt as Esc anyway, keypad transmit with and without DECCKM or not
// at all, no alternate screen.
const EntryModes kEntries[] = {
    {"xterm-256color", true, true, true, 3, 2, true},
    {"xterm", true, true, true, 3, 2, true},
    {"mlterm", true, true, true, 0, 0, true},
    {"st-256color", true, true, false, 3, 2, true},
    {"rxvt-unicode-256color", true, false, false, 0, 0, true},
    {"tmux-256color", true, true, false, 3, 2, true},
    {"screen", true, true, false, 0, 0, true},
    {"linux", false, false, false, 0, 0, false},
};

constexpr int kMouseAndPasteModes[] = {1000, 1002, 1003, 1006, 2004};
constexpr int kAltAsEscapeMode = 1036, kEightBitInputMode = 1034, kCursorKeysMode = 1;
constexpr int kAlternateScreenMode = 1049;

bool modeOn(const vt::Screen& screen, int mode) {
  auto found = screen.privateModes.find(mode);
  return found != screen.privateModes.end() && found->second;
}

bool modeTouched(const vt::Screen& screen, int mode) {
  return screen.privateModes.count(mode) > 0;
}

// While the editor holds the terminal.
void expectTaken(const vt::Screen& screen, const EntryModes& entry, const std::string& sent) {
  for (int mode : kMouseAndPasteModes) EXPECT_TRUE(modeOn(screen, mode)) << mode << ": " << sent;
  EXPECT_EQ(modeOn(screen, kAlternateScreenMode), entry.alternateScreen) << sent;
  EXPECT_EQ(screen.keypadApplication, entry.keypadTransmit) << "keypad transmit: " << sent;
  EXPECT_EQ(modeOn(screen, kCursorKeysMode), entry.cursorKeys) << "cursor keys: " << sent;
  if (entry.altAsEscape) {
    EXPECT_TRUE(modeOn(screen, kAltAsEscapeMode)) << "Alt as Esc: " << sent;
  } else {
    EXPECT_FALSE(modeTouched(screen, kAltAsEscapeMode)) << "a mode it lacks: " << sent;
  }
  EXPECT_EQ(screen.cursorStyle, entry.underline) << "the text cursor's style: " << sent;
}

// Given back: as the terminal had it (`altAsEscape`, the user's
// metaSendsEscape), or as terminfo sets it back.
void expectGivenBack(const vt::Screen& screen, const EntryModes& entry, bool altAsEscape,
                     const std::string& sent) {
  for (int mode : kMouseAndPasteModes) EXPECT_FALSE(modeOn(screen, mode)) << mode << ": " << sent;
  EXPECT_FALSE(modeOn(screen, kAlternateScreenMode)) << sent;
  EXPECT_FALSE(screen.keypadApplication) << "keypad transmit: " << sent;
  EXPECT_FALSE(modeOn(screen, kCursorKeysMode)) << "cursor keys: " << sent;
  EXPECT_EQ(modeOn(screen, kAltAsEscapeMode), altAsEscape) << "Alt as Esc: " << sent;
  if (!entry.altAsEscape) {
    EXPECT_FALSE(modeTouched(screen, kAltAsEscapeMode)) << "a mode it lacks: " << sent;
  }
  EXPECT_EQ(screen.cursorStyle, entry.styleBack) << "the cursor's style: " << sent;
  EXPECT_TRUE(screen.cursorVisible) << sent;
}

// Every way out gives the terminal back as it was, and every way in takes it
// again: at the start, at a job-control stop and its continue, at the end
// and when ended by SIGTERM.  The user's own setting of Alt as Esc stays.
TEST(TerminalSession, ModesAreTakenAndGivenBackOnEveryWayOut) {
  for (const EntryModes& entry : kEntries) {
    for (Ending ending : {Ending::Normal, Ending::Sigterm}) {
      SCOPED_TRACE(std::string(entry.type) +
                   (ending == Ending::Normal ? ", normal end" : ", SIGTERM"));
      SessionOutput output = runSession(entry.type, ending);
      if (!output.ran) GTEST_SKIP() << kNoPseudoTerminal;
      ASSERT_EQ(output.all.find(kNoSession), std::string::npos)
          << "no session with TERM=" << entry.type << " (is its terminfo entry installed?)";
      ASSERT_NE(output.all.find(kEnding), std::string::npos) << shown(output.all);
      for (bool userAltAsEscape : {false, true}) {
        SCOPED_TRACE(userAltAsEscape ? "the user had metaSendsEscape on" : "off");
        vt::Screen terminal;
        if (userAltAsEscape && entry.altAsEscape) terminal.privateModes[kAltAsEscapeMode] = true;
        bool before = modeOn(terminal, kAltAsEscapeMode);
        vt::feed(terminal, output.start);
        expectTaken(terminal, entry, "at the start: " + shown(output.start));
        vt::feed(terminal, output.stop);
        expectGivenBack(terminal, entry, before, "at the stop: " + shown(output.stop));
        vt::feed(terminal, output.resume);
        expectTaken(terminal, entry, "after the continue: " + shown(output.resume));
        vt::feed(terminal, output.end);
        expectGivenBack(terminal, entry, before, "at the end: " + shown(output.end));
        EXPECT_FALSE(modeTouched(terminal, kEightBitInputMode)) << shown(output.all);
      }
    }
  }
}

// The start reads the terminal's entry once and clears the screen once, in
// the editor's first frame: curses takes the terminal without a clear of its
// own, and starts no colours of its own that it would clear for again.
TEST(TerminalSession, TheStartReadsTheEntryOnceAndClearsTheScreenOnce) {
  for (const EntryModes& entry : kEntries) {
    SCOPED_TRACE(entry.type);
    SessionOutput output = runSession(entry.type, Ending::Normal);
    if (!output.ran) GTEST_SKIP() << kNoPseudoTerminal;
    ASSERT_EQ(output.all.find(kNoSession), std::string::npos) << shown(output.all);
    vt::Screen terminal;
    vt::feed(terminal, output.start);
    EXPECT_EQ(terminal.screenErases, 1) << shown(output.start);
  }
  // The entry read from a folder of its own, where every opening of it is seen
  // (TERMINFO is searched first).
  const char* type = "xterm-256color";
  std::string installed;
  for (const char* folder : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::string path = std::string(folder) + "/" + type[0] + "/" + type;
    if (access(path.c_str(), R_OK) == 0 && installed.empty()) installed = path;
  }
  if (installed.empty()) GTEST_SKIP() << "no compiled entry of " << type << " found";
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("mme-terminfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder / std::string(1, type[0]));
  std::filesystem::path copy = folder / std::string(1, type[0]) / type;
  std::filesystem::copy_file(installed, copy, std::filesystem::copy_options::overwrite_existing);
  int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // The closes too: two openings one straight after the other would be one event.
  ASSERT_GE(inotify_add_watch(watch, copy.c_str(), IN_OPEN | IN_CLOSE_NOWRITE), 0);
  setenv("TERMINFO", folder.c_str(), 1);
  SessionOutput output = runSession(type, Ending::Normal);
  unsetenv("TERMINFO");
  int openings = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t count; (count = read(watch, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + count;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      if (event->mask & IN_OPEN) ++openings;
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  std::filesystem::remove_all(folder);
  ASSERT_NE(output.all.find(kEnding), std::string::npos) << shown(output.all);
  EXPECT_EQ(openings, 1) << "openings of " << copy;
}

// A terminal without mouse reporting in its entry is not taken at all.
TEST(TerminalSession, AnEntryWithoutTheMouseIsLeftAlone) {
  SessionOutput output = runSession("vt100", Ending::Normal);
  if (!output.ran) GTEST_SKIP() << kNoPseudoTerminal;
  ASSERT_NE(output.all.find(kNoSession), std::string::npos) << shown(output.all);
  EXPECT_EQ(output.all.find('\x1B'), std::string::npos) << shown(output.all);
}

}  // namespace

// The terminal session's crash handling, in a pseudo-terminal: a program that
// faults while it holds the terminal gives the terminal back and then still
// reaches the handler that was there before (a sanitizer's prints its report).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/terminal/terminal_backend.h"

namespace {

// What the terminal is sent when the editor gives it back.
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

// Runs a child in a pseudo-terminal that opens the terminal session and then
// crashes with `fault`, which raises `signal`.
Crash crashInSession(Previous previous, int signal, void (*fault)()) {
  Crash crash;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return crash;
  crash.ran = true;
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    installPrevious(previous, signal);
    auto backend = makeTerminalBackend();
    if (!platform::machine.mouse.installed) _exit(3);  // the session did not open
    fault();
    _exit(4);
  }
  char buffer[4096];
  for (;;) {
    pollfd in{master, POLLIN, 0};
    if (poll(&in, 1, 10000) <= 0) break;
    ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) break;  // EIO: the child has closed its side
    crash.output.append(buffer, static_cast<std::size_t>(count));
  }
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

}  // namespace

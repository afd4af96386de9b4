#include "terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "terminal/input_decoder.h"
#include "terminal/terminal_screen.h"
#include "terminal/terminal_session.h"

namespace terminal {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPauseLength = std::chrono::milliseconds(100);
// A busy editor still shows its screen this often while it polls.
constexpr auto kPollPresentInterval = std::chrono::milliseconds(40);
constexpr int kDefaultEscapeDelayMs = 100;

struct InputState {
  InputDecoder decoder;
  Clock::time_point lastByte{};  // when the pending bytes arrived
  Clock::time_point lastPresent{};
  std::chrono::milliseconds escapeDelay{kDefaultEscapeDelayMs};
};

InputState input;

// The character type decides how curses writes glyphs and how typed bytes are
// read; only it is taken from the environment, so that the editor's file
// formats never see a local number format.  A bare C locale (common under
// tmux or ssh with no LANG) is taken as UTF-8, which every current terminal
// speaks.
bool selectUtf8Locale() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  const char* ctype = std::setlocale(LC_CTYPE, nullptr);
  if (ctype && (std::strcmp(ctype, "C") == 0 || std::strcmp(ctype, "POSIX") == 0))
    std::setlocale(LC_CTYPE, "C.UTF-8");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace

// Only escape sequences are taken; single bytes are the decoder's own
// business (kbs aside).
DecoderConfig configFromTerminfo(bool utf8) {
  struct Entry {
    const char* name;
    NamedKey key;
    int modifiers;
  };
  static const Entry kEntries[] = {
      {"kf1", NamedKey::F1, 0},           {"kf2", NamedKey::F2, 0},
      {"kf3", NamedKey::F3, 0},           {"kf4", NamedKey::F4, 0},
      {"kf5", NamedKey::F5, 0},           {"kf6", NamedKey::F6, 0},
      {"kf7", NamedKey::F7, 0},           {"kf8", NamedKey::F8, 0},
      {"kf9", NamedKey::F9, 0},           {"kf10", NamedKey::F10, 0},
      {"kf11", NamedKey::F11, 0},         {"kf12", NamedKey::F12, 0},
      {"khome", NamedKey::Home, 0},       {"kcuu1", NamedKey::Up, 0},
      {"kpp", NamedKey::PageUp, 0},       {"kcub1", NamedKey::Left, 0},
      {"kcuf1", NamedKey::Right, 0},      {"kend", NamedKey::End, 0},
      {"kcud1", NamedKey::Down, 0},       {"knp", NamedKey::PageDown, 0},
      {"kich1", NamedKey::Insert, 0},     {"kdch1", NamedKey::Delete, 0},
      {"kLFT5", NamedKey::Left, kCtrl},   {"kRIT5", NamedKey::Right, kCtrl},
      {"kHOM5", NamedKey::Home, kCtrl},   {"kEND5", NamedKey::End, kCtrl},
      {"kPRV5", NamedKey::PageUp, kCtrl}, {"kNXT5", NamedKey::PageDown, kCtrl},
      {"kcbt", NamedKey::Tab, kShift},
  };
  DecoderConfig config;
  config.utf8 = utf8;
  for (const Entry& entry : kEntries) {
    std::string bytes = terminfoString(entry.name);
    if (bytes.size() >= 2 && bytes[0] == '\x1B')
      config.terminfoKeys.push_back({bytes, entry.key, entry.modifiers});
  }
  std::string backspace = terminfoString("kbs");
  if (backspace.size() == 1) config.backspaceByte = static_cast<std::uint8_t>(backspace[0]);
  return config;
}

namespace {

std::chrono::milliseconds escapeDelayFromEnvironment() {
  const char* value = std::getenv("ESCDELAY");
  int ms = value ? std::atoi(value) : 0;
  return std::chrono::milliseconds(ms > 0 && ms <= 2000 ? ms : kDefaultEscapeDelayMs);
}

// Hands decoded input to the machine: its keys as one burst, which goes on
// from the keys before when they began a paste that is still coming in.
// While the terminal is too small the editor is not shown, so nothing may act on it.
bool feed(const std::vector<InputEvent>& events, bool continuesPaste) {
  if (display.tooSmall) return false;
  auto arrival = continuesPaste ? platform::KeyArrival::WithPrevious : platform::KeyArrival::Alone;
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Key:
        platform::feedKey(event.code, arrival);
        arrival = platform::KeyArrival::WithPrevious;
        break;
      case InputEvent::Move:
        platform::feedMouseMove(event.column, event.row);
        break;
      case InputEvent::Press:
      case InputEvent::Release:
        platform::feedButton(event.button, event.kind == InputEvent::Press);
        break;
    }
  }
  return !events.empty();
}

void drainWakePipe() {
  char buffer[64];
  while (read(session.wakePipe[0], buffer, sizeof buffer) > 0) {
  }
}

// The wake pipe is only read when a signal asked for it, so that a present
// costs no system call of its own.
void takeResize() {
  if (!resizePending) return;
  drainWakePipe();
  resizePending = 0;
  handleResize();
}

// Reads what the terminal has sent; true when anything reached the machine.
// `readable`: a poll has just said so, and need not be asked again.
bool readTerminal(bool readable = false) {
  bool continuesPaste = input.decoder.pasting;
  std::vector<InputEvent> events;
  for (int reads = 0; reads < 64; ++reads) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (!(reads == 0 && readable)) {
      if (poll(&in, 1, 0) <= 0) break;
      if (!(in.revents & POLLIN)) endOnHangUp();
    }
    char buffer[4096];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) endOnHangUp();
    if (count <= 0) break;
    decodeInput(input.decoder, std::string_view(buffer, static_cast<std::size_t>(count)), events);
    input.lastByte = Clock::now();
    if (count < static_cast<ssize_t>(sizeof buffer)) break;  // took all that was waiting
  }
  if (!input.decoder.pending.empty() && Clock::now() - input.lastByte >= input.escapeDelay)
    decodePendingAfterTimeout(input.decoder, events);
  return feed(events, continuesPaste);
}

// Milliseconds until the pending bytes count as complete; -1 when none wait.
int escapeTimeoutMs() {
  if (input.decoder.pending.empty()) return -1;
  auto left = input.escapeDelay - (Clock::now() - input.lastByte);
  return std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

void present() {
  takeResize();
  presentScreen();
  input.lastPresent = Clock::now();
}

// Presents, then sleeps in poll(2) until the terminal sends something that
// reaches the machine: no timers run while the editor waits.  The editor is
// busy from then on, and shows its screen once it waits again or has been
// busy for a while, not half-drawn on its first poll.
void waitForInput() {
  for (;;) {
    present();
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session.wakePipe[0], POLLIN, 0}};
    int ready = poll(fds, 2, escapeTimeoutMs());
    if (ready < 0 && errno != EINTR) endOnHangUp();
    if (ready > 0 && (fds[1].revents & POLLIN)) drainWakePipe();
    bool fed = readTerminal(ready > 0 && fds[0].revents == POLLIN);
    input.lastPresent = Clock::now();
    if (fed || !session.active) return;
  }
}

class TerminalBackend : public platform::Backend {
 public:
  ~TerminalBackend() override { closeSession(); }

  void pump(platform::PumpMode mode) override {
    if (!session.active) return;
    switch (mode) {
      case platform::PumpMode::Poll:
        readTerminal();
        if (Clock::now() - input.lastPresent >= kPollPresentInterval) present();
        break;
      case platform::PumpMode::Idle:
        waitForInput();
        break;
      case platform::PumpMode::Drain:
        readTerminal();
        break;
    }
  }

  void present() override {
    if (session.active) terminal::present();
  }

  void bell() override {
    if (session.active) beep();
  }

  void pause() override {
    present();
    std::this_thread::sleep_for(kPauseLength);
  }

  void writeStandardOutput(std::string_view text) override {
    closeSession();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
};

}  // namespace
}  // namespace terminal

std::unique_ptr<platform::Backend> makeTerminalBackend() {
  using namespace terminal;
  platform::machine.mouse.installed = false;
  bool utf8 = selectUtf8Locale();
  bool usable = terminalUsable();
  if (usable && !openSession()) {
    usable = false;
    session.unusable = "the terminal could not be set up: run with TERM=xterm-256color, or in tmux";
  }
  if (usable) {
    initDisplay(utf8);
    input = InputState{};
    input.decoder.config = configFromTerminfo(utf8);
    input.escapeDelay = escapeDelayFromEnvironment();
    platform::machine.mouse.installed = true;
    platform::machine.video.monochromeAdapter = display.monochrome;
    platform::machine.video.mode = display.monochrome ? 7 : 3;
  }
  return std::make_unique<TerminalBackend>();
}

std::string noMouseHint() {
  return terminal::session.unusable;
}

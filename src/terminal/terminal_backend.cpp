#include "terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <thread>

#include "terminal/terminal_session.h"

namespace terminal {
namespace {

constexpr auto kPauseLength = std::chrono::milliseconds(100);
// A busy editor still shows its screen this often while it polls.
constexpr auto kPollPresentInterval = std::chrono::milliseconds(40);
constexpr const char* kNoGpmHint =
    "the Linux console's mouse is gpm, which does not answer: install and start it "
    "(apt-get install gpm)";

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

TerminalBackend::TerminalBackend() {
  platform::machine.mouse.installed = false;
  bool utf8 = selectUtf8Locale();
  TerminalChoice choice = chooseTerminal();
  noMouseHint_ = choice.unusable;
  if (!choice.unusable.empty()) return;
  // The Linux console reports no mouse: there gpm is the mouse.
  mouse_ = onVirtualConsole() ? makeGpmMouse() : makeTerminalReports();
  noMouseHint_ = openSession(*mouse_);
  if (!noMouseHint_.empty()) {
    mouse_.reset();
    return;
  }
  if (!mouse_->start()) {
    closeSession();
    mouse_.reset();
    noMouseHint_ = kNoGpmHint;
    return;
  }
  screen_.emplace(utf8);
  input_.emplace(utf8);
  platform::machine.mouse.installed = true;
  platform::machine.video.monochromeAdapter = screen_->monochrome();
  platform::machine.video.mode = screen_->monochrome() ? 7 : 3;
}

TerminalBackend::~TerminalBackend() {
  mouse_.reset();
  closeSession();
}

// Hands the decoded input to the machine and empties it: its keys as one
// burst, which goes on from the keys before when they began a paste that is
// still coming in.  While the terminal is too small the editor is not shown,
// so nothing may act on it.
bool TerminalBackend::feed(bool continuesPaste) {
  bool any = !events_.empty();
  if (screen_->tooSmall()) {
    events_.clear();
    return false;
  }
  auto arrival = continuesPaste ? platform::KeyArrival::WithPrevious : platform::KeyArrival::Alone;
  for (const InputEvent& event : events_) {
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
  events_.clear();
  return any;
}

// Reads what the terminal has sent; true when anything reached the machine.
bool TerminalBackend::readTerminal(bool readable) {
  bool continuesPaste = input_->pasting();
  input_->read(events_, readable);
  return feed(continuesPaste);
}

// Takes what a mouse source of its own (gpm) has sent; true when anything
// reached the machine.  `ready`: a poll has just found it so.  A hang-up is
// read too, and ends the source, which is then waited on no more.
bool TerminalBackend::readMouse(bool ready) {
  for (int reads = 0; reads < 64 && mouse_->fd() >= 0; ++reads) {
    pollfd in{mouse_->fd(), POLLIN, 0};
    if (!(reads == 0 && ready) && (poll(&in, 1, 0) <= 0 || in.revents == 0)) break;
    mouse_->read(events_);
  }
  return feed(false);
}

void TerminalBackend::presentNow() {
  if (takeRepaintRequest()) screen_->handleResize();
  screen_->present();
  lastPresent_ = Clock::now();
}

// Presents, then sleeps in poll(2) until the terminal sends something that
// reaches the machine: no timers run while the editor waits.  The editor is
// busy from then on, and shows its screen once it waits again or has been
// busy for a while, not half-drawn on its first poll.
void TerminalBackend::waitForInput() {
  for (;;) {
    presentNow();
    // A descriptor of -1 is not waited on: the mouse that comes with the keys.
    pollfd fds[3] = {{input_->fd(), POLLIN, 0}, {wakeFd(), POLLIN, 0}, {mouse_->fd(), POLLIN, 0}};
    int ready = poll(fds, 3, input_->escapeTimeoutMs());
    if (ready < 0 && errno != EINTR) endOnHangUp();
    if (ready > 0 && (fds[1].revents & POLLIN)) drainWake();
    bool fed = readTerminal(ready > 0 && fds[0].revents == POLLIN);
    fed = readMouse(ready > 0 && fds[2].revents != 0) || fed;
    lastPresent_ = Clock::now();
    if (fed || !sessionActive()) return;
  }
}

void TerminalBackend::pump(platform::PumpMode mode) {
  if (!sessionActive()) return;
  switch (mode) {
    case platform::PumpMode::Poll:
      if (input_->worthAsking()) readTerminal();
      readMouse();
      if (Clock::now() - lastPresent_ >= kPollPresentInterval) presentNow();
      break;
    case platform::PumpMode::Idle:
      waitForInput();
      break;
    case platform::PumpMode::Drain:
      readTerminal();
      readMouse();
      break;
  }
}

void TerminalBackend::present() {
  if (sessionActive()) presentNow();
}

void TerminalBackend::bell() {
  if (sessionActive()) beep();
}

void TerminalBackend::pause() {
  present();
  std::this_thread::sleep_for(kPauseLength);
}

void TerminalBackend::writeStandardOutput(std::string_view text) {
  closeSession();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace terminal

std::unique_ptr<terminal::TerminalBackend> makeTerminalBackend() {
  return std::make_unique<terminal::TerminalBackend>();
}

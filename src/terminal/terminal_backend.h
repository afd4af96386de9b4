// The backend that runs the editor in a real terminal (ncursesw).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "terminal/mouse_source.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_screen.h"

namespace terminal {

// Sets up the terminal (or finds it unusable, in which case the mouse driver
// answers "not installed") and restores it on every way out.  What the
// signal handlers need is the session's (terminal_session.h); all else is here.
class TerminalBackend final : public platform::Backend {
 public:
  TerminalBackend();
  ~TerminalBackend() override;

  void pump(platform::PumpMode mode) override;
  void present() override;
  void bell() override;
  void pause() override;
  void writeStandardOutput(std::string_view text) override;

  // When no mouse was found: the cause and its remedy, in one line; empty
  // when one was.
  const std::string& noMouseHint() const { return noMouseHint_; }

 private:
  using Clock = std::chrono::steady_clock;

  bool feed(bool continuesPaste);
  bool readTerminal(bool readable = false);
  bool readMouse(bool ready = false);
  void presentNow();
  void waitForInput();

  std::string noMouseHint_;
  std::optional<TerminalScreen> screen_;  // while the terminal is usable
  std::optional<TerminalInput> input_;
  std::unique_ptr<MouseSource> mouse_;  // while the terminal is usable
  Clock::time_point lastPresent_{};
  std::vector<InputEvent> events_;  // what one read decoded; kept for the next
};

}  // namespace terminal

std::unique_ptr<terminal::TerminalBackend> makeTerminalBackend();

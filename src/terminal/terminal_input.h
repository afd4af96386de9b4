// What the terminal sends, read from standard input and decoded: the keys,
// and the mouse as the terminal reports it.  Another source of mouse events
// reads its own descriptor in the same wait and hands on the same events.
#pragma once

#include <chrono>
#include <vector>

#include "terminal/input_decoder.h"

namespace terminal {

// The key sequences of the terminfo entry set up last (setupterm, newterm),
// for the decoder.  `utf8`: the terminal sends UTF-8, not 8-bit meta.
DecoderConfig configFromTerminfo(bool utf8);

class TerminalInput {
 public:
  // With the keys of the terminfo entry set up last, and the escape delay
  // that ESCDELAY names.
  explicit TerminalInput(bool utf8);

  // The descriptor to wait on.
  int fd() const;
  // Inside a bracketed paste that is still coming in.
  bool pasting() const { return decoder_.pasting; }

  // Decodes what the terminal has sent into `events`; pending bytes that have
  // waited out the escape delay count as complete.  `readable`: a poll has
  // just said so, and need not be asked again.
  void read(std::vector<InputEvent>& events, bool readable);

  // Milliseconds until the pending bytes count as complete; -1 when none wait.
  int escapeTimeoutMs() const;

 private:
  using Clock = std::chrono::steady_clock;

  InputDecoder decoder_;
  Clock::time_point lastByte_{};  // when the pending bytes arrived
  std::chrono::milliseconds escapeDelay_;
};

}  // namespace terminal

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

  // Whether asking the terminal for more is worth a system call: not once
  // straight after a read that took all there was, with no bytes waiting
  // out the escape delay -- the wait that comes next sees what arrives
  // meanwhile.
  bool worthAsking();

 private:
  using Clock = std::chrono::steady_clock;

  InputDecoder decoder_;
  Clock::time_point lastByte_{};  // when the pending bytes arrived
  std::chrono::milliseconds escapeDelay_;
  bool tookAll_ = false;  // the last read took all there was, and none has been asked for since
};

}  // namespace terminal

/*
 * Turns the bytes waiting on standard input into input events without blocking. The decoder is set
 * up from the terminfo entry already loaded; each read then drains the descriptor into it, and an
 * unfinished sequence stays pending between calls. The time of its last arrival is what both the
 * timeout in the read and the wait length offered to the caller are reckoned from.
 */
#include "terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "terminal/terminal_session.h"

namespace terminal {
namespace {

constexpr int kDefaultEscapeDelayMs = 100;

std::chrono::milliseconds escapeDelayFromEnvironment() {
  const char* value = std::getenv("ESCDELAY");
  // Text that is no number gives 0 and so the default, as do negatives: 2000 is kept, 2001 becomes
  // 100.
  int ms = value ? std::atoi(value) : 0;
  return std::chrono::milliseconds(ms > 0 && ms <= 2000 ? ms : kDefaultEscapeDelayMs);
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
  // The cast keeps a byte above 0x7F from turning negative where char is signed.
  if (backspace.size() == 1) config.backspaceByte = static_cast<std::uint8_t>(backspace[0]);
  return config;
}

TerminalInput::TerminalInput(bool utf8) : escapeDelay_(escapeDelayFromEnvironment()) {
  decoder_.config = configFromTerminfo(utf8);
}

int TerminalInput::fd() const {
  return STDIN_FILENO;
}

void TerminalInput::read(std::vector<InputEvent>& events, bool readable) {
  tookAll_ = false;
  // At most 64 reads of 4096 bytes, 256 KiB, so that endless input cannot keep the caller here.
  for (int reads = 0; reads < 64; ++reads) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (!(reads == 0 && readable)) {
      if (poll(&in, 1, 0) <= 0) break;
      // Something other than input woke the poll, such as a hang-up; one with bytes still unread
      // sets POLLIN too, and those are read first.
      if (!(in.revents & POLLIN)) endOnHangUp();
    }
    char buffer[4096];
    ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) endOnHangUp();
    if (count <= 0) break;
    decodeInput(decoder_, std::string_view(buffer, static_cast<std::size_t>(count)), events);
    // Only an unfinished sequence waits for its time to run out.
    if (!decoder_.pending.empty()) lastByte_ = Clock::now();
    if (count < static_cast<ssize_t>(sizeof buffer)) {  // took all that was waiting
      tookAll_ = true;
      break;
    }
  }
  // Judged after reading, so that the rest of a sequence already waiting joins it before its time
  // is checked.
  if (!decoder_.pending.empty() && Clock::now() - lastByte_ >= escapeDelay_)
    decodePendingAfterTimeout(decoder_, events);
}

bool TerminalInput::worthAsking() {
  bool worth = !tookAll_ || !decoder_.pending.empty();
  tookAll_ = false;
  return worth;
}

int TerminalInput::escapeTimeoutMs() const {
  if (decoder_.pending.empty()) return -1;
  auto left = escapeDelay_ - (Clock::now() - lastByte_);
  // Rounded up: with 0.4 ms left a wait of 0 would return too early and spin, so it gives 1. An
  // overdue sequence gives 0, since a negative value means no timeout.
  return std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
}

}  // namespace terminal

#include "curses_peer.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "curses_frame.h"

namespace peer {
namespace {

// An environment variable set for a while, and put back as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Everything the pipe holds now.
std::string drain(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return bytes;
}

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t count = write(fd, bytes.data() + done, bytes.size() - done);
    if (count <= 0) return false;
    done += static_cast<std::size_t>(count);
  }
  return true;
}

bool plainBlank(const vt::Cell& cell) {
  return cell.glyph == U' ' && !cell.pen.reverse && !cell.pen.underline;
}

// A blank shows only its background, so the pen the editor happened to leave
// on it says nothing: curses is given the pen of the nearest cell of the row
// that shows more with the same background, as the blank's attribute in the
// editor's video memory most likely is (a panel's blanks and text share one).
vt::Cell canonicalBlank(const FrameCells& frame, int row, int column) {
  const vt::Cell* cells = frame.cells[row];
  int background = cells[column].pen.background;
  for (int distance = 1; distance < vt::kColumns; ++distance) {
    for (int at : {column - distance, column + distance}) {
      if (at < 0 || at >= vt::kColumns) continue;
      if (!plainBlank(cells[at]) && cells[at].pen.background == background)
        return {U' ', cells[at].pen};
    }
  }
  return {U' ', vt::Pen{vt::kDefaultColour, background}};
}

// The cells curses is given: a cell that looks as it did in the frame before
// stays as it was given then, and a new blank gets its canonical pen, so that
// curses is given the same screens whatever pens the editor chose for blanks.
void carryOver(FrameCells& given, const FrameCells& wanted, bool first) {
  for (int row = 0; row < vt::kRows; ++row) {
    for (int column = 0; column < vt::kColumns; ++column) {
      const vt::Cell& cell = wanted.cells[row][column];
      bool underCursor = wanted.cursorVisible && row == wanted.row && column == wanted.column;
      if (underCursor) {
        given.cells[row][column] = cell;
      } else if (first || !vt::sameLook(given.cells[row][column], cell)) {
        given.cells[row][column] = plainBlank(cell) ? canonicalBlank(wanted, row, column) : cell;
      }
    }
  }
  given.row = wanted.row;
  given.column = wanted.column;
  given.cursorVisible = wanted.cursorVisible;
}

// With MME_BENCH_TRACE set, ncurses' output of every frame goes to standard error.
void trace(const std::string& term, std::size_t frame, const std::string& bytes) {
  if (!std::getenv("MME_BENCH_TRACE")) return;
  std::string shown;
  for (char c : bytes) shown += c == '\x1B' ? std::string("\\e") : std::string(1, c);
  std::fprintf(stderr, "---- ncurses, %s, frame %zu: %s\n", term.c_str(), frame, shown.c_str());
}

}  // namespace

Replay replayThroughCurses(const std::string& term, const std::vector<Frame>& frames) {
  Replay replay;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    replay.failure = "no pipe";
    return replay;
  }
  fcntl(pipeEnds[0], F_SETFL, fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);
  std::FILE* output = fdopen(pipeEnds[1], "w");
  std::FILE* input = std::fopen("/dev/null", "r");
  std::string locale = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  {
    // A pipe has no size: curses takes the editor's from these.
    ScopedVariable lines("LINES", std::to_string(vt::kRows).c_str());
    ScopedVariable columns("COLUMNS", std::to_string(vt::kColumns).c_str());
    SCREEN* screen = output && input ? newterm(term.c_str(), output, input) : nullptr;
    if (!screen) {
      replay.failure = "newterm failed for " + term;
    } else {
      set_term(screen);
      // Input from /dev/null is always ready: curses would stop each update
      // early to let it be read.
      typeahead(-1);
      startColours();
      vt::Screen shown;
      FrameCells given;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        carryOver(given, cellsOf(frame.screen), i == 0);
        if (!drawFrame(given)) replay.failure = "too few colour pairs";
        doupdate();
        std::fflush(output);
        std::string bytes = drain(pipeEnds[0]);
        vt::feed(shown, bytes);
        std::string modes = modeChanges(shown, frame.screen);
        if (!modes.empty() && writeAll(pipeEnds[1], modes)) {
          std::string more = drain(pipeEnds[0]);
          vt::feed(shown, more);
          bytes += more;
        }
        replay.bytes.push_back(static_cast<long>(bytes.size()));
        trace(term, i, bytes);
        if (!sameScreen(shown, frame.screen)) {
          if (replay.framesUnlike++ == 0) replay.firstUnlike = static_cast<long>(i);
        }
      }
      replay.unknownSequences = shown.unknownSequences;
      endwin();
      drain(pipeEnds[0]);
      delscreen(screen);
    }
  }
  std::setlocale(LC_CTYPE, locale.c_str());
  if (output)
    std::fclose(output);
  else
    close(pipeEnds[1]);
  if (input) std::fclose(input);
  close(pipeEnds[0]);
  return replay;
}

}  // namespace peer

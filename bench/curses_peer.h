// The editor's screens drawn again through plain ncurses: the peer its
// output bytes are set against, frame by frame, on the same terminal type.
#pragma once

#include <string>
#include <vector>

#include "vt_screen.h"

namespace peer {

// What the terminal showed after one step of the editor's session.
struct Frame {
  std::string action;  // the step it is reported under; "" for one not reported alone
  vt::Screen screen;
  long editorBytes = 0;
  long cellByCellBytes = 0;  // vt::cellByCellBytes from the frame before
};

struct Replay {
  std::vector<long> bytes;  // what ncurses wrote for each frame
  long framesUnlike = 0;    // frames where the replay's terminal did not show the editor's screen
  long firstUnlike = -1;
  long unknownSequences = 0;  // in ncurses' output, for the emulator
  std::string failure;        // why the replay could not run; "" when it ran
};

// Draws every frame in turn with ncurses on a pipe, as a program for `term`
// would (newterm, cells with their attributes and colour pairs, then doupdate),
// with the same modes the editor's terminal has, and checks each screen that
// results against the editor's.
Replay replayThroughCurses(const std::string& term, const std::vector<Frame>& frames);

}  // namespace peer

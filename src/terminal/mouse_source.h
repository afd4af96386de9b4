// Where the editor's mouse comes from.  A terminal reports the mouse in its
// own input, where the keys' decoder reads the reports; the Linux console
// sends none, and there gpm, the console's mouse server, is read on a
// descriptor of its own.  Either hands on the same events: moves to a cell
// and changes of the left and right buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/input_decoder.h"

namespace terminal {

class MouseSource {
 public:
  virtual ~MouseSource() = default;

  // Begins to take the mouse, once the terminal is the editor's; false when
  // nothing answers.
  virtual bool start() = 0;
  // What the terminal is sent to start and to stop reporting the mouse.
  virtual std::string reportingOn() const = 0;
  virtual std::string reportingOff() const = 0;
  // A descriptor to wait on beside the terminal's input; -1 when the mouse
  // comes in that input.
  virtual int fd() const = 0;
  // Takes what made fd() readable, as moves and button changes.
  virtual void read(std::vector<InputEvent>& events) = 0;
};

// Whether standard input is a Linux virtual console, whatever TERM says.
bool onVirtualConsole();

// The terminal's reports: any-motion tracking in the SGR encoding; terminals
// that know only the legacy encoding ignore 1006 and report that way.
std::unique_ptr<MouseSource> makeTerminalReports();

// gpm, which start() connects to for every event on this console.  The
// connection is closed with the source, and gpm draws its own pointer again.
std::unique_ptr<MouseSource> makeGpmMouse();

// What one gpm event means to the editor, given the buttons down before it:
// gpm's pointer cell counted from 1 (x, y), its motion (dx, dy), its kind
// (the GPM_MOVE, GPM_DRAG, GPM_DOWN and GPM_UP bits) and its buttons (those
// down, or for GPM_UP those released; GPM_B_LEFT, GPM_B_MIDDLE, GPM_B_RIGHT).
struct GpmEvent {
  int x = 0, y = 0, dx = 0, dy = 0;
  int type = 0;
  int buttons = 0;
};
struct GpmButtons {
  bool left = false, right = false;
};
void translateGpmEvent(const GpmEvent& event, GpmButtons& down, std::vector<InputEvent>& events);

}  // namespace terminal

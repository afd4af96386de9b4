// The mouse sources: gpm's events on the Linux console become the same moves
// and button changes as a terminal's reports.
#include <gpm.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/mouse_source.h"

namespace {

using platform::Button;
using terminal::GpmEvent;
using terminal::InputEvent;

// The values go by position: kind, key code, column, row, button. Cells count from 0 here and from
// 1 in gpm's events.
InputEvent move(int column, int row) {
  return {InputEvent::Move, 0, column, row};
}
// Column and row stay 0, as the move before a button change carries the place.
InputEvent press(Button button) {
  return {InputEvent::Press, 0, 0, 0, button};
}
InputEvent release(Button button) {
  return {InputEvent::Release, 0, 0, 0, button};
}

// gpm's events at its pointer cell (x, y counted from 1), with the motion
// that brought it there.
GpmEvent gpmMove(int x, int y, int dx, int dy) {
  return {x, y, dx, dy, GPM_MOVE, 0};
}
// In a press, buttons holds the full set now down: pressing Right while Left is held passes both.
GpmEvent gpmDown(int x, int y, int buttons) {
  return {x, y, 0, 0, GPM_DOWN | GPM_SINGLE, buttons};
}
// In a release the same field names the buttons let go, not those still held.
GpmEvent gpmUp(int x, int y, int released) {
  return {x, y, 0, 0, GPM_UP | GPM_SINGLE, released};
}
GpmEvent gpmDrag(int x, int y, int dx, int dy, int buttons) {
  return {x, y, dx, dy, GPM_DRAG, buttons};
}

TEST(GpmMouse, EventsBecomeMovesAndButtonChanges) {
  struct Case {
    const char* what;
    std::vector<GpmEvent> events;
    std::vector<InputEvent> expected;
  };
  // A press is compared with the buttons already known to be down: Left, then Left and Right,
  // gives one new press, Right. Unlike the terminal decoder, a button event repeats its move even
  // when the cell is unchanged, and the ignored middle button still gives that move. A GPM_MOVE
  // with no motion gives nothing.
  const Case cases[] = {
      {"where gpm's pointer stands, told to a new client, is no move", {gpmMove(1, 1, 0, 0)}, {}},
      {"a move to a cell", {gpmMove(5, 3, 4, 2)}, {move(4, 2)}},
      {"a left click",
       {gpmDown(5, 3, GPM_B_LEFT), gpmUp(5, 3, GPM_B_LEFT)},
       {move(4, 2), press(Button::Left), move(4, 2), release(Button::Left)}},
      {"a right click",
       {gpmDown(80, 25, GPM_B_RIGHT), gpmUp(80, 25, GPM_B_RIGHT)},
       {move(79, 24), press(Button::Right), move(79, 24), release(Button::Right)}},
      {"both buttons, pressed and released one after the other",
       {gpmDown(2, 2, GPM_B_LEFT), gpmDown(2, 2, GPM_B_LEFT | GPM_B_RIGHT), gpmUp(2, 2, GPM_B_LEFT),
        gpmUp(2, 2, GPM_B_RIGHT)},
       {move(1, 1), press(Button::Left), move(1, 1), press(Button::Right), move(1, 1),
        release(Button::Left), move(1, 1), release(Button::Right)}},
      {"both released in one event",
       {gpmDown(2, 2, GPM_B_LEFT | GPM_B_RIGHT), gpmUp(2, 2, GPM_B_LEFT | GPM_B_RIGHT)},
       {move(1, 1), press(Button::Left), press(Button::Right), move(1, 1), release(Button::Left),
        release(Button::Right)}},
      {"the middle button is ignored",
       {gpmDown(3, 4, GPM_B_MIDDLE), gpmUp(3, 4, GPM_B_MIDDLE)},
       {move(2, 3), move(2, 3)}},
      {"the middle button beside the left one",
       {gpmDown(3, 4, GPM_B_LEFT), gpmDown(3, 4, GPM_B_LEFT | GPM_B_MIDDLE),
        gpmUp(3, 4, GPM_B_MIDDLE), gpmUp(3, 4, GPM_B_LEFT)},
       {move(2, 3), press(Button::Left), move(2, 3), move(2, 3), move(2, 3),
        release(Button::Left)}},
      {"a drag moves with the button held",
       {gpmDown(3, 4, GPM_B_LEFT), gpmDrag(6, 4, 3, 0, GPM_B_LEFT), gpmUp(6, 4, GPM_B_LEFT)},
       {move(2, 3), press(Button::Left), move(5, 3), move(5, 3), release(Button::Left)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Holds the pressed buttons from one event to the next, so it must outlive the inner loop but
    // start empty for each case.
    terminal::GpmButtons down;
    std::vector<InputEvent> events;
    for (const GpmEvent& event : c.events) terminal::translateGpmEvent(event, down, events);
    EXPECT_EQ(events, c.expected);
  }
}

}  // namespace

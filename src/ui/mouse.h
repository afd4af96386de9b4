// The mouse driver reached through INT 33h.
#pragma once

#include <cstdint>

struct MouseRegisters {
  std::uint16_t ax, bx, cx, dx;
};

// Passes AX..DX to the driver and stores the four registers back.
void mouseCall();

void mouseShow();  // function 1
void mouseHide();  // function 2

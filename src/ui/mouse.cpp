#include "ui/mouse.h"

#include "platform/platform.h"
#include "ui/ui_state.h"

void mouseCall() {
  platform::Registers regs{ui.mouseRegs.ax, ui.mouseRegs.bx, ui.mouseRegs.cx, ui.mouseRegs.dx};
  platform::int33(regs);
  ui.mouseRegs = MouseRegisters{regs.ax, regs.bx, regs.cx, regs.dx};
}

void mouseShow() {
  ui.mouseRegs.ax = 1;
  mouseCall();
}

void mouseHide() {
  ui.mouseRegs.ax = 2;
  mouseCall();
}

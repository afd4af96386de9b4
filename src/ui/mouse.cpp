#include "ui/mouse.h"

#include "platform/platform.h"

MouseRegisters mouseRegs;

void mouseCall() {
  platform::Registers regs{mouseRegs.ax, mouseRegs.bx, mouseRegs.cx, mouseRegs.dx};
  platform::int33(regs);
  mouseRegs = MouseRegisters{regs.ax, regs.bx, regs.cx, regs.dx};
}

void mouseShow() {
  mouseRegs.ax = 1;
  mouseCall();
}

void mouseHide() {
  mouseRegs.ax = 2;
  mouseCall();
}

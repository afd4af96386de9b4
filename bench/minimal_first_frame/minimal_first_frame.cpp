// The least a curses program does to show the editor's first screen: start
// curses with the mouse and the keypad on, draw the cells of the frame in
// the file it is given, and wait for input.  The start-up of the editor is
// set against this program's in the same run.
#include <curses.h>

#include <clocale>

#include "../curses_frame.h"

int main(int argc, char** argv) {
  peer::FrameCells frame;
  if (argc != 2 || !peer::readFrameCells(argv[1], frame)) return 2;
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  keypad(stdscr, TRUE);
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  peer::startColours();
  peer::drawFrame(frame);
  doupdate();
  while (getch() != ERR) {
  }
  endwin();
  return 0;
}

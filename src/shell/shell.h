// Start-up, the main screen, the main loop and the exit.
#pragma once

#include <cstdint>

// The shell's own state; each layer below keeps its own (menuData, ui,
// editor), and resetEditorState starts them all afresh.
struct ShellState {
  std::uint8_t startDrive = 0;  // the drive given back at the exit
  // Why a load gave the default document, kept while the pointer stays in
  // the File box so that the user can read it.
  char fileBoxMessage[43] = {};
  // Why the file named at start-up gave the default document stays on the
  // status line until the pointer first moves or a button is pressed; the
  // pointer's cell at the first poll (column -1 before it).
  bool startMessageHeld = false;
  std::int16_t heldColumn = -1, heldRow = -1;
};

extern ShellState shell;

// Runs the editor from start-up to exit; the backend must be set.  With
// `startFile`, the text file of that name on drive C: is loaded at start-up
// as File, Load loads a file.  Returns the exit status: 0 after Quit, 1 when
// no mouse driver answers.
int runEditor(const char* startFile = nullptr);

// The state of every layer back to its start value (a new run).
void resetEditorState();

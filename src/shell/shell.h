// Start-up, the main screen, the main loop and the exit.
#pragma once

#include <cstdint>

#include "ui/screen.h"
#include "ui/screen_geometry.h"

struct ShellState {
  std::uint8_t startDrive = 0;
  std::uint8_t currentDrive = 0;
  std::int16_t running = 0;
  // A Load or an Abort during this visit of the File box replaced the
  // document; the main screen is repainted when the box closes.
  bool documentReplaced = false;
  std::int16_t returnColumn = 0, returnRow = 0;
  std::uint8_t changeFlag = 0;  // set by a dialog that altered the document
  Cell fileMenuSaveArea[kFileMenuArea.width * kFileMenuArea.height] = {};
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

// Every owner's global state back to its start value (a new run).
void resetEditorState();

// The file menu behind the File box: Load, Save, Abort, Quit, with the save
// and load flows and the name of the current file in the title bar.
#pragma once

#include "files/pending_file.h"
#include "ui/screen.h"

struct FileMenuState {
  char shownFileName[15];  // "C:NAME.KMT" as the title bar shows it
  char saveName[26];       // the typed name, then BASE.KMU, then BASE.KMT
  // The two files of the save under way, moved over the old ones together.
  PendingFile pendingCompiled;
  PendingFile pendingText;
};

extern FileMenuState fileMenu;

void openFileMenu();

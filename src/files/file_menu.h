// The file menu behind the File box: Load, Save, Abort, Quit.
#pragma once

struct FileMenuState {
  char shownFileName[15];  // "C:NAME.KMT" as the title bar shows it
  char saveName[26];
};

extern FileMenuState fileMenu;

void openFileMenu();

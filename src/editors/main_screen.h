// Where the parts of the main screen stand, for the modules that meet there:
// the File box of the title bar and the file menu under it, the two list
// panels, and the action panel with its slot values.
#pragma once

#include "ui/list_panel.h"
#include "ui/screen.h"

// The File box, columns 55 to 62 of the title bar, with the word "File" lit
// while the pointer is on it, and the cells the file menu covers below it.
constexpr int kFileBoxFirstColumn = 55, kFileBoxLastColumn = 62, kFileBoxLastRow = 2;
constexpr CellRun kFileWord{57, 1, 4};
constexpr ScreenArea kFileMenuArea{59, 2, 11, 7};

// The two list panels' top borders.
constexpr int kMenuListTopRow = 4, kMacroListTopRow = 14;

// The action panel, columns 49 to 79 and rows 4 to 22; inside its frame,
// where its option form holds the pointer; the column and width of a slot's
// value.
constexpr ScreenArea kActionPanelArea{49, 4, 31, 19};
constexpr int kActionPanelFirstInnerColumn = 50, kActionPanelLastInnerColumn = 78;
constexpr int kActionPanelFirstInnerRow = 5, kActionPanelLastInnerRow = 21;
constexpr int kActionSlotColumn = 67, kActionSlotWidth = 10;

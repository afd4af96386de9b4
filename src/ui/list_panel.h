// A list panel of the main screen: a framed area 47 columns wide and 9 rows
// high that lists the titles of a list twelve at a time, in four slot columns
// of three, scrolls sideways by a slot column and, in picker mode, lets the
// action selector choose an entry.  The menu list and the macro list are two
// descriptions of it.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "ui/screen.h"

// A panel covers columns 0 to 46 and nine rows from its top border.  Between
// the side borders, columns 1 to 45, the pointer belongs to the panel.
constexpr int kListPanelWidth = 47, kListPanelHeight = 9;
constexpr int kListPanelFirstInnerColumn = 1, kListPanelLastInnerColumn = 45;

// What a panel's hover state holds while the pointer is on no entry.
constexpr std::int16_t kNoEntry = -1;

// A slot shows the first 10 characters of a title.
constexpr int kListSlotWidth = 10;

// The cells of slot `slot` (0 to 11) of the panel whose top border is on
// `topRow`.
CellRun listPanelSlot(int topRow, int slot);
// The panel title between the half blocks of the top border, as it is lit
// while the pointer is on it and while the add pop-up it opens is open.
CellRun listPanelTitle(int topRow);

// What one list panel is: where it stands, its texts, the state it keeps and
// what its clicks open.  The entries are reached by list position only.
struct ListPanelDescription {
  int topRow;         // the top border; the entries are on the 2nd, 4th and 6th rows below it
  const char* title;  // 11 characters between the half blocks of the top border

  // Status area 1 for the scroll zones, the refused scroll, the title (the
  // Add zone) and a lit entry outside and inside picker mode.
  const char* scrollLeftMessage;
  const char* scrollRightMessage;
  const char* boundaryMessage;
  const char* addMessage;
  const char* editMessage;
  const char* pickMessage;

  std::int16_t* firstVisible;  // the list position shown in slot 0: 0 or a multiple of 3
  std::int16_t* hovered;       // the list position of the entry lit in this poll, or kNoEntry

  int (*count)();
  const char* (*titleAt)(int position);  // for a position below count()
  // The entry lit at `position` outside picker mode becomes the one the
  // editors work on.  A pick changes nothing of the kind: the picker takes
  // `hovered`.
  void (*select)(int position);
  // A left click on the title outside picker mode.
  void (*openAdd)();
  // A left click on the lit entry outside picker mode; the slot's first
  // column and its row.
  void (*openEntry)(int slotColumn, int row);
  // The entry at a position below count() as an action refers to it: what
  // the picker picks.
  ActionRef (*actionAt)(int position);
  // Painted with the panel, after it, when the panel brings more of the
  // screen with it; null for none.
  void (*paintAlso)() = nullptr;
};

// The frame, then the entries, then what the panel paints also.
void paintListPanel(const ListPanelDescription& panel);
// The twelve slots from `firstVisible`, with the pointer hidden meanwhile.
void refreshListPanel(const ListPanelDescription& panel);
// Scrolls on, a slot column at a time and never back, until the last entry
// is among the twelve shown; the slots are not drawn.
void scrollOnToLastEntry(const ListPanelDescription& panel);
// One poll of the pointer over the panel.  In picker mode the title is inert
// and a click on an entry opens nothing: the caller decides on it.
void trackListPanel(const ListPanelDescription& panel, bool picker);

// The pop-up of a record list, for menus and macros alike: "Add New ..."
// from the list panel's title, and the commands for the record the editors
// work on.  Each kind brings a small description, as its list panel does.
#pragma once

#include "ui/frame.h"
#include "ui/list_panel.h"
#include "ui/screen.h"

enum class RecordPopupForm { Add, Command };

// A row of the command form.  Rename is the same for every kind; Modify,
// Erase and Attributes are the kind's own.
enum class RecordCommand { Modify, Rename, Erase, Attributes };

struct RecordCommandRow {
  RecordCommand command;
  const char* message;  // status area 1 while the row is lit
};

constexpr int kRecordCommandRows = 3;

struct RecordPopupDescription {
  // The kind's list panel: the add form opens from its title, and a new
  // record is scrolled into its view.
  const ListPanelDescription& (*panel)();

  // Each form's box, and the size of the cells saved under it from its
  // top-left cell.
  Frame addBox, commandBox;
  struct SavedSize {
    int width, height;
  } addSaved, commandSaved;
  const char* addMessage;                         // while the add row is lit
  RecordCommandRow commands[kRecordCommandRows];  // the command form's rows from the top

  // The title field: its label, its column from the box's left one and its
  // row from the box's top one when adding and when renaming.
  const char* titleLabel;
  int titleColumn, addTitleRow, renameTitleRow;
  // Shown with the alert for a typed title that a record of the kind has.
  const char* duplicatedMessage;
  bool (*titleTaken)(const char* title);

  // A new record titled `title` at the end of the list: 0, or -1 when none
  // could be added.
  int (*append)(const char* title);
  // The title of the record the editors work on, null for none; the same
  // record retitled.
  const char* (*currentTitle)();
  void (*retitle)(const char* title);
  // The label the command form keeps lit, for a box at (x, y).
  CellRun (*commandOpener)(int x, int y);
  // Asks and erases the record the editors work on; true when it was erased
  // (and released: the editors no longer work on it).
  bool (*erase)();
  // The kind's own commands, given the box's top-left cell; null for none.
  // Attributes is a dialog that counts as a change, with its row lit meanwhile.
  void (*modify)(int x, int y);
  void (*attributes)(int x, int y);

  // Whether the command form gives the pointer back to the whole screen when
  // it closes; false when its opener confines the pointer again itself.
  bool commandFreesPointer;
};

// Opens the pop-up with its top-left corner at (x, y) and runs it until a
// right click, or until a command changed the document.  The change flag
// starts clear and is set by a change; returns true when the record the
// editors worked on was erased.
bool openRecordPopup(const RecordPopupDescription& kind, int x, int y, RecordPopupForm form);

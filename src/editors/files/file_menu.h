// The file menu behind the File box: Load, Save, Abort, Quit, with the save
// and load flows and the name of the current file in the title bar.
#pragma once

#include "document/pending_file.h"
#include "editors/editor_state.h"
#include "editors/main_screen.h"
#include "ui/fields.h"
#include "ui/screen.h"

// Opens the file menu under the File box and runs it until it closes; then
// the pointer goes back to the opening click's cell and the cells under the
// menu come back.  `leftMessage` (kStatusMessageWidth + 1 characters) gets
// the status message the menu left.
void openFileMenu(char* leftMessage);

// Numbers the document, asks for the name and writes BASE.KMU and BASE.KMT.
// 0 when both files were written and flushed; -1 otherwise, with the old
// files intact, except that a compiled file that could not take its old one's
// place leaves the new text file beside the old compiled file, and that both
// files are in place, with their own message, when only the folder's flush
// failed.
int saveDocument();

// Takes the typed name; on success `compiledName` holds BASE.KMU and the
// pending compiled file is open for writing.  -1 otherwise.
int askSaveName();

// Writes the document into the pending text file BASE.KMT, named in
// `textName` after the BASE.KMU in `compiledName`.  0, or -1 (with its
// message).
int saveTextFile();

// Reads the text file of `name` (NAME.KMT) and makes it the document.  0, or
// -1 (with its message) for a file that cannot be read and for a name that is
// not a DOS name; the document is then as it was.
int loadTextFile(const char* name);

// Lets the user choose a .KMT file and reads it into a new document.  -1 when
// the selector was left without a choice.
int loadDocument();

// Replaces the document with the one the text file `name` on the current
// drive holds, or with the default document when it cannot be read
// (`loadFailed`, the reader's message on the status line).
void loadMenuFile(const char* name);

// Draws `shownFileName` in the title bar, blanking what a longer name left.
void drawShownFileName();

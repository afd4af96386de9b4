/*
 * Defines the shared editor state and document, and records a pop-up's opening click.
 */
#include "editors/editor_state.h"

#include "ui/ui_state.h"

EditorState editor;
MenuData menuData;

void rememberOpeningClick() {
  editor.returnColumn = ui.mouse.pointerColumn;
  editor.returnRow = ui.mouse.pointerRow;
  editor.changeFlag = false;
}

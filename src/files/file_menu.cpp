/*
 * Defines the shared file menu state, whose name buffers start empty.
 */
#include "files/file_menu.h"

#include "shell/shell.h"

FileMenuState fileMenu;

void openFileMenu() {}

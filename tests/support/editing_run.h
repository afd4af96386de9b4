// The actions of a user's editing run, and the run through the scripted
// backend; the real terminals run the same actions their own way.
#pragma once

#include <string>
#include <vector>

#include "support/scenario.h"

// One user action of an editing run, with what the screen shows after it.
struct Action {
  enum Kind { Click, RightClick, BothButtons, Key, Text } kind;
  int column = 0, row = 0;  // Click, RightClick, BothButtons
  int code = 0;             // Key: the DOS code the scripted run types
  std::string terminalKey;  // Key: the key as tmux names it
  std::string text;         // Text
  int shownRow = -1;        // then this row shows `shown` (-1: nothing to wait for)
  std::string shown;
};

inline Action click(int column, int row, int shownRow = -1, std::string shown = "") {
  return {Action::Click, column, row, 0, "", "", shownRow, std::move(shown)};
}
inline Action rightClick(int column, int row) {
  return {Action::RightClick, column, row, 0, "", "", -1, ""};
}
inline Action bothButtons(int column, int row, int shownRow, std::string shown) {
  return {Action::BothButtons, column, row, 0, "", "", shownRow, std::move(shown)};
}
inline Action key(int code, std::string terminalKey, int shownRow = -1, std::string shown = "") {
  return {Action::Key, 0, 0, code, std::move(terminalKey), "", shownRow, std::move(shown)};
}
inline Action text(std::string typed) {
  return {Action::Text, 0, 0, 0, "", std::move(typed), -1, ""};
}

// Add the menu Edit with the option Copy, whose keys are Ctrl+C and F1; let
// the left button pop up Edit; save as TEST; quit.
inline const std::vector<Action> kEditingRun = {
    click(20, 4, 6, "Add New Menu"),
    click(22, 6, 8, "Menu"),
    text("Edit"),
    key(keys::Enter, "Enter", 6, " Edit "),
    click(3, 6, 8, " Edit "),  // the option list editor
    click(9, 10, 12, "Add"),
    click(16, 12, 14, "OPTION"),
    text("Copy"),
    key(keys::Enter, "Enter", 24, "Modify Menu Entry"),
    click(9, 10, 14, "Modify"),
    click(16, 14, 15, "Modify  Macro:"),  // the option data box
    click(25, 15, 4, "Define Macro"),
    key(keys::ctrl('C'), "C-c", 5, "^C"),
    key(keys::F1, "F1", 5, "^C[F1]"),
    bothButtons(40, 10, 15, "No:  2"),
    rightClick(25, 15),
    rightClick(16, 14),
    click(53, 6, 8, "MENU"),  // the Lt_Btn row opens the action selector
    click(71, 8, 24, "Select Menu Entry"),
    click(3, 6, 6, "Lt_Btn     :   Edit"),
    click(57, 1, 3, "Load"),  // the file menu
    click(61, 4, 24, "Keyin Menu Data File Name"),
    text("TEST"),
    key(keys::Enter, "Enter", 24, "Are You Sure"),
    click(61, 4, 1, "C:TEST.KMT"),
    click(61, 6, 24, "Are You Sure"),
    click(61, 6),
};

// Runs the actions through the scripted backend, checking what each shows.
void runScripted(Scenario& ed, const std::vector<Action>& actions);

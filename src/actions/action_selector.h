// The action selector: MENU / MACRO / EMPTY / NO CHANGE for one action
// reference, with the menu or macro picked in the list panels.
#pragma once

#include "actions/action_panel.h"
#include "model/document.h"

enum class ActionRefKind { ButtonSlot, MoveSlot, FollowAction };

struct ActionChoice {
  bool chosen;    // false when the user cancelled
  Target target;  // a menu, a macro, null for EMPTY or kNoChange
};

// Acts only when the poll that led to the call completed a left click.
// Writes kKindMenu or kKindMacro to *kind when a menu or macro is picked;
// kind is null for a move slot.
ActionChoice chooseAction(int anchorColumn, int anchorRow, ActionRefKind refKind, ActionForm form,
                          char* kind);

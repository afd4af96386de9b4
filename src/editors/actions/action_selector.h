// The action selector: MENU / MACRO / EMPTY / NO CHANGE for one action
// reference, with the menu or macro picked in the list panels.
#pragma once

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"

enum class ActionRefKind { ButtonSlot, MoveSlot, FollowAction };

struct ActionChoice {
  bool chosen;       // false when the user cancelled
  ActionRef target;  // the menu or macro picked, EMPTY or NO CHANGE
};

// Acts only when the poll that led to the call completed a left click.
ActionChoice chooseAction(int anchorColumn, int anchorRow, ActionRefKind refKind, ActionForm form);

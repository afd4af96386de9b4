// The action panel: the global mouse state ("Pre-Defined Action") and an
// option's own mouse state ("Modify Mouse State").
#pragma once

#include "document/document.h"
#include "editors/editor_state.h"

enum class ActionForm { Global, Option };
enum class TargetChange { Retitled, Erased };

void paintActionPanel(MouseState state, ActionForm form);
void showActionSlots(MouseState state, ActionForm form);
void trackActionPanel(MouseState& state, ActionForm form);
// Holds the pointer inside the panel's frame, at column 51 of `row`, as the
// option form wants it while it is open.
void confineToOptionPanel(int row);

// A menu or macro was retitled, or is being erased (unlinked, not yet
// released): no slot anywhere may keep referring to an erased record.  The
// global slots that refer to it are redrawn at once, beneath any box that
// lies over them.
void noteTargetChange(const ActionRef& target, TargetChange what);

// The action panel: the global mouse state ("Pre-Defined Action") and an
// option's own mouse state ("Modify Mouse State").
#pragma once

#include "document/document.h"
#include "editors/editor_state.h"

enum class ActionForm { Global, Option };

void paintActionPanel(MouseState state, ActionForm form);
void showActionSlots(MouseState state, ActionForm form);
void trackActionPanel(MouseState& state, ActionForm form);
// Holds the pointer inside the panel's frame, at column 51 of `row`, as the
// option form wants it while it is open.
void confineToOptionPanel(int row);

// A menu or macro was retitled: the global slots that refer to it are
// redrawn at once, beneath any box that lies over them.
void showRetitledTarget(const ActionRef& target);
// A menu or macro is being erased (unlinked, not yet released): every
// reference to it goes, in the global slots, follow actions and options' own
// slots, and the global slots that referred to it are redrawn as for a title.
void clearReferencesToErased(const ActionRef& target);

// The action panel: the global mouse state ("Pre-Defined Action") and an
// option's own mouse state ("Modify Mouse State").
#pragma once

#include "model/document.h"

enum class ActionForm { Global, Option };
enum class TargetChange { Retitled, Erased };

void paintActionPanel(MouseState state, ActionForm form);
void showActionSlots(MouseState state, ActionForm form);
void trackActionPanel(MouseState& state, ActionForm form);

// The panel's label of a slot ("Lt_Btn", "Up_Active", ...) and of the two
// sensitivities (0 for X_SEN, 1 for Y_SEN).
const char* actionSlotLabel(int slot);
const char* sensitivityLabel(int axis);

// A menu or macro was retitled, or is being erased (unlinked, not yet
// released): no slot anywhere may keep referring to an erased record.
void noteTargetChange(Target target, TargetChange what);

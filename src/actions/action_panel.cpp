/*
 * Passes an erased menu or macro to clearReferencesTo and ignores a retitled one; tracking only
 * clears the highlight.
 */
#include "actions/action_panel.h"

#include "ui/status.h"

void paintActionPanel(MouseState, ActionForm) {}
void showActionSlots(MouseState, ActionForm) {}
void trackActionPanel(MouseState&, ActionForm) { clearHighlight(); }
void noteTargetChange(Target target, TargetChange what) {
  if (what == TargetChange::Erased) clearReferencesTo(target);
}
